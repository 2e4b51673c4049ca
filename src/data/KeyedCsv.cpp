/*
 * Turns the bytes of a CSV file into records and the records into runners of known race days.
 * ReadKeyedCsv refuses or decodes the bytes, then hands the first record that is not blank to a
 * heading callback and the later ones to a row callback. ReadKeyHeading finds the key columns,
 * which RunnerMatcher must be given before Match is called on a row. Key cells are trimmed and
 * narrowed before they are parsed, whereas a horse name is only trimmed. The matcher counts
 * failures as it goes, and MatchLines and MissingDaysLine word such counts in Japanese and
 * English.
 */
#include "data/KeyedCsv.h"

#include <algorithm>

#include "data/Marks.h"
#include "data/Sjis.h"
#include "data/TextChecks.h"
#include "data/Venues.h"

namespace keyed_csv {

namespace {

constexpr std::size_t kExamples = 5;
constexpr std::size_t kExampleCellBytes = 40;  // a cell quoted in an example is cut there
constexpr std::size_t kListedDays = 10;
constexpr int kMaxNumber = 99;  // venue, race and horse numbers fit two digits

bool IsBlank(std::string_view text, std::size_t at, std::size_t* length) {
    const char c = text[at];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return *length = 1, true;
    if (text.compare(at, 3, "\u3000") == 0) return *length = 3, true;
    return false;
}

}  // namespace

// Without blanks (the ideographic space too) at either end.
std::string_view Trimmed(std::string_view text) {
    std::size_t n = 0;
    while (!text.empty() && IsBlank(text, 0, &n)) text.remove_prefix(n);
    while (!text.empty()) {
        // The ideographic space has to be looked for three bytes back, since IsBlank asked about
        // the last byte sees only that character's tail and can find just one-byte blanks.
        if (text.size() >= 3 && text.compare(text.size() - 3, 3, "\u3000") == 0)
            text.remove_suffix(3);
        else if (IsBlank(text, text.size() - 1, &n))
            text.remove_suffix(1);
        else
            break;
    }
    return text;
}

// Full-width ASCII (１１Ｒ, －１．５) as ASCII, the minus sign as a hyphen; for the cells
// that hold keys and numbers.
std::string Narrowed(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
        if (b(0) == 0xEF && i + 2 < text.size()) {
            // U+FF01 to U+FF3F are EF BC 81 to EF BC BF in UTF-8 and stand for 0x21 to 0x5F.
            // Full-width Ｒ ends in B2, so 0x21 + 0x31 gives 0x52, R. The step of 2 and the loop's
            // increment pass all three bytes.
            if (b(1) == 0xBC && b(2) >= 0x81 && b(2) <= 0xBF) {
                out += static_cast<char>(0x21 + (b(2) - 0x81));
                i += 2;
                continue;
            }
            if (b(1) == 0xBD && b(2) >= 0x80 && b(2) <= 0x9E) {
                out += static_cast<char>(0x60 + (b(2) - 0x80));
                i += 2;
                continue;
            }
        }
        if (text.compare(i, 3, "\u2212") == 0) {
            out += '-';
            i += 2;
            continue;
        }
        out += text[i];
    }
    return out;
}

// A text fit to show and to keep as a name: a byte that starts no UTF-8 character becomes
// U+FFFD, a control character (a line break in a quoted heading) a space.
std::string Clean(std::string_view text, std::size_t maxBytes) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8CharLength(text.substr(i));
        const std::string_view piece = n == 0 ? std::string_view("\uFFFD") : text.substr(i, n);
        // Stops before a piece that would pass the limit, so the cut never splits a character: at
        // 40 bytes a text of three-byte characters keeps 13 of them.
        if (out.size() + piece.size() > maxBytes) break;
        if (n == 1 && static_cast<unsigned char>(text[i]) < 0x20)
            out += ' ';
        else
            out += piece;
        i += n == 0 ? 1 : n;
    }
    return out;
}

std::string Quoted(std::string_view text) {
    return "\u300c" + std::string(text) + "\u300d";
}

// Reads one record with a small state machine and returns false once the text is used up, so a
// line break at the very end adds no empty record. A fault only sets the malformed flag. The field
// strings are reused, so views taken from the previous record must not be kept.
bool CsvRecords::Next() {
    if (at_ >= text_.size()) return false;
    line_ = nextLine_;
    size_ = 0;
    malformed_ = false;
    std::string* field = &NewField();
    enum { Start, Plain, Quoted, AfterQuote } state = Start;
    while (at_ < text_.size()) {
        const char c = text_[at_++];
        if (state == Quoted) {
            if (c != '"') {
                // Line breaks inside quotes count towards the line number of the next record. In
                // CRLF only the LF is counted, while a CR alone counts by itself.
                if (c == '\n' || (c == '\r' && (at_ >= text_.size() || text_[at_] != '\n')))
                    ++nextLine_;
                *field += c;
            } else if (at_ < text_.size() && text_[at_] == '"') {
                *field += '"';
                ++at_;
            } else {
                state = AfterQuote;
            }
            continue;
        }
        if (c == ',') {
            // NewField may grow the vector and move its strings, so the pointer has to be taken
            // afresh for each field.
            field = &NewField();
            state = Start;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && at_ < text_.size() && text_[at_] == '\n') ++at_;
            ++nextLine_;
            return true;
        } else if (c == '"') {
            // Blanks before an opening quote are dropped so that the field holds just the quoted
            // text. A quote after plain text or after a closed quote is kept but marks the record
            // malformed.
            if (state == Start && Trimmed(*field).empty()) {
                field->clear();
                state = Quoted;
            } else {
                malformed_ = true;
                *field += c;
            }
        } else if (state == AfterQuote) {
            if (c != ' ' && c != '\t') malformed_ = true;
        } else {
            *field += c;
            if (c != ' ' && c != '\t') state = Plain;
        }
    }
    if (state == Quoted) malformed_ = true;
    return true;
}

bool CsvRecords::Blank() const {
    for (std::size_t i = 0; i < size_; ++i)
        if (!Trimmed(fields_[i]).empty()) return false;
    return true;
}

std::string& CsvRecords::NewField() {
    if (size_ == fields_.size()) fields_.emplace_back();
    std::string& f = fields_[size_++];
    f.clear();
    return f;
}

std::optional<int> Digits(std::string_view text, int low, int high) {
    // Four characters at most keep the sum far from overflow, and leading zeros count among them:
    // 0011 gives 11 while 00011 is refused. Signs and blanks are refused too, so callers trim and
    // narrow first.
    if (text.empty() || text.size() > 4) return std::nullopt;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < low || n > high) return std::nullopt;
    return n;
}

std::string TwoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

namespace {

// 2026-12-19, 2026/12/19 (2026/1/5 as a spreadsheet writes it), 20261219 or 261219 (the two-digit
// year as the files' names take it); a time after the date ("2026/12/19 0:00") is let be.
std::optional<std::string> IsoDate(std::string_view text) {
    text = text.substr(0, text.find_first_of(" T"));
    std::optional<int> year, month, day;
    const std::size_t sep = text.find_first_of("-/");
    // The year must take four characters and the same separator must come twice. In 2026/1/5 the
    // separators are at 4 and 6, which leaves 1 and 5 and gives 2026-01-05.
    if (sep != std::string_view::npos) {
        const std::size_t sep2 = text.find(text[sep], sep + 1);
        if (sep != 4 || sep2 == std::string_view::npos) return std::nullopt;
        year = Digits(text.substr(0, 4), 1900, 2999);
        const std::string_view m = text.substr(5, sep2 - 5);
        const std::string_view d = text.substr(sep2 + 1);
        if (m.size() > 2 || d.size() > 2) return std::nullopt;
        month = Digits(m, 1, 12);
        day = Digits(d, 1, 31);
    } else if (text.size() == 6 || text.size() == 8) {
        // The last four digits are month and day and the rest is the year: 261219 splits into 26,
        // 12 and 19. A text of some other length leaves all three unset and is refused below.
        const std::size_t y = text.size() - 4;
        year = Digits(text.substr(0, y), 0, 2999);
        if (year && y == 2) *year = FullYearOfTwoDigits(*year);
        if (year && *year < 1900) return std::nullopt;
        month = Digits(text.substr(y, 2), 1, 12);
        day = Digits(text.substr(y + 2, 2), 1, 31);
    }
    if (!year || !month || !day) return std::nullopt;
    // February is listed with 29 days and the leap test takes the 29th away in other years:
    // 2028-02-29 passes, 2026-02-29 does not, and 2100 is no leap year though 2000 is.
    static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
    if (*day > kDays[*month - 1] || (*month == 2 && *day == 29 && !leap)) return std::nullopt;
    return std::to_string(*year) + "-" + TwoDigits(*month) + "-" + TwoDigits(*day);
}

std::optional<int> VenueOfName(std::string_view name) {
    // Walks the codes from 1 until VenueName gives null, so it relies on the codes having no gap.
    for (int code = 1; VenueName(code); ++code)
        if (name == VenueName(code)) return code;
    return std::nullopt;
}

// 05, 5, 05:東京 (its name must be the code's) or 東京.
std::optional<int> VenueCode(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        if (std::optional<int> code = Digits(text, 1, kMaxNumber)) return code;
        return VenueOfName(text);
    }
    // With a colon both halves must agree, so that a code beside another venue's name is refused
    // instead of one of them being believed.
    const std::optional<int> code = Digits(text.substr(0, colon), 1, kMaxNumber);
    const char* name = code ? VenueName(*code) : nullptr;
    if (!name || Trimmed(text.substr(colon + 1)) != name) return std::nullopt;
    return code;
}

// 11 or 11R.
std::optional<int> RaceNumber(std::string_view text) {
    if (!text.empty() && (text.back() == 'R' || text.back() == 'r')) text.remove_suffix(1);
    return Digits(text, 1, kMaxNumber);
}

}  // namespace

// Returns the refusal, or nothing when the whole text was read. Rows are handed on as they are
// read, so a malformed record further down refuses the file after earlier rows have already
// reached the row callback.
std::optional<BilingualText> ReadKeyedCsv(
    std::string_view bytes, std::size_t maxBytes,
    const std::function<std::optional<BilingualText>(const CsvRecords&)>& heading,
    const std::function<void(const CsvRecords&)>& row) {
    if (bytes.size() > maxBytes)
        return BilingualText{
            "ファイルが大きすぎます (" + std::to_string(maxBytes >> 20) + " MB まで)。",
            "the file is too large (" + std::to_string(maxBytes >> 20) + " MB at most)."};
    if (std::optional<BilingualText> fault = CsvEncodingFault(bytes)) return fault;
    const std::string text = DecodeCsvBytes(bytes);
    // The records keep only a view of the decoded string, so it has to outlive them.
    CsvRecords record(text);
    bool headed = false;
    while (record.Next()) {
        if (record.Malformed()) {
            const std::string line = std::to_string(record.Line());
            return BilingualText{
                line + " 行目: 引用符 (\") が閉じていないか、置き場所が正しくありません。",
                "line " + line + ": a quote (\") is not closed or out of place."};
        }
        if (record.Blank()) continue;
        if (!headed) {
            if (std::optional<BilingualText> refusal = heading(record)) return refusal;
            headed = true;
            continue;
        }
        row(record);
    }
    if (!headed)
        return BilingualText{"見出しの行がありません (ファイルが空です)。",
                             "there is no heading line (the file is empty)."};
    return std::nullopt;
}

// --- Headings ---

namespace {

enum class Role { None, Date, Venue, VenueName, Race, Horse, Name, Other };

Role RoleOf(const std::string& narrowed) {
    if (narrowed == "日付") return Role::Date;
    if (narrowed == "場" || narrowed == "開催場所" || narrowed == "場コード") return Role::Venue;
    if (narrowed == "場名") return Role::VenueName;  // the tidy form's, beside 場コード
    if (narrowed == "R" || narrowed == "r" || narrowed == "レース番号" || narrowed == "レース")
        return Role::Race;
    if (narrowed == "馬番") return Role::Horse;
    if (narrowed == "馬名") return Role::Name;
    return narrowed.empty() ? Role::None : Role::Other;
}

}  // namespace

// The columns must come in empty, because a slot already set is taken for a second column of the
// same key. The first refusal, from a repeated key or from the callback, ends the loop.
std::optional<BilingualText> ReadKeyHeading(
    const CsvRecords& record, bool hasDefaultDate, KeyColumns& c,
    const std::function<std::optional<BilingualText>(std::size_t, std::string_view)>& other) {
    std::optional<BilingualText> refusal;
    std::vector<std::string> texts;  // as headed, for the messages
    auto take = [&](std::optional<std::size_t>& slot, std::size_t i) {
        if (slot) {
            refusal = BilingualText{Quoted(texts[*slot]) + "と" + Quoted(texts[i]) +
                                        "は同じ鍵の列です。一つにしてください。",
                                    "the columns " + texts[*slot] + " and " + texts[i] +
                                        " are the same key; keep one of them."};
        }
        slot = i;
    };
    for (std::size_t i = 0; i < record.Size() && !refusal; ++i) {
        const std::string_view raw = Trimmed(record[i]);
        texts.push_back(Clean(raw));
        switch (RoleOf(Narrowed(raw))) {
            case Role::None:
                break;
            case Role::Date:
                take(c.date, i);
                break;
            case Role::Venue:
                take(c.venue, i);
                break;
            case Role::VenueName:
                take(c.venueName, i);
                break;
            case Role::Race:
                take(c.race, i);
                break;
            case Role::Horse:
                take(c.horse, i);
                break;
            case Role::Name:
                take(c.name, i);
                break;
            case Role::Other:
                refusal = other(i, raw);
                break;
        }
    }
    if (refusal) return refusal;
    // A file with only the venue's name uses that column as the venue, since VenueCode reads names
    // as well as codes. When both are there the code column is the key.
    if (!c.venue && c.venueName) std::swap(c.venue, c.venueName);
    const std::string line = std::to_string(record.Line());
    auto missing = [&](const char* japanese, const char* english) {
        return BilingualText{"見出しの行 (" + line + " 行目) に" + japanese + "の列がありません。",
                             "the heading line (line " + line + ") has no column " + english + "."};
    };
    if (!c.venue) return missing("「場」(または「開催場所」) ", "場 (or 開催場所)");
    if (!c.race) return missing("「R」(または「レース番号」) ", "R (or レース番号)");
    if (!c.horse && !c.name) return missing("「馬番」(または「馬名」) ", "馬番 (or 馬名)");
    if (!c.date && !hasDefaultDate) return missing("「日付」", "日付");
    return std::nullopt;
}

// --- Matching ---

std::uint64_t PackedKey(int day, int venue, int race, int horse) {
    // Venue, race and horse get seven bits each, enough for 127 where the parsers stop at 99, and
    // the day index starts at bit 21. Day 0, venue 5, race 11, horse 7 gives 81920 + 1408 + 7 =
    // 83335.
    return static_cast<std::uint64_t>(day) << 21 | static_cast<std::uint64_t>(venue) << 14 |
           static_cast<std::uint64_t>(race) << 7 | static_cast<std::uint64_t>(horse);
}

// Finds or creates the state of a date, asking the lookup just once for it, even when that gives
// null. The pointers to the map's keys and states stay valid as more dates are added, because an
// unordered_map does not move its elements when it rehashes.
RunnerMatcher::DayState* RunnerMatcher::Day(const std::string& date) {
    auto [it, added] = days_.try_emplace(date);
    DayState& day = it->second;
    if (added) {
        day.runners = lookup_ ? lookup_(date) : nullptr;
        day.index = static_cast<int>(dates_.size());
        dates_.push_back(&it->first);
        if (!day.runners) missingDays_.push_back(date);
    }
    return &day;
}

std::vector<std::string> RunnerMatcher::SortedMissingDays() const {
    std::vector<std::string> days = missingDays_;
    std::sort(days.begin(), days.end());
    return days;
}

// Shows a part in its parsed form where it can be parsed and as written otherwise, with ? for an
// empty cell: 2026/12/19, 11 and 07 come out as 2026-12-19, 11R and 7.
std::string RunnerMatcher::Example(const CsvRecords& record) const {
    auto cell = [&](const std::optional<std::size_t>& column) {
        const std::string text =
            Clean(Trimmed(column ? record[*column] : std::string_view()), kExampleCellBytes);
        return text.empty() ? std::string("?") : text;
    };
    const KeyColumns& c = columns_;
    std::string date = c.date ? cell(c.date) : defaultDate_;
    if (date == "?" && !defaultDate_.empty()) date = defaultDate_;
    if (std::optional<std::string> iso = IsoDate(Narrowed(Trimmed(date)))) date = *iso;
    std::string venue = cell(c.venue);
    if (std::optional<int> code = VenueCode(Narrowed(Trimmed(venue)))) venue = TwoDigits(*code);
    std::string race = cell(c.race);
    if (std::optional<int> n = RaceNumber(Narrowed(race))) race = TwoDigits(*n) + "R";
    std::string horse = cell(c.horse ? c.horse : c.name);
    if (c.horse)
        if (std::optional<int> n = Digits(Narrowed(horse), 1, kMaxNumber))
            horse = std::to_string(*n);
    return (date.empty() ? "?" : date) + " " + venue + " " + race + " " + horse;
}

// Needs columns that ReadKeyHeading accepted, since they are dereferenced unchecked. Where there
// is a horse number column the name is not consulted, even if the number cell is empty.
std::optional<MatchedRunner> RunnerMatcher::Match(const CsvRecords& record) {
    const KeyColumns& c = columns_;
    std::optional<std::string> date;
    if (c.date) {
        const std::string_view text = Trimmed(record[*c.date]);
        // Only an empty cell takes the default date; an unreadable one leaves the row unmatched,
        // so that it is not put on the wrong day.
        date = text.empty() ? (defaultDate_.empty() ? std::nullopt
                                                    : std::optional<std::string>(defaultDate_))
                            : IsoDate(Narrowed(text));
    } else {
        date = defaultDate_;
    }
    const std::optional<int> venue = VenueCode(Narrowed(Trimmed(record[*c.venue])));
    const std::optional<int> race = RaceNumber(Narrowed(Trimmed(record[*c.race])));
    // Asked for before the other keys are judged, so a day gets its index, or its place among the
    // missing days, even from a row that goes on to fail.
    DayState* day = date ? Day(*date) : nullptr;
    std::optional<int> horse;
    if (day && day->runners && venue && race) {
        const auto& runners = day->runners->runners;
        if (c.horse) {
            horse = Digits(Narrowed(Trimmed(record[*c.horse])), 1, kMaxNumber);
            if (horse && !runners.count({*venue, *race, *horse})) horse.reset();
        } else {
            // The index by name is built at the first row of the day that needs it. Its keys view
            // the names inside the day's runners, which must therefore stay alive and unchanged;
            // of two equal names in one race the first one met is kept.
            if (!day->namesIndexed) {
                for (const auto& [key, name] : runners)
                    day->horseOfName.emplace(
                        std::tuple(std::get<0>(key), std::get<1>(key), std::string_view(name)),
                        std::get<2>(key));
                day->namesIndexed = true;
            }
            const auto it = day->horseOfName.find({*venue, *race, Trimmed(record[*c.name])});
            if (it != day->horseOfName.end()) horse = it->second;
        }
    }
    if (!horse) {
        ++unmatched;
        // The rows of a day not found are told by the day.
        const bool dayMissing = day && !day->runners;
        // Rows of a missing day still count as unmatched but take up no example, which leaves the
        // five places for rows whose own cells failed to match.
        if (!dayMissing && unmatchedExamples.size() < kExamples)
            unmatchedExamples.push_back(Example(record));
        return std::nullopt;
    }
    return MatchedRunner{day->index, *venue, *race, *horse, day->runners};
}

// --- The report ---

std::vector<BilingualText> MatchLines(std::size_t rows, std::size_t matched, std::size_t unmatched,
                                      const std::vector<std::string>& examples,
                                      std::size_t duplicates) {
    std::vector<BilingualText> lines;
    lines.push_back(
        {"読みこんだ行: " + std::to_string(rows), "rows read: " + std::to_string(rows)});
    lines.push_back(
        {"一致した行: " + std::to_string(matched), "rows matched: " + std::to_string(matched)});
    if (unmatched) {
        BilingualText m{"出走馬の見つからない行: " + std::to_string(unmatched),
                        "rows naming no runner of their day: " + std::to_string(unmatched)};
        // There can be rows to count but no examples, when all of them fall on missing days; then
        // the bracket is left out.
        if (!examples.empty()) {
            std::string ja, en;
            for (const std::string& example : examples) {
                ja += (ja.empty() ? "" : "、") + example;
                en += (en.empty() ? "" : "; ") + example;
            }
            const bool more = unmatched > examples.size();
            m.japanese += " (" + ja + (more ? " ほか)" : ")");
            m.english += " (" + en + (more ? " ...)" : ")");
        }
        lines.push_back(std::move(m));
    }
    if (duplicates)
        lines.push_back({"重複した行: " + std::to_string(duplicates) + " (後の行を採用)",
                         "rows repeating an earlier row's runner: " + std::to_string(duplicates) +
                             " (the last one is taken)"});
    return lines;
}

std::optional<BilingualText> MissingDaysLine(const std::vector<std::string>& missing) {
    if (missing.empty()) return std::nullopt;
    std::string days;
    for (std::size_t i = 0; i < missing.size() && i < kListedDays; ++i)
        days += (i ? ", " : "") + missing[i];
    // The test keeps the unsigned subtraction from wrapping: 13 days give 10 listed and 3 more.
    const std::size_t more = missing.size() > kListedDays ? missing.size() - kListedDays : 0;
    return BilingualText{
        "見つからない日: " + days + (more ? " ほか " + std::to_string(more) + " 日" : ""),
        "days not found: " + days + (more ? " and " + std::to_string(more) + " more" : "")};
}

std::string JapaneseLines(const std::vector<BilingualText>& lines) {
    std::string text;
    for (const BilingualText& line : lines) text += line.japanese + "\n";
    return text;
}

std::string EnglishLines(const std::vector<BilingualText>& lines) {
    std::string text;
    for (const BilingualText& line : lines) text += line.english + "\n";
    return text;
}

}  // namespace keyed_csv
