target_sources(kebario_draw PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TablePainter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VerticalText.cpp)
