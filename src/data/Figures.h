#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/Marks.h"

// The fan's own figures: numeric columns brought in from a CSV file and kept in the user's
// store beside the marks, one value per runner (RunnerKey) and figure name. Texts are UTF-8.

// A figure as the store lists it.
struct FigureInfo {
    std::string name;        // as headed in the CSV, trimmed; unique in the store
    int decimals = 0;        // the most decimals of the values of its last import, 0..6
    std::int64_t rows = 0;   // values kept, over every day
    std::string importedAt;  // local time of the last import into it, "2026-12-19 10:42"
    friend bool operator==(const FigureInfo&, const FigureInfo&) = default;
};

struct FigureValue {
    RunnerKey key;
    double value = 0;
    friend bool operator==(const FigureValue&, const FigureValue&) = default;
};

// One figure's values of one day.
struct FigureOfDay {
    std::string name;
    int decimals = 0;
    std::vector<FigureValue> values;
};

// What one import writes. For each figure, its earlier values of the listed days are replaced
// by the new ones (its values of other days stay); the figure is made when it is new.
struct FigureImport {
    std::vector<std::string> dates;  // ISO dates the file covers
    struct Column {
        std::string name;
        int decimals = 0;
        std::vector<FigureValue> values;
    };
    std::vector<Column> figures;
};

// The runners of one day, to match a CSV's rows against: (venue, race, horse number) -> the
// horse's name (UTF-8, trimmed).
struct DayRunners {
    std::map<std::tuple<int, int, int>, std::string> runners;
};

// The days' runners by ISO date; null when the day's runner file cannot be found or read.
using DayRunnersLookup = std::function<const DayRunners*(const std::string& isoDate)>;

// What an import found, for the report.
struct FigureImportReport {
    bool ok = false;           // the CSV was read and the store written (or nothing to write)
    std::string error;         // why not, a Japanese message, when !ok
    std::string errorEnglish;  // the same in English, for the command line
    std::vector<std::string> figureNames;        // the figure columns found, in the file's order
    std::size_t rows = 0;                        // data rows read
    std::size_t matched = 0;                     // rows that named a runner of their day
    std::size_t unmatched = 0;                   // rows that named no runner of their day
    std::vector<std::string> unmatchedExamples;  // the first five, as "2026-12-19 05 11R 7"
    std::size_t duplicates = 0;            // rows whose key an earlier row had (the last wins)
    std::size_t notNumbers = 0;            // figure cells that were neither empty nor a number
    std::size_t empty = 0;                 // empty figure cells
    std::vector<std::string> missingDays;  // dates whose runner file was not found
};

// --- Reading a figures CSV (FigureCsv.cpp) ---
// The file: UTF-8 (with or without BOM) or Shift-JIS, detected; a heading row; the key
// columns recognised by their headings: 日付 (2026-12-19 or 261219), 場 or 開催場所 (05,
// 05:東京 or 東京), R or レース番号 (11 or 11R), and 馬番, or 馬名 in its place. Every other
// column is a figure named by its heading (trimmed; a comma in it becomes "，"): numbers with
// an optional sign and decimals; an empty cell, or one that is not a number, is missing and
// counted. defaultDate (ISO, or "") is meant when the file has no 日付 column; without either
// the file is refused. Rows are matched against the days' runners; a key given twice keeps
// the last row and is counted.
struct FigureCsvResult {
    FigureImportReport report;  // ok false: refused, nothing to write
    FigureImport import;        // the matched rows' values
};
FigureCsvResult ReadFigureCsv(std::string_view bytes, const std::string& defaultDate,
                              const DayRunnersLookup& lookup);
// A larger file is refused unread: a season's figures take a few megabytes.
constexpr std::size_t kMaxFigureCsvBytes = 64 * 1024 * 1024;

// The report for the user, Japanese lines ending in "\n": rows matched, rows naming no runner
// (the first five), duplicate keys, cells that were not numbers, days not found.
std::string FigureReportText(const FigureImportReport& report);
// The same lines in English, one for each Japanese line, for the command line's messages.
std::string FigureReportTextEnglish(const FigureImportReport& report);
