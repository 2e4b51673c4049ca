#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>

#include "data/Figures.h"
#include "data/Sjis.h"
#include "data/Venues.h"

namespace {

constexpr std::size_t kMaxFigures = 100;
constexpr int kMaxDecimals = 6;
constexpr std::size_t kExamples = 5;
constexpr std::size_t kExampleCellBytes = 40;  // a cell quoted in an example is cut there
constexpr std::size_t kListedDays = 10;
constexpr int kMaxNumber = 99;  // venue, race and horse numbers fit two digits

struct Message {
    std::string japanese;
    std::string english;
};

// --- Texts ---

bool IsBlank(std::string_view text, std::size_t at, std::size_t* length) {
    const char c = text[at];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return *length = 1, true;
    if (text.compare(at, 3, "\u3000") == 0) return *length = 3, true;
    return false;
}

// Without blanks (the ideographic space too) at either end.
std::string_view Trimmed(std::string_view text) {
    std::size_t n = 0;
    while (!text.empty() && IsBlank(text, 0, &n)) text.remove_prefix(n);
    while (!text.empty()) {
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
std::string Clean(std::string_view text, std::size_t maxBytes = std::string::npos) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8CharLength(text.substr(i));
        const std::string_view piece = n == 0 ? std::string_view("\uFFFD") : text.substr(i, n);
        if (out.size() + piece.size() > maxBytes) break;
        if (n == 1 && static_cast<unsigned char>(text[i]) < 0x20)
            out += ' ';
        else
            out += piece;
        i += n == 0 ? 1 : n;
    }
    return out;
}

Message Refusal(std::string japanese, std::string english) {
    return {std::move(japanese), std::move(english)};
}

std::string Quoted(std::string_view text) {
    return "\u300c" + std::string(text) + "\u300d";
}

// --- Records ---

// A CSV text's records one at a time (RFC 4180): quoted fields, "" for a quote, line breaks
// inside quotes, CRLF, LF or CR at the ends of lines, a last line without one. Blanks around a
// quoted field are let be; any other text beside its quotes, or a quote left open, makes the
// record malformed.
class CsvRecords {
  public:
    explicit CsvRecords(std::string_view text) : text_(text) {}

    bool Next() {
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
                field = &NewField();
                state = Start;
            } else if (c == '\n' || c == '\r') {
                if (c == '\r' && at_ < text_.size() && text_[at_] == '\n') ++at_;
                ++nextLine_;
                return true;
            } else if (c == '"') {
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

    std::size_t Size() const { return size_; }
    std::string_view operator[](std::size_t i) const {
        return i < size_ ? std::string_view(fields_[i]) : std::string_view();
    }
    bool Malformed() const { return malformed_; }
    int Line() const { return line_; }
    bool Blank() const {
        for (std::size_t i = 0; i < size_; ++i)
            if (!Trimmed(fields_[i]).empty()) return false;
        return true;
    }

  private:
    std::string& NewField() {
        if (size_ == fields_.size()) fields_.emplace_back();
        std::string& f = fields_[size_++];
        f.clear();
        return f;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int nextLine_ = 1;
    int line_ = 0;
    std::vector<std::string> fields_;  // kept from record to record, so their room is reused
    std::size_t size_ = 0;
    bool malformed_ = false;
};

// --- Keys ---

std::optional<int> Digits(std::string_view text, int low, int high) {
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

// 2026-12-19, 2026/12/19 (2026/1/5 as a spreadsheet writes it), 20261219 or 261219 (20YY);
// a time after the date ("2026/12/19 0:00") is let be.
std::optional<std::string> IsoDate(std::string_view text) {
    text = text.substr(0, text.find_first_of(" T"));
    std::optional<int> year, month, day;
    const std::size_t sep = text.find_first_of("-/");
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
        const std::size_t y = text.size() - 4;
        year = Digits(text.substr(0, y), 0, 2999);
        if (year && y == 2) *year += 2000;
        if (year && *year < 1900) return std::nullopt;
        month = Digits(text.substr(y, 2), 1, 12);
        day = Digits(text.substr(y + 2, 2), 1, 31);
    }
    if (!year || !month || !day) return std::nullopt;
    static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
    if (*day > kDays[*month - 1] || (*month == 2 && *day == 29 && !leap)) return std::nullopt;
    return std::to_string(*year) + "-" + TwoDigits(*month) + "-" + TwoDigits(*day);
}

std::optional<int> VenueOfName(std::string_view name) {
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

// --- Numbers ---

struct Number {
    double value = 0;
    int decimals = 0;
};

// An optional sign, digits, and a decimal point with decimals; ".5" and "5." are numbers too.
std::optional<Number> ParseNumber(const std::string& text) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    std::size_t digits = 0;
    int decimals = 0;
    bool point = false;
    for (std::size_t i = at; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            ++digits;
            if (point) ++decimals;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    // from_chars takes no plus sign.
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    Number n;
    const auto [end, error] =
        std::from_chars(first, text.data() + text.size(), n.value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(n.value))
        return std::nullopt;
    if (n.value == 0) n.value = 0;  // -0 is 0
    n.decimals = std::min(decimals, kMaxDecimals);
    return n;
}

// --- Headings ---

enum class Role { None, Date, Venue, VenueName, Race, Horse, Name, Figure };

Role RoleOf(const std::string& narrowed) {
    if (narrowed == "日付") return Role::Date;
    if (narrowed == "場" || narrowed == "開催場所" || narrowed == "場コード") return Role::Venue;
    if (narrowed == "場名") return Role::VenueName;  // the tidy form's, beside 場コード
    if (narrowed == "R" || narrowed == "r" || narrowed == "レース番号" || narrowed == "レース")
        return Role::Race;
    if (narrowed == "馬番") return Role::Horse;
    if (narrowed == "馬名") return Role::Name;
    return narrowed.empty() ? Role::None : Role::Figure;
}

struct Columns {
    std::optional<std::size_t> date, venue, venueName, race, horse, name;
    std::vector<std::size_t> figures;  // the file's columns of the figures, in order
    std::vector<std::string> names;
};

struct Heading {
    Columns columns;
    std::optional<Message> refusal;
};

Heading ReadHeading(const CsvRecords& record, bool hasDefaultDate) {
    Heading h;
    Columns& c = h.columns;
    std::vector<std::string> texts;  // as headed, for the messages
    auto take = [&](std::optional<std::size_t>& slot, std::size_t i) {
        if (slot) {
            h.refusal = Refusal(Quoted(texts[*slot]) + "と" + Quoted(texts[i]) +
                                    "は同じ鍵の列です。一つにしてください。",
                                "the columns " + texts[*slot] + " and " + texts[i] +
                                    " are the same key; keep one of them.");
        }
        slot = i;
    };
    for (std::size_t i = 0; i < record.Size() && !h.refusal; ++i) {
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
            case Role::Figure: {
                const std::string cleaned = Clean(raw);
                std::string name;
                for (char ch : Trimmed(cleaned)) {
                    if (ch == ',')
                        name += "\uFF0C";
                    else
                        name += ch;
                }
                name = std::string(Trimmed(name));
                if (std::find(c.names.begin(), c.names.end(), name) != c.names.end()) {
                    h.refusal = Refusal("見出し" + Quoted(name) + "の列が二つあります。",
                                        "two columns are headed " + name + ".");
                    break;
                }
                c.figures.push_back(i);
                c.names.push_back(std::move(name));
                break;
            }
        }
    }
    if (h.refusal) return h;
    if (!c.venue && c.venueName) std::swap(c.venue, c.venueName);
    const std::string line = std::to_string(record.Line());
    auto missing = [&](const char* japanese, const char* english) {
        h.refusal = Refusal("見出しの行 (" + line + " 行目) に" + japanese + "の列がありません。",
                            "the heading line (line " + line + ") has no column " + english + ".");
    };
    if (!c.venue)
        missing("「場」(または「開催場所」) ", "場 (or 開催場所)");
    else if (!c.race)
        missing("「R」(または「レース番号」) ", "R (or レース番号)");
    else if (!c.horse && !c.name)
        missing("「馬番」(または「馬名」) ", "馬番 (or 馬名)");
    else if (!c.date && !hasDefaultDate)
        missing("「日付」", "日付");
    else if (c.figures.empty())
        h.refusal = Refusal("見出しの行 (" + line +
                                " 行目) に指数の列がありません (日付・場・R・"
                                "馬番のほかの列が指数です)。",
                            "the heading line (line " + line +
                                ") has no figure column (every column besides the keys is one).");
    else if (c.figures.size() > kMaxFigures)
        h.refusal = Refusal("指数の列が多すぎます (" + std::to_string(c.figures.size()) + " 列、" +
                                std::to_string(kMaxFigures) + " 列まで)。",
                            "too many figure columns (" + std::to_string(c.figures.size()) +
                                ", at most " + std::to_string(kMaxFigures) + ").");
    return h;
}

// --- Reading ---

// What is known of one date of the file.
struct DayState {
    const DayRunners* runners = nullptr;  // null: its runner file was not found
    int index = 0;                        // in the order of first sight
    bool namesIndexed = false;
    std::map<std::tuple<int, int, std::string_view>, int> horseOfName;  // (venue, race, name)
};

std::uint64_t PackedKey(int date, int venue, int race, int horse) {
    return static_cast<std::uint64_t>(date) << 21 | static_cast<std::uint64_t>(venue) << 14 |
           static_cast<std::uint64_t>(race) << 7 | static_cast<std::uint64_t>(horse);
}

class Reader {
  public:
    Reader(const std::string& defaultDate, const DayRunnersLookup& lookup)
        : defaultDate_(defaultDate), lookup_(lookup) {}

    FigureCsvResult Read(std::string_view bytes);

  private:
    FigureCsvResult Refused(const Message& m) {
        FigureCsvResult r;
        r.report.error = m.japanese;
        r.report.errorEnglish = m.english;
        return r;
    }
    DayState* Day(const std::string& date);
    void ReadRow(const CsvRecords& record);
    std::string Example(const CsvRecords& record) const;
    FigureImport Collect() const;

    const std::string& defaultDate_;
    const DayRunnersLookup& lookup_;
    Columns columns_;
    FigureImportReport report_;
    std::unordered_map<std::string, DayState> days_;
    std::vector<const std::string*> dates_;  // by DayState::index
    // The matched runners, each once: its slot in cells_ (a row of the figures, NaN missing).
    struct Runner {
        int date, venue, race, horse;
    };
    std::unordered_map<std::uint64_t, std::uint32_t> slots_;
    std::vector<Runner> runners_;
    std::vector<double> cells_;
    std::vector<int> decimals_;
    std::vector<double> row_;  // the figures of the row being read, and their decimals
    std::vector<int> rowDecimals_;
};

DayState* Reader::Day(const std::string& date) {
    auto [it, added] = days_.try_emplace(date);
    DayState& day = it->second;
    if (added) {
        day.runners = lookup_ ? lookup_(date) : nullptr;
        day.index = static_cast<int>(dates_.size());
        dates_.push_back(&it->first);
        if (!day.runners) report_.missingDays.push_back(date);
    }
    return &day;
}

std::string Reader::Example(const CsvRecords& record) const {
    auto cell = [&](const std::optional<std::size_t>& column) {
        const std::string text =
            Clean(Trimmed(column ? record[*column] : std::string_view()), kExampleCellBytes);
        return text.empty() ? std::string("?") : text;
    };
    const Columns& c = columns_;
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

void Reader::ReadRow(const CsvRecords& record) {
    ++report_.rows;
    const Columns& c = columns_;
    const std::size_t figures = c.figures.size();

    // The figures' cells, counted whether the row matches or not.
    row_.assign(figures, std::numeric_limits<double>::quiet_NaN());
    rowDecimals_.assign(figures, 0);
    for (std::size_t f = 0; f < figures; ++f) {
        const std::string_view text = Trimmed(record[c.figures[f]]);
        if (text.empty()) {
            ++report_.empty;
            continue;
        }
        const std::optional<Number> n = ParseNumber(Narrowed(text));
        if (!n) {
            ++report_.notNumbers;
            continue;
        }
        row_[f] = n->value;
        rowDecimals_[f] = n->decimals;
    }

    // The runner it names.
    std::optional<std::string> date;
    if (c.date) {
        const std::string_view text = Trimmed(record[*c.date]);
        date = text.empty() ? (defaultDate_.empty() ? std::nullopt
                                                    : std::optional<std::string>(defaultDate_))
                            : IsoDate(Narrowed(text));
    } else {
        date = defaultDate_;
    }
    const std::optional<int> venue = VenueCode(Narrowed(Trimmed(record[*c.venue])));
    const std::optional<int> race = RaceNumber(Narrowed(Trimmed(record[*c.race])));
    DayState* day = date ? Day(*date) : nullptr;
    std::optional<int> horse;
    if (day && day->runners && venue && race) {
        const auto& runners = day->runners->runners;
        if (c.horse) {
            horse = Digits(Narrowed(Trimmed(record[*c.horse])), 1, kMaxNumber);
            if (horse && !runners.count({*venue, *race, *horse})) horse.reset();
        } else {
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
        ++report_.unmatched;
        // The rows of a day not found are told by the day.
        const bool dayMissing = day && !day->runners;
        if (!dayMissing && report_.unmatchedExamples.size() < kExamples)
            report_.unmatchedExamples.push_back(Example(record));
        return;
    }

    ++report_.matched;
    const std::uint64_t key = PackedKey(day->index, *venue, *race, *horse);
    auto [it, added] = slots_.try_emplace(key, static_cast<std::uint32_t>(runners_.size()));
    if (added) {
        runners_.push_back({day->index, *venue, *race, *horse});
        cells_.resize(cells_.size() + figures);
    } else {
        ++report_.duplicates;
    }
    std::copy(row_.begin(), row_.end(), cells_.begin() + std::ptrdiff_t(it->second * figures));
    for (std::size_t f = 0; f < figures; ++f)
        if (!std::isnan(row_[f])) decimals_[f] = std::max(decimals_[f], rowDecimals_[f]);
}

FigureImport Reader::Collect() const {
    FigureImport import;
    if (runners_.empty()) return import;
    // In key order, as the store lists them.
    std::vector<std::uint32_t> order(runners_.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const Runner& x = runners_[a];
        const Runner& y = runners_[b];
        if (x.date != y.date) return *dates_[x.date] < *dates_[y.date];
        return std::tie(x.venue, x.race, x.horse) < std::tie(y.venue, y.race, y.horse);
    });
    std::vector<bool> dateUsed(dates_.size(), false);
    for (const Runner& r : runners_) dateUsed[r.date] = true;
    for (std::size_t d = 0; d < dates_.size(); ++d)
        if (dateUsed[d]) import.dates.push_back(*dates_[d]);
    std::sort(import.dates.begin(), import.dates.end());

    const std::size_t figures = columns_.figures.size();
    for (std::size_t f = 0; f < figures; ++f) {
        FigureImport::Column column{columns_.names[f], decimals_[f], {}};
        column.values.reserve(order.size());
        for (std::uint32_t slot : order) {
            const double value = cells_[slot * figures + f];
            if (std::isnan(value)) continue;
            const Runner& r = runners_[slot];
            column.values.push_back({{*dates_[r.date], r.venue, r.race, r.horse}, value});
        }
        import.figures.push_back(std::move(column));
    }
    return import;
}

FigureCsvResult Reader::Read(std::string_view bytes) {
    if (bytes.size() > kMaxFigureCsvBytes)
        return Refused(Refusal(
            "ファイルが大きすぎます (" + std::to_string(kMaxFigureCsvBytes >> 20) + " MB まで)。",
            "the file is too large (" + std::to_string(kMaxFigureCsvBytes >> 20) +
                " MB at most)."));
    const std::string text = DecodeCsvBytes(bytes);
    CsvRecords record(text);
    auto malformed = [&] {
        const std::string line = std::to_string(record.Line());
        return Refused(Refusal(line + " 行目: 引用符 (\") が閉じていないか、置き場所が正しく"
                                      "ありません。",
                               "line " + line + ": a quote (\") is not closed or out of place."));
    };
    bool headed = false;
    while (record.Next()) {
        if (record.Malformed()) return malformed();
        if (record.Blank()) continue;
        if (!headed) {
            Heading heading = ReadHeading(record, !defaultDate_.empty());
            if (heading.refusal) return Refused(*heading.refusal);
            columns_ = std::move(heading.columns);
            decimals_.assign(columns_.figures.size(), 0);
            headed = true;
            continue;
        }
        ReadRow(record);
    }
    if (!headed)
        return Refused(Refusal("見出しの行がありません (ファイルが空です)。",
                               "there is no heading line (the file is empty)."));
    FigureCsvResult result;
    report_.ok = true;
    report_.figureNames = columns_.names;
    std::sort(report_.missingDays.begin(), report_.missingDays.end());
    result.report = std::move(report_);
    result.import = Collect();
    return result;
}

// --- The report ---

std::vector<Message> ReportLines(const FigureImportReport& r) {
    if (!r.ok) return {{r.error, r.errorEnglish}};
    std::vector<Message> lines;
    lines.push_back(
        {"読みこんだ行: " + std::to_string(r.rows), "rows read: " + std::to_string(r.rows)});
    lines.push_back(
        {"一致した行: " + std::to_string(r.matched), "rows matched: " + std::to_string(r.matched)});
    if (r.unmatched) {
        Message m{"出走馬の見つからない行: " + std::to_string(r.unmatched),
                  "rows naming no runner of their day: " + std::to_string(r.unmatched)};
        if (!r.unmatchedExamples.empty()) {
            std::string ja, en;
            for (const std::string& example : r.unmatchedExamples) {
                ja += (ja.empty() ? "" : "、") + example;
                en += (en.empty() ? "" : "; ") + example;
            }
            const bool more = r.unmatched > r.unmatchedExamples.size();
            m.japanese += " (" + ja + (more ? " ほか)" : ")");
            m.english += " (" + en + (more ? " ...)" : ")");
        }
        lines.push_back(std::move(m));
    }
    if (r.duplicates)
        lines.push_back({"重複した行: " + std::to_string(r.duplicates) + " (後の行を採用)",
                         "rows repeating an earlier row's runner: " + std::to_string(r.duplicates) +
                             " (the last one is taken)"});
    if (r.notNumbers)
        lines.push_back({"数値でないセル: " + std::to_string(r.notNumbers),
                         "cells that are not numbers: " + std::to_string(r.notNumbers)});
    if (r.empty)
        lines.push_back(
            {"空のセル: " + std::to_string(r.empty), "empty cells: " + std::to_string(r.empty)});
    if (!r.missingDays.empty()) {
        std::string days;
        for (std::size_t i = 0; i < r.missingDays.size() && i < kListedDays; ++i)
            days += (i ? ", " : "") + r.missingDays[i];
        const std::size_t more =
            r.missingDays.size() > kListedDays ? r.missingDays.size() - kListedDays : 0;
        lines.push_back(
            {"見つからない日: " + days + (more ? " ほか " + std::to_string(more) + " 日" : ""),
             "days not found: " + days + (more ? " and " + std::to_string(more) + " more" : "")});
    }
    std::string names;
    for (const std::string& name : r.figureNames) names += (names.empty() ? "" : ", ") + name;
    lines.push_back({"指数: " + names, "figures: " + names});
    return lines;
}

}  // namespace

FigureCsvResult ReadFigureCsv(std::string_view bytes, const std::string& defaultDate,
                              const DayRunnersLookup& lookup) {
    return Reader(defaultDate, lookup).Read(bytes);
}

std::string FigureReportText(const FigureImportReport& report) {
    std::string text;
    for (const Message& line : ReportLines(report)) text += line.japanese + "\n";
    return text;
}

std::string FigureReportTextEnglish(const FigureImportReport& report) {
    std::string text;
    for (const Message& line : ReportLines(report)) text += line.english + "\n";
    return text;
}
