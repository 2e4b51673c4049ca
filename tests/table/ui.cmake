kebario_qt_test(test_nuvra_view ${CMAKE_CURRENT_LIST_DIR}/test_nuvra_view.cpp)
kebario_qt_test(test_dlg_item_select ${CMAKE_CURRENT_LIST_DIR}/test_dlg_item_select.cpp)
