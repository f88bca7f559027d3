# Runs `levelcheck solve LEVEL --script` and then the game binary headless on that script, and
# fails unless the level is winnable and the last state line says the level was won.
# -DLEVELCHECK=<levelcheck> -DBOLTWORKS=<boltworks> -DLEVEL=<level file> -DWORK=<folder> -DCACHE=<file>
# -DBOUND=<states per search>
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${LEVELCHECK} solve ${LEVEL} --script ${WORK}/win.jsonl --cache ${CACHE} --bound ${BOUND}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "levelcheck solve exited with ${code}, not 0 (winnable)")
endif()
execute_process(COMMAND ${BOLTWORKS} --headless --level ${LEVEL} --seed 1 --data-dir ${WORK}/data
  --script ${WORK}/win.jsonl RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "the replay exited with ${code}: ${err}")
endif()
string(STRIP "${out}" out)
string(REGEX MATCH "[^\n]*$" last "${out}")
if(NOT last MATCHES "\"endScreen\":\"win\"")
  message(FATAL_ERROR "the replay did not end in a win; its last state line: ${last}")
endif()
message("the replay through the binary won")
