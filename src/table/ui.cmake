target_sources(kebario_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/NuvraView.cpp
)
