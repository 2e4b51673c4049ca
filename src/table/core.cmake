target_sources(kebario_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ItemTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColumnCatalog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CellFormat.cpp)
