# The windowed application's sources (CNuvraApp, CMainFrame, bars, splash, about).
target_sources(kebario_ui PRIVATE
  NuvraApp.cpp
)
