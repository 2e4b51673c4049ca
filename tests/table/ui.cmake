# Qt's imported targets are scoped to the folder that found them.
find_package(Qt6 6.4 REQUIRED COMPONENTS Test)
kebario_qt_test(test_nuvra_view ${CMAKE_CURRENT_LIST_DIR}/test_nuvra_view.cpp)
