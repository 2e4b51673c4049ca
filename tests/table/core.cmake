kebario_core_test(test_table_core
  test_column_catalog.cpp
  test_cell_format.cpp
  test_item_select_state.cpp
)
