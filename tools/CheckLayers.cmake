# Fails when a file outside src/shell and tests/shell reaches into shell/: an include of
# "shell/..." in a source, or a shell/ source compiled from another folder's CMake file.
# cmake -DROOT=<source tree> -P CheckLayers.cmake
if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()
file(GLOB_RECURSE sources LIST_DIRECTORIES false
     ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp
     ${ROOT}/bench/*.h ${ROOT}/bench/*.cpp ${ROOT}/fuzz/*.h ${ROOT}/fuzz/*.cpp)
file(GLOB_RECURSE buildFiles LIST_DIRECTORIES false
     ${ROOT}/src/CMakeLists.txt ${ROOT}/src/*.cmake ${ROOT}/src/*/CMakeLists.txt)
set(offenders "")
foreach(file IN LISTS sources buildFiles)
  file(RELATIVE_PATH rel ${ROOT} ${file})
  if(rel MATCHES "^(src|tests)/shell/")
    continue()
  endif()
  if(rel MATCHES "\\.(h|cpp)$")
    set(pattern "#[ \t]*include[ \t]*[\"<]shell/")
  else()
    set(pattern "shell/[A-Za-z0-9_]+\\.(cpp|h)")
  endif()
  file(STRINGS ${file} hits REGEX "${pattern}")
  foreach(hit IN LISTS hits)
    string(APPEND offenders "  ${rel}: ${hit}\n")
  endforeach()
endforeach()
if(offenders)
  message(FATAL_ERROR "Only shell/ may use shell/:\n${offenders}")
endif()
