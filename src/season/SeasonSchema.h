#pragma once

#include <string>

// The season database's schema, in one place: its tables, its version and the steps that
// bring a file of an older version up to it. The user guide describes the tables; their
// column names are the tidy CSV's, their texts UTF-8, a missing value NULL.

inline constexpr int kSeasonSchemaVersion = 6;

// PRAGMA application_id of a season database ("KBSN"); the user's store has its own. A file
// written before the id was given has 0 and is known by its version and tables.
inline constexpr int kSeasonApplicationId = 0x4B42534E;

// The tables that hold a day's rows, each keyed first by 日付 (the day is replaced whole):
// the day, its races and runners, its base odds, the fan's notes, and (from version 2) where
// each of its files was found with its size and time. From version 3 runners and notes end in
// 馬コード; from version 4 the results the fan imported (`results`); from version 5 his own
// figures (`figures`), and the races end in 発走時刻 (ISO 8601, from the programme's date).
// From version 6 the column names and the texts of the data and the notes are in NFKC
// (総合指数(TY), オッズ, 3歳未勝利); the paths of the files are as the file system has them.
inline constexpr const char* kSeasonDayTables[] = {"days",  "races",      "runners",   "odds",
                                                   "notes", "race_notes", "day_files", "results"};
// The first version's tables, which every season database has: the first of those above.
inline constexpr int kSeasonFirstTables = 6;

// The statements that take a file of version `from` (0: a new file, no tables) to
// kSeasonSchemaVersion, each step ending in its PRAGMA user_version; empty when `from` is
// current or newer.
std::string SeasonSchemaSteps(int from);

// The runners' item columns (items 2 to 55): one for a number or text item, two for a code
// item (its text, then its code in a column named with "(コード)" behind).
int SeasonItemColumnCount();

// The runners' column of item 2..55 from version 6: its long name in NFKC, as the tidy
// CSV's heading ("脚質コード"; the item table's "脚質ｺｰﾄﾞ" before).
const std::string& SeasonItemColumn(int item);
// The item long name (kItemTable) a runners' column of a file of `version` stands for, so
// that readers name the columns of every version alike; the column itself when it is none.
std::string SeasonColumnItemName(const std::string& column, int version);
// The runners' column of a file of `version` that holds the item of that long name; the name
// itself when it is no item's.
std::string SeasonItemNameColumn(const std::string& longName, int version);

// The SQL function (of one text) that the step to version 6 calls to put the texts of an
// older file into NFKC; SeasonDbWriter gives it to its connection.
inline constexpr const char* kSeasonNfkcFunction = "kebario_nfkc";
