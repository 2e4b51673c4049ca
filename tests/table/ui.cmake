kebario_qt_test(test_nuvra_view ${CMAKE_CURRENT_LIST_DIR}/test_nuvra_view.cpp)
kebario_qt_test(test_vertical_text ${CMAKE_CURRENT_LIST_DIR}/test_vertical_text.cpp)
