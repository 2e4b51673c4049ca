# The folders of src/ stand in one order, lowest first; a file may include its own folder and
# the folders below it, never one above it or beside it. shell/ and cli/ are the two tops:
# shell/ may use every folder but cli/, cli/ every folder but shell/, and nothing else in the
# tree (tests, benchmarks, fuzz targets) reaches into shell/ except the shell's own tests, nor
# does another folder's build file compile a shell/ source.
# cmake -DROOT=<source tree> -P CheckLayers.cmake
if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()
set(order data store qt items race document season table settings analysis)
set(tops shell cli)

file(GLOB_RECURSE sources LIST_DIRECTORIES false
     ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp
     ${ROOT}/bench/*.h ${ROOT}/bench/*.cpp ${ROOT}/fuzz/*.h ${ROOT}/fuzz/*.cpp)
file(GLOB_RECURSE buildFiles LIST_DIRECTORIES false
     ${ROOT}/src/CMakeLists.txt ${ROOT}/src/*.cmake ${ROOT}/src/*/CMakeLists.txt)
set(offenders "")

# The floor of a folder of src/: its place in the order, above every floor for a top.
function(floor_of folder out)
  list(FIND order ${folder} index)
  if(index LESS 0)
    list(LENGTH order index)
    list(FIND tops ${folder} top)
    if(top LESS 0)
      set(index -1)
    endif()
  endif()
  set(${out} ${index} PARENT_SCOPE)
endfunction()

foreach(file IN LISTS sources)
  file(RELATIVE_PATH rel ${ROOT} ${file})
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][a-z]+/")
  if(rel MATCHES "^src/([a-z]+)/")
    set(folder ${CMAKE_MATCH_1})
    floor_of(${folder} floor)
    foreach(line IN LISTS includes)
      if(NOT line MATCHES "[\"<]([a-z]+)/")
        continue()
      endif()
      set(target ${CMAKE_MATCH_1})
      if(target STREQUAL folder)
        continue()
      endif()
      floor_of(${target} targetFloor)
      if(targetFloor LESS 0)
        continue()  # not a folder of src/ (a system header such as <sys/stat.h>)
      endif()
      list(FIND tops ${target} targetTop)
      if(NOT targetFloor LESS floor OR targetTop GREATER_EQUAL 0)
        string(APPEND offenders "  ${rel}: ${line}   (${folder}/ may not use ${target}/)\n")
      endif()
    endforeach()
  elseif(NOT rel MATCHES "^tests/shell/")
    foreach(line IN LISTS includes)
      if(line MATCHES "[\"<]shell/")
        string(APPEND offenders "  ${rel}: ${line}   (only shell/ uses shell/)\n")
      endif()
    endforeach()
  endif()
endforeach()

foreach(file IN LISTS buildFiles)
  file(RELATIVE_PATH rel ${ROOT} ${file})
  if(rel MATCHES "^src/shell/")
    continue()
  endif()
  file(STRINGS ${file} hits REGEX "shell/[A-Za-z0-9_]+\\.(cpp|h)")
  foreach(hit IN LISTS hits)
    string(APPEND offenders "  ${rel}: ${hit}   (only shell/ builds shell/ sources)\n")
  endforeach()
endforeach()

if(offenders)
  string(REPLACE ";" " < " orderText "${order}")
  string(REPLACE ";" " and " topsText "${tops}")
  message(FATAL_ERROR "Includes against the order of folders (${orderText}, then ${topsText}):\n"
                      "${offenders}")
endif()
