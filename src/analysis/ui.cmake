target_sources(kebario_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ToolWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DlgBaseOdds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DlgDevelopment.cpp)
