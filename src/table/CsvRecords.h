#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/BilingualText.h"

// The records of a CSV file the fan brings back (marks, the watch list, notes on horses), in
// UTF-8, as RFC 4180 reads them.

struct CsvRecord {
    int line = 0;  // the file's line where the record starts
    std::vector<std::string> fields;
    bool unterminated = false;  // a quote left open at the end of the file
};

// What a CRLF inside quotes becomes: kept as it is (a memo that comes back as it was written),
// or "\n" (for texts that hold no CR).
enum class QuotedCrLf { Keep, AsLf };

// Every record; lines end with LF, CRLF or CR alone. A line break inside quotes is the
// field's.
std::vector<CsvRecord> ReadCsvRecords(std::string_view text, QuotedCrLf crlf = QuotedCrLf::Keep);
// The same one record at a time, so that a file of many rows is not held twice.
void VisitCsvRecords(std::string_view text, const std::function<void(CsvRecord&&)>& visit,
                     QuotedCrLf crlf = QuotedCrLf::Keep);

// Whether a record is a blank line.
bool IsBlankCsvRecord(const CsvRecord& record);

// A date as 2026-12-19 that is a day of the calendar.
bool IsIsoDate(std::string_view text);
// A local time to the minute as the store keeps it: 2026-12-19 10:42.
bool IsLocalMinute(std::string_view text);

// A row that cannot be taken, and why; line is the file's line where the row starts.
struct CsvRefusal {
    int line = 0;
    BilingualText reason;
};
