#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/BilingualText.h"
#include "data/Figures.h"
#include "data/Results.h"

// --- Reading a results CSV (ResultsCsv.cpp) ---
// Read as the figures' CSV is (Figures.h): UTF-8 (with or without BOM) or Shift-JIS; a heading
// row with the key columns 日付, 場 or 開催場所, R or レース番号, and 馬番 or 馬名; rows matched
// against the days' runners, the rows that name none counted, a key given twice taken from its
// last row. The items, by their headings:
//   着順 (or 着, 順位), required: 1 to 18 (１２, "1着"), or 取消 (取り消し, 取消し, 出走取消),
//       除外 (競走除外), 中止 (競走中止, 落馬), 失格; a 降着 runner is given its number;
//   単勝, 複勝 (or …配当, …払戻, …払戻金): yen for 100 yen, "1,230", "1230円", "¥1,230";
//   人気 (or 単勝人気): 1 to 18, "3人気" too;
//   走破タイム (or タイム): 1:34.5 or 94.5, in seconds; 上がり (上り, 上がり3F, 後3F): 34.2.
// An empty cell (or "-") is none. Other columns are left unread and named. A row whose cells
// cannot be taken refuses the whole file: a finish that is none of those texts, a payout,
// popularity or time that is not one, a finish beyond the runners of its race, an empty finish
// in a race where others have one. A race where no runner has a finish (not run yet) is named
// and not written; a day is listed in the import (and its earlier results replaced) only when
// it has results to write.

// What an import found, for the report.
struct ResultsImportReport {
    bool ok = false;                             // the CSV was read, nothing refused
    std::string error;                           // why not, a Japanese message, when !ok
    std::string errorEnglish;                    // the same in English
    std::size_t rows = 0;                        // data rows read
    std::size_t matched = 0;                     // rows that named a runner of their day
    std::size_t unmatched = 0;                   // rows that named no runner of their day
    std::vector<std::string> unmatchedExamples;  // the first five, as "2026-12-19 05 11R 7"
    std::size_t duplicates = 0;            // rows whose key an earlier row had (the last wins)
    std::vector<std::string> missingDays;  // dates whose runner file was not found
    // Rows refused, the first five by line with the reason.
    struct RefusedRow {
        int line = 0;
        BilingualText reason;
    };
    std::size_t refused = 0;
    std::vector<RefusedRow> refusedRows;
    // The races of the file where no runner has a finish, the first five as "2026-12-19 05 11R".
    std::size_t racesWithoutFinish = 0;
    std::vector<std::string> racesWithoutFinishExamples;
    std::vector<std::string> unreadColumns;  // the headings of the columns left unread
    std::size_t races = 0;                   // races with results to write
};

struct ResultsCsvResult {
    ResultsImportReport report;  // ok false: refused, nothing to write
    ResultsImport import;        // the results to write, in key order
};
ResultsCsvResult ReadResultsCsv(std::string_view bytes, const std::string& defaultDate,
                                const DayRunnersLookup& lookup);
// A larger file is refused unread: a season's results take a few megabytes.
constexpr std::size_t kMaxResultsCsvBytes = 64 * 1024 * 1024;

// The report for the user, Japanese lines ending in "\n": as the figures' (rows matched, rows
// naming no runner, duplicates, days not found), then the races without a finish, the columns
// left unread and the results found; for a file refused by its rows, the first five of them.
std::string ResultsReportText(const ResultsImportReport& report);
// The same lines in English, one for each Japanese line.
std::string ResultsReportTextEnglish(const ResultsImportReport& report);
