# Installs the game's sounds and music from the build folder BUILD into a fresh folder PREFIX and
# checks that every file that the build made beside the program lies beside the installed one:
# an installed game is not silent.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} --component sounds
                RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "installing failed: ${failed}")
endif()
file(GLOB made RELATIVE ${BUILD} ${BUILD}/sounds/*.wav ${BUILD}/music/*.mp3)
file(GLOB installed RELATIVE ${PREFIX}/bin ${PREFIX}/bin/sounds/*.wav ${PREFIX}/bin/music/*.mp3)
file(REMOVE_RECURSE ${PREFIX})
list(LENGTH made count)
if(count LESS 1000)
  message(FATAL_ERROR "the build made only ${count} sounds")
endif()
if(NOT made STREQUAL installed)
  list(LENGTH installed got)
  message(FATAL_ERROR "${got} of the ${count} sounds and pieces were installed")
endif()
