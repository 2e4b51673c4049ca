target_sources(kebario_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DataFilePage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DlgLoadProp1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DlgLoadProp2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialogFileChooser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataFileSheet.cpp
)
