# Game code is written in UTF-8 and runs on GBK text: every literal becomes GBK bytes. GB18030
# encodes every GBK character with the same bytes, and unlike GBK it also covers the few
# non-GBK characters inside the standard headers (<chrono> has one), so it is the compiler's charset.
function(lc_gbk_target target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang knows no execution charset but UTF-8: its build (the fuzz targets, scripts/fuzz)
    # compiles a copy of the sources converted to GB18030, whose literal bytes clang keeps.
    target_compile_options(${target} PRIVATE -Wno-invalid-source-encoding)
    return()
  endif()
  target_compile_options(${target} PRIVATE -finput-charset=UTF-8 -fexec-charset=GB18030)
endfunction()

# lc_module(<target> [EXCLUDE files...] [FOLDERS dirs...] [DEPENDS libs...]): a static library of every
# .cpp in the current folder (not its subfolders, not the excluded files) and in the named project
# folders, compiled as game code.
function(lc_module target)
  cmake_parse_arguments(M "" "" "EXCLUDE;FOLDERS;DEPENDS" ${ARGN})
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder ${M_FOLDERS})
    list(APPEND globs ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  foreach(excluded ${M_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${M_DEPENDS})
    lc_gbk_target(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${M_DEPENDS})
  endif()
endfunction()

# lc_test(<name> [DEPENDS libs...]): one test program of every .cpp in the current folder, GBK like the game.
function(lc_test name)
  cmake_parse_arguments(T "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/qt_test_main.cpp)
  target_link_libraries(${name} PRIVATE ${T_DEPENDS} PkgConfig::HTTPLIB Qt6::Core GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  lc_gbk_target(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
