# Not a test: saves pictures of the two windows for a look by eye.
add_executable(analysis_screenshots ${CMAKE_CURRENT_LIST_DIR}/analysis_screenshots.cpp)
target_link_libraries(analysis_screenshots PRIVATE kebario_ui Qt6::Test)
