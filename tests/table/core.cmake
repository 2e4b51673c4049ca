kebario_core_test(test_table_core
  test_item_table.cpp
  test_column_catalog.cpp
  test_cell_format.cpp
)
