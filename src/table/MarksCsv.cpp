/*
 * Turns runner and race notes into CSV lines and reads such a file back into notes. The writing
 * functions build one line at a time, and the caller may pass the day's own race label, taken from
 * the map built over the day's runners. Reading goes from bytes through an encoding check and
 * decoding to records, then checks the heading, which fixes the column positions, and then each
 * row. A row that fails a check is recorded with its line and a reason in two languages, and
 * reading goes on with the next one. No state is kept between calls apart from the constant
 * heading strings.
 */
#include "table/MarksCsv.h"

#include <array>
#include <map>
#include <optional>

#include "data/Sjis.h"
#include "data/TextChecks.h"
#include "data/Venues.h"
#include "table/CsvRecords.h"
#include "table/TableCsv.h"

namespace {

constexpr std::size_t kColumns = 8;
constexpr std::size_t kOldColumns = 7;  // the heading before 馬コード
constexpr const char* kOldHeading = "日付,開催場所,レース番号,馬番,馬名,印,メモ";
constexpr int kMaxNumber = 99;  // venue, race and horse numbers fit two digits

std::string TwoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

std::string Quoted(std::string_view text) {
    return "\u300c" + std::string(text) + "\u300d";
}

// One to two digits (leading zeros allowed) standing for 1..99, else nullopt.
std::optional<int> Number(std::string_view text) {
    if (text.empty() || text.size() > 3) return std::nullopt;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    // Zero is refused here, so a caller for which 0 has a meaning must test for it before calling,
    // as Race does.
    if (n < 1 || n > kMaxNumber) return std::nullopt;
    return n;
}

// "05:東京", "05" or "5"; a name must be the code's.
std::optional<int> Venue(std::string_view text) {
    // Without a colon find gives npos, and substr(0, npos) is then the whole text, so "05" and
    // "05:東京" take the same path.
    const std::size_t colon = text.find(':');
    const std::optional<int> code = Number(text.substr(0, colon));
    if (!code || colon == std::string_view::npos) return code;
    const char* name = VenueName(*code);
    // Once a colon is there the name must match exactly: "12:" is refused if code 12 has no name,
    // while a bare "12" is taken.
    if (!name || text.substr(colon + 1) != name) return std::nullopt;
    return code;
}

// A race label as --table takes it, with or without its R: "11R", "1R", "11", and the
// labels a day may have besides (race codes under 10): "0R", "00R", "-3R". The number is the
// notes' key, the code's last two digits with its sign.
std::optional<int> Race(std::string_view text) {
    if (!text.empty() && (text.back() == 'R' || text.back() == 'r')) text.remove_suffix(1);
    // Only one digit may follow the minus: "-3" gives -3, while "-0" and "-10" fall through to
    // Number, which refuses the sign.
    if (text.size() == 2 && text[0] == '-' && text[1] >= '1' && text[1] <= '9')
        return -(text[1] - '0');
    // Must come before Number, whose range starts at 1.
    if (text == "0" || text == "00") return 0;
    return Number(text);
}

BilingualText Reason(std::string japanese, std::string english) {
    return {std::move(japanese), std::move(english)};
}

}  // namespace

const std::string& MarksCsvHeader() {
    static const std::string header = "日付,開催場所,レース番号,馬番,馬名,馬コード,印,メモ\n";
    return header;
}

// Both forms can be read back by Venue, so a note at a venue without a name survives writing and
// reading.
std::string MarksVenueText(int venue) {
    if (VenueName(venue)) return VenueText(venue);
    return TwoDigits(venue);
}

std::string MarksRaceText(int race) {
    // A negative number goes round TwoDigits, which would pad -3 to "0-3". Race 0 becomes "00R",
    // which Race reads as 0 again.
    return (race < 0 ? std::to_string(race) : TwoDigits(race)) + "R";
}

std::map<std::pair<int, int>, std::string> MarksRaceLabels(std::span<const RunnerRecord> runners) {
    std::map<std::pair<int, int>, std::string> labels;
    std::int32_t last = 0;
    std::int16_t lastVenue = -1;
    for (const RunnerRecord& r : runners) {
        // A race's runners stand together: its label is made once.
        if (r.venueCode == lastVenue && r.raceCode == last) continue;
        lastVenue = r.venueCode;
        last = r.raceCode;
        // The remainder keeps the sign, so code -3 gives key -3, and both 5 and 265305 give 5.
        // try_emplace leaves an entry that is already there, which is why the first label wins.
        labels.try_emplace({r.venueCode / 10, static_cast<int>(r.raceCode % 100)},
                           RaceLabel(r.raceCode));
    }
    return labels;
}

namespace {

std::string RaceField(int race, std::string_view label) {
    return label.empty() ? MarksRaceText(race) : CsvField(std::string(label));
}

}  // namespace

std::string MarksCsvLine(const RunnerNote& note, std::string_view raceLabel) {
    return CsvField(note.key.date) + "," + CsvField(MarksVenueText(note.key.venue)) + "," +
           RaceField(note.key.race, raceLabel) + "," + std::to_string(note.key.horse) + "," +
           CsvField(note.horseName) + "," + CsvField(note.horseCode) + "," + MarkSymbol(note.mark) +
           "," + CsvField(note.memo) + "\n";
}

std::string MarksCsvLine(const RaceNote& note, std::string_view raceLabel) {
    // The five commas leave 馬番, 馬名, 馬コード and 印 empty, which makes up the eight columns.
    // ParseMarksCsv knows a race memo by its empty number and name.
    return CsvField(note.key.date) + "," + CsvField(MarksVenueText(note.key.venue)) + "," +
           RaceField(note.key.race, raceLabel) + ",,,,," + CsvField(note.memo) + "\n";
}

const std::string& RaceMemosCsvHeader() {
    static const std::string header = "日付,開催場所,レース番号,メモ\n";
    return header;
}

// These four columns are for output only: ParseMarksCsv refuses this heading.
std::string RaceMemoCsvLine(const RaceNote& note, std::string_view raceLabel) {
    return CsvField(note.key.date) + "," + CsvField(MarksVenueText(note.key.venue)) + "," +
           RaceField(note.key.race, raceLabel) + "," + CsvField(note.memo) + "\n";
}

MarksCsvContent ParseMarksCsv(std::string_view utf8) {
    MarksCsvContent content;
    std::vector<CsvRecord> records = ReadCsvRecords(utf8);
    std::string heading = MarksCsvHeader();
    // The heading ends with a line break, which the joined fields of the first record do not have.
    heading.pop_back();
    std::string first;
    // For an empty file, or a first record with an open quote, the text stays empty, matches
    // neither heading and the file is refused.
    if (!records.empty() && !records.front().unterminated)
        for (const std::string& field : records.front().fields)
            first += (first.empty() ? "" : ",") + field;
    // A file written before 馬コード was kept has the heading without it, and no codes.
    const bool withCodes = first == heading;
    if (!withCodes && first != kOldHeading) {
        content.refused.push_back(
            {1, Reason("1 行目が見出し (" + heading + "、または馬コードのない " + kOldHeading +
                           ") ではありません",
                       "line 1 is not the heading " + heading + " (or " + kOldHeading +
                           ", without 馬コード)")});
        return content;
    }
    // Positions 0 to 4 are the same in both forms. With the code at 5, the mark is at 6 and the
    // memo at 7; without it they are at 5 and 6.
    const std::size_t columns = withCodes ? kColumns : kOldColumns;
    // The fields after 馬名 stand one further with the code.
    const std::size_t markAt = withCodes ? 6 : 5;
    const std::size_t memoAt = markAt + 1;

    // The line on which each key was first accepted. A row is entered only after its other checks,
    // so a refused row does not block a later correct one for the same runner or race.
    std::map<RunnerKey, int> runnerLines;
    std::map<RaceKey, int> raceLines;
    for (std::size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        const std::vector<std::string>& f = record.fields;
        if (IsBlankCsvRecord(record)) continue;
        // Refused rows count too, so below a good heading this equals runners, races and refusals
        // together.
        ++content.rows;
        // This only records the reason; each use must be followed by continue, or the bad row
        // would go on to be stored.
        auto refuse = [&](BilingualText reason) {
            content.refused.push_back({record.line, std::move(reason)});
        };
        if (record.unterminated) {
            refuse(Reason("引用符 (\") が閉じていません", "a quote (\") is not closed"));
            continue;
        }
        // The exact count is what makes every index into f below valid.
        if (f.size() != columns) {
            const std::string expected = std::to_string(columns);
            refuse(Reason("列の数が " + std::to_string(f.size()) + " です (" + expected + " 列)",
                          std::to_string(f.size()) + " columns, " + expected + " expected"));
            continue;
        }
        if (!IsIsoDate(f[0])) {
            refuse(Reason("日付が正しくありません " + Quoted(f[0]) + " (例 2026-12-19)",
                          "bad date \"" + f[0] + "\" (2026-12-19 expected)"));
            continue;
        }
        const std::optional<int> venue = Venue(f[1]);
        if (!venue) {
            refuse(Reason("開催場所が正しくありません " + Quoted(f[1]) + " (例 05:東京)",
                          "bad venue \"" + f[1] + "\" (05:東京 expected)"));
            continue;
        }
        const std::optional<int> race = Race(f[2]);
        if (!race) {
            refuse(Reason("レース番号が正しくありません " + Quoted(f[2]) + " (例 11R)",
                          "bad race number \"" + f[2] + "\" (11R expected)"));
            continue;
        }
        const std::optional<Mark> mark = MarkFromSymbol(f[markAt]);
        if (!mark) {
            refuse(Reason("印が不明です " + Quoted(f[markAt]) + " (◎○▲△☆注× または空)",
                          "unknown mark \"" + f[markAt] + "\" (one of ◎○▲△☆注× or none)"));
            continue;
        }
        // Under the old heading the code is empty, and the code checks below then pass it.
        const std::string code = withCodes ? f[5] : std::string();
        if (!code.empty() && !IsHorseCodeText(code)) {
            refuse(
                Reason("馬コードが正しくありません " + Quoted(code) + " (8 桁の数字、例 05100023)",
                       "bad horse code \"" + code + "\" (eight digits, 05100023 expected)"));
            continue;
        }
        // Both must be empty: a row with a name but no number goes on as a runner and is refused
        // for its horse number.
        if (f[3].empty() && f[4].empty()) {
            // A race memo: a mark and a code belong to a horse.
            if (*mark != Mark::None) {
                refuse(Reason("馬番のない行 (レースのメモ) に印があります",
                              "a race memo row (no horse number) has a mark"));
                continue;
            }
            if (!code.empty()) {
                refuse(Reason("馬番のない行 (レースのメモ) に馬コードがあります",
                              "a race memo row (no horse number) has a horse code"));
                continue;
            }
            if (std::optional<BilingualText> fault = MemoFault(f[memoAt])) {
                refuse(std::move(*fault));
                continue;
            }
            const RaceKey key{f[0], *venue, *race};
            // emplace does not overwrite, so on a duplicate the iterator still gives the first
            // row's line for the message.
            if (auto [it, added] = raceLines.emplace(key, record.line); !added) {
                refuse(Reason(std::to_string(it->second) + " 行目と同じレースです",
                              "the same race as line " + std::to_string(it->second)));
                continue;
            }
            content.races.push_back({key, f[memoAt]});
            continue;
        }
        const std::optional<int> horse = Number(f[3]);
        if (!horse) {
            refuse(Reason("馬番が正しくありません " + Quoted(f[3]) + " (1-99)",
                          "bad horse number \"" + f[3] + "\" (1-99 expected)"));
            continue;
        }
        // One reason per row: the memo is looked at only when the name has no fault.
        std::optional<BilingualText> fault = HorseNameFault(f[4]);
        if (!fault) fault = MemoFault(f[memoAt]);
        if (fault) {
            refuse(std::move(*fault));
            continue;
        }
        // The key holds parsed numbers, so "05:東京" with "11R" and "5" with "11" are found to be
        // the same race.
        const RunnerKey key{f[0], *venue, *race, *horse};
        if (auto [it, added] = runnerLines.emplace(key, record.line); !added) {
            refuse(Reason(std::to_string(it->second) + " 行目と同じ馬です",
                          "the same runner as line " + std::to_string(it->second)));
            continue;
        }
        // Code 0 is a horse without one.
        content.runners.push_back(
            {key, f[4], *mark, f[memoAt], code == "00000000" ? std::string() : code});
    }
    return content;
}

MarksCsvContent ParseMarksCsvBytes(std::string_view bytes) {
    if (std::optional<BilingualText> fault = CsvEncodingFault(bytes)) {
        MarksCsvContent content;
        content.refused.push_back({1, std::move(*fault)});
        return content;
    }
    return ParseMarksCsv(DecodeCsvBytes(bytes));
}

bool HasMarksCsvHeading(std::string_view bytes) {
    // The whole file is tested, not just its first line, so a right heading over wrongly encoded
    // rows gives false.
    if (CsvEncodingFault(bytes)) return false;
    // If there is no line end, end is npos and the whole text is taken as the first line.
    const std::size_t end = bytes.find('\n');
    std::string first = DecodeCsvBytes(bytes.substr(0, end));
    while (!first.empty() && (first.back() == '\r' || first.back() == '\n')) first.pop_back();
    std::string heading = MarksCsvHeader();
    heading.pop_back();
    return first == heading || first == kOldHeading;
}
