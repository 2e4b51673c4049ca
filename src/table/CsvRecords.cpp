/*
 * Splits CSV text into records and checks the date and time texts such rows carry. VisitCsvRecords
 * does the parsing in one pass over the characters and hands each record to the caller as soon as
 * it ends; ReadCsvRecords merely collects them. Malformed quoting never stops the pass: a quote
 * left open is reported through the record's unterminated flag.
 */
#include "table/CsvRecords.h"

std::vector<CsvRecord> ReadCsvRecords(std::string_view text, QuotedCrLf crlf) {
    std::vector<CsvRecord> records;
    VisitCsvRecords(
        text, [&](CsvRecord&& record) { records.push_back(std::move(record)); }, crlf);
    return records;
}

void VisitCsvRecords(std::string_view text, const std::function<void(CsvRecord&&)>& visit,
                     QuotedCrLf crlf) {
    // Breaks inside quotes count too, a CRLF once at its LF, so the record after a two-line memo
    // still gets its true line.
    int line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        // Starting with one empty field keeps fields.back() valid; "a," therefore gives two
        // fields, "a" and "".
        CsvRecord record{line, {std::string()}};
        bool quoted = false;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (quoted) {
                // A doubled quote inside quotes is one quote of the text: "a""b" gives a"b.
                if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                    record.fields.back() += '"';
                    ++i;
                } else if (c == '"') {
                    quoted = false;
                } else if (c == '\r' && crlf == QuotedCrLf::AsLf && i + 1 < text.size() &&
                           text[i + 1] == '\n') {
                    // The LF that follows stands for both.
                } else {
                    // A line break inside quotes is the field's, CR and all, so that a memo
                    // comes back as it was written.
                    if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
                        ++line;
                    record.fields.back() += c;
                }
            } else if (c == '"') {
                // A quote opens quoting in mid-field as well: ab"c,d" gives abc,d.
                quoted = true;
            } else if (c == ',') {
                record.fields.emplace_back();
            } else if (c == '\n' || c == '\r') {
                // LF, CRLF, or CR alone as an old Mac editor ends its lines.
                if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
                ++line;
                // The break skips the loop's own step, so the index moves on here. A line end that
                // closes the text starts no further record.
                ++i;
                break;
            } else {
                record.fields.back() += c;
            }
        }
        record.unterminated = quoted;
        visit(std::move(record));
    }
}

// A line holding just "" counts as blank too, since its quotes leave one empty field.
bool IsBlankCsvRecord(const CsvRecord& record) {
    return record.fields.size() == 1 && record.fields[0].empty() && !record.unterminated;
}

bool IsIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    int parts[3] = {0, 0, 0};
    int part = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 4 || i == 7) {
            ++part;
            continue;
        }
        if (text[i] < '0' || text[i] > '9') return false;
        parts[part] = parts[part] * 10 + (text[i] - '0');
    }
    const int year = parts[0], month = parts[1], day = parts[2];
    // February has 29 here and the leap test decides at the end: 2024-02-29 passes, 2026-02-29
    // does not.
    static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month != 2 || day <= 28 || leap;
}

bool IsLocalMinute(std::string_view text) {
    // The length is tested first, which keeps every index below in range.
    if (text.size() != 16 || text[10] != ' ' || text[13] != ':' || !IsIsoDate(text.substr(0, 10)))
        return false;
    for (std::size_t i : {11u, 12u, 14u, 15u})
        if (text[i] < '0' || text[i] > '9') return false;
    const int hour = (text[11] - '0') * 10 + (text[12] - '0');
    const int minute = (text[14] - '0') * 10 + (text[15] - '0');
    return hour < 24 && minute < 60;
}
