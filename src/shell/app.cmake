# The windowed application's sources (CNuvraApp, CMainFrame, bars, splash, about).
target_sources(kebario_ui PRIVATE
  NuvraApp.cpp
  QtNotifier.cpp
  NamedObject.cpp
  Pictures.cpp
  SplashDlg.cpp
  AboutDlg.cpp
  DialogBar.cpp
  RaceChoiceBar.cpp
  RaceInfoBar.cpp
  MainFrame.cpp
  MainFrameCommands.cpp
  MainFrameRaces.cpp
  MainFrameState.cpp
  WindowPlacement.cpp
  SignalHandler.cpp
  HelpManual.cpp
  QtTranslations.cpp
)
# A program run from its build tree opens the guide of its source tree.
set_source_files_properties(HelpManual.cpp TARGET_DIRECTORY kebario_ui PROPERTIES
  COMPILE_DEFINITIONS "KEBARIO_SOURCE_MANUAL=\"${CMAKE_SOURCE_DIR}/doc/manual/index.html\"")
