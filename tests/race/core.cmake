kebario_core_test(test_race
  test_race_selection.cpp
  test_sort_engine.cpp
  test_race_texts.cpp
  test_race_choice.cpp
  test_composite_sort_choice.cpp
)
