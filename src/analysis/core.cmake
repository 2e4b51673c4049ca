target_sources(kebario_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HorseLabel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RaceOdds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OddsPanels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OddsCsv.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StyleLists.cpp)
