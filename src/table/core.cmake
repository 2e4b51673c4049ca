target_sources(kebario_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ColumnCatalog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CellFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableCsv.cpp)
