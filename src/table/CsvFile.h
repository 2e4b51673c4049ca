#pragma once

#include <QString>
#include <string>

// The two file types of the CSV export.
enum class CsvEncoding {
    Utf8WithBom,  // "CSV UTF-8 (BOM付き)": what spreadsheet programs recognise as UTF-8
    ShiftJis,     // "CSV Shift-JIS": the bytes as the data files hold them
};

// Writes a Shift-JIS CSV text to the native path in the encoding. The text goes to a file
// beside the target that replaces it only once every byte reached the disk; false with the
// reason (Japanese, without the file's name) otherwise.
bool SaveCsv(const std::string& nativePath, const std::string& sjisCsv, CsvEncoding encoding,
             QString* error);
