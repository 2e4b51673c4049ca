target_sources(kebario_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/NuvraView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../shell/FontSetup.cpp
)
target_sources(kebario_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/RaceSheetPainter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VerticalText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SheetPdf.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CsvFile.cpp
)
