kebario_qt_test(test_nuvra_view ${CMAKE_CURRENT_LIST_DIR}/test_nuvra_view.cpp)
kebario_qt_test(test_dlg_item_select ${CMAKE_CURRENT_LIST_DIR}/test_dlg_item_select.cpp)

# Not a test: saves pictures of the two dialogs over the main window for a look by eye.
add_executable(dialog_screenshots ${CMAKE_CURRENT_LIST_DIR}/dialog_screenshots.cpp)
target_link_libraries(dialog_screenshots PRIVATE kebario_ui Qt6::Test)
