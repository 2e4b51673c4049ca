target_sources(kebario_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/RaceSelection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RaceChoice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SortEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RaceTexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompositeSortChoice.cpp)
