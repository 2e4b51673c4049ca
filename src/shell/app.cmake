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
  MainFramePrint.cpp
  MainFrameRaces.cpp
  MainFrameState.cpp
)
