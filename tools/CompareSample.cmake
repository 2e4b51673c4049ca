# Regenerates the sample day into OUT and compares it byte for byte with SAMPLES.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${GEN} --out ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "kebario_gen failed: ${rc}")
endif()
foreach(prefix KYA KYB JO TY OZ BA)
  set(name ${prefix}261219.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name} ${SAMPLES}/${name}
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${name} differs from samples/: regenerate it with kebario_gen --out samples")
  endif()
endforeach()
