kebario_qt_test(test_nuvra_view ${CMAKE_CURRENT_LIST_DIR}/test_nuvra_view.cpp)
