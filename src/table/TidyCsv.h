#pragma once

#include <string>
#include <string_view>
#include <vector>

class CNuvraDoc;
struct RaceOdds;
struct RaceNote;
struct RunnerNote;

// The analysis form of the tables (--tidy), in UTF-8 and NFKC (data/Nfkc.h): a header of unique
// names, the keys first (日付 as 2026-12-19, 場コード 05, 場名 東京, レース 11, 馬番 3), texts
// trimmed, missing values empty, numbers plain decimals with a dot, codes as their texts (with
// --codes also as numbers in a column beside). The display forms are left as they are.

// The table's columns: the keys, 馬名, 馬コード (eight digits, empty for a horse without a
// code) and 枠番, then each item of `items` once (items 0 and
// 1 are the keys), a code column behind each code item with codes, 印 and メモ with notes.
std::string TidyTableHeader(const std::vector<int>& items, bool codes, bool notes);
// The current race's rows under that header, in row order.
std::string TidyTableRows(const CNuvraDoc& doc, const std::vector<int>& items, bool codes,
                          bool notes);
// The same appended to out, for a table written while it is made.
void AppendTidyTableRows(const CNuvraDoc& doc, const std::vector<int>& items, bool codes,
                         bool notes, std::string& out);
// The items of the table's columns, once each, items 0 and 1 left to the keys.
std::vector<int> TidyItems(const std::vector<int>& items);

// The races' header, and the current race's row: 発走 (HH:MM), レース名, グレード, 距離 (m),
// コース, 条件, 規定, 頭数 (document/RaceFields); with codes the programme's codes behind.
std::string TidyRacesHeader(bool codes);
std::string TidyRaceRow(const CNuvraDoc& doc, bool codes);

// The current race's base odds: 券種 (単勝, 複勝, 馬連 or 枠連), 馬番, 相手馬番 (of a pair),
// オッズ; odds of 0 are missing.
std::string TidyOddsCsv(const CNuvraDoc& doc, const RaceOdds& odds);
// The same in two parts: the header, and the rows.
std::string TidyOddsHeader();
std::string TidyOddsRows(const CNuvraDoc& doc, const RaceOdds& odds);

// The fan's notes of runners: the keys, 馬名, 馬コード, 印, メモ. The races' memos have a
// table of their own (the race's keys and メモ), so that no column holds two kinds of rows.
std::string TidyMarksHeader();
std::string TidyNoteRow(const RunnerNote& note);
std::string TidyRaceMemosHeader();
std::string TidyNoteRow(const RaceNote& note);

// A field of UTF-8 text, quoted when it must be: every text cell and heading of the tidy forms
// is made here.
std::string TidyField(const std::string& utf8);
void AppendTidyField(std::string_view utf8, std::string& out);
// The keys of the current race (日付,場コード,場名,レース) as CSV fields, with a comma behind.
std::string TidyRaceKeys(const CNuvraDoc& doc);
std::string TidyRaceKeys(const std::string& date, int venue, int race);
