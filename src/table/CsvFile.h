#pragma once

#include <QString>
#include <string>

// The two file types of the CSV export.
enum class CsvEncoding {
    Utf8WithBom,  // "CSV UTF-8 (BOM付き)": what spreadsheet programs recognise as UTF-8
    ShiftJis,     // "CSV Shift-JIS": the bytes as the data files hold them
};

// Writes a Shift-JIS CSV text to path in the encoding. The text goes to a file beside the
// target that replaces it only once all was written; false with the reason otherwise.
bool SaveCsv(const QString& path, const std::string& sjisCsv, CsvEncoding encoding, QString* error);
