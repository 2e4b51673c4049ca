target_sources(kebario_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DataFileNames.cpp
)
