# The game's sounds (sounds/*.wav) and music (music/*.mp3) are made, not shipped: scripts/make-sounds
# synthesises them beside the program with sox, espeak-ng and lame (scripts/setup installs them).
# Without those tools the game builds and plays silent.
function(lc_game_sounds target)
  find_program(LC_SOX sox)
  find_program(LC_ESPEAK espeak-ng)
  find_program(LC_LAME lame)
  find_package(Python3 COMPONENTS Interpreter)
  if(NOT LC_SOX OR NOT LC_ESPEAK OR NOT LC_LAME OR NOT Python3_Interpreter_FOUND)
    message(WARNING "sox, espeak-ng, lame or python3 missing: the game's sounds are not made (run scripts/setup)")
    return()
  endif()
  get_target_property(dir ${target} RUNTIME_OUTPUT_DIRECTORY)
  set(generator ${PROJECT_SOURCE_DIR}/scripts/make-sounds)
  # The generator itself skips every file that is newer than it, so a file of one's own stays.
  add_custom_command(OUTPUT ${dir}/sounds/.made
    COMMAND ${Python3_EXECUTABLE} ${generator} ${dir}
    COMMAND ${CMAKE_COMMAND} -E touch ${dir}/sounds/.made
    DEPENDS ${generator}
    COMMENT "Making the game's sounds and music")
  add_custom_target(game_sounds ALL DEPENDS ${dir}/sounds/.made)
  # Building the game alone (scripts/run) makes them too.
  add_dependencies(${target} game_sounds)
  # The installed program finds them beside itself, as the built one does.
  install(DIRECTORY ${dir}/sounds ${dir}/music DESTINATION bin COMPONENT sounds PATTERN ".made" EXCLUDE)
endfunction()
