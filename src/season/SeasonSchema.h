#pragma once

#include <string>

// The season database's schema, in one place: its tables, its version and the steps that
// bring a file of an older version up to it. The user guide describes the tables; their
// column names are the tidy CSV's, their texts UTF-8, a missing value NULL.

inline constexpr int kSeasonSchemaVersion = 1;

// The tables that hold a day's rows, each keyed first by 日付 (the day is replaced whole).
inline constexpr const char* kSeasonDayTables[] = {"days", "races", "runners",
                                                   "odds", "notes", "race_notes"};

// The CREATE statements of the current schema.
std::string SeasonDbSchema();

// The statements that take a file of version `from` (0: a new file, no tables) to
// kSeasonSchemaVersion, each step ending in its PRAGMA user_version; empty when `from` is
// current or newer.
std::string SeasonSchemaSteps(int from);

// The runners' item columns (items 2 to 55): one for a number or text item, two for a code
// item (its text, then its code in a column named with "(コード)" behind).
int SeasonItemColumnCount();
