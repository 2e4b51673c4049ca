kebario_qt_test(test_sort_dlg ${CMAKE_CURRENT_LIST_DIR}/test_sort_dlg.cpp)
