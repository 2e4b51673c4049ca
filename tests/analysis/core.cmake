kebario_core_test(test_analysis_core
  test_race_odds.cpp
  test_odds_panels.cpp
  test_odds_csv.cpp
  test_style_lists.cpp
)
