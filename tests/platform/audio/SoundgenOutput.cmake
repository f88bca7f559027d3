# Runs soundgen into a scratch folder and checks that it writes the committed sounds byte for byte:
#   cmake -DSOUNDGEN=<tool> -DCONTENT=<content folder> -DSCRATCH=<folder> -P SoundgenOutput.cmake
file(REMOVE_RECURSE ${SCRATCH})
execute_process(COMMAND ${SOUNDGEN} ${SCRATCH} ${CONTENT}/sounds.json RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "soundgen failed: ${result}")
endif()
file(GLOB written RELATIVE ${SCRATCH} ${SCRATCH}/*.wav)
list(LENGTH written count)
if(count EQUAL 0)
  message(FATAL_ERROR "soundgen wrote nothing")
endif()
foreach(file IN LISTS written)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/${file} ${CONTENT}/sounds/${file}
                  RESULT_VARIABLE different)
  if(different)
    list(APPEND changed ${file})
  endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
if(changed)
  message(FATAL_ERROR "content/sounds differs from what soundgen writes: ${changed}; "
                      "run soundgen content/sounds and commit the files")
endif()
