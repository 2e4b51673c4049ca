# Not a test: saves pictures of the two windows for a look by eye.
add_executable(analysis_screenshots ${CMAKE_CURRENT_LIST_DIR}/analysis_screenshots.cpp)
target_link_libraries(analysis_screenshots PRIVATE kebario_ui Qt6::Test)

# The windows, at ratio 1 and, through the toolkit's scale factor, at ratio 2.
foreach(window dlg_base_odds dlg_development)
  kebario_qt_test(test_${window} ${CMAKE_CURRENT_LIST_DIR}/test_${window}.cpp)
  target_include_directories(test_${window} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support
                                                    ${CMAKE_CURRENT_LIST_DIR})
  add_test(NAME test_${window}_x2 COMMAND test_${window})
  set_tests_properties(test_${window}_x2 PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2")
endforeach()
