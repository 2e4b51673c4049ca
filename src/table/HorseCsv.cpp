/*
 * Writes the watch list and the notes on horses as CSV text, reads such text back into checked
 * rows, and works out what those rows change in a stored list. Both parsers hand ReadRows their
 * table of headings and a callback that builds the row, so the shared checks stand in one place.
 * ReadRows first maps the file's columns to the headings, then checks row after row and empties
 * the taken rows once one is refused. The merges compare the parsed rows with the stored ones and
 * return the records to write, with counts, leaving the stored list untouched.
 */
#include "table/HorseCsv.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <span>

#include "data/Marks.h"
#include "data/TextChecks.h"
#include "items/TidyCells.h"
#include "table/TableCsv.h"

namespace {

std::string Quoted(std::string_view text) {
    return "\u300c" + std::string(text) + "\u300d";
}

BilingualText Reason(std::string japanese, std::string english) {
    return {std::move(japanese), std::move(english)};
}

// A column a list may have: its heading, whether a file must have it, and whether it is the
// fan's free text (where a tab and a line break belong).
struct Heading {
    std::string_view name;
    bool required = false;
    bool freeText = false;
};

// The values are the positions in kWatchHeadings and the indexes into Fields, so both must keep
// the same order. ReadRows also counts on the horse code being first and required.
enum WatchColumn { kWatchCode, kWatchName, kWatchKindId, kWatchKind, kWatchNote, kWatchAdded };
constexpr Heading kWatchHeadings[] = {{"馬コード", true},    {"馬名"},
                                      {"種類番号"},          {"種類", true},
                                      {"メモ", false, true}, {"登録日時"}};

// Kept in step with kNoteHeadings in the same way.
enum NoteColumn { kNoteCode, kNoteName, kNoteText, kNoteUpdated };
constexpr Heading kNoteHeadings[] = {
    {"馬コード", true}, {"馬名"}, {"覚え書き", true, true}, {"更新日時"}};

// The headings as the display form writes them (the tidy form adds 種類番号).
std::string HeadingList(std::span<const Heading> headings, bool withOptional = false) {
    std::string list;
    // Without withOptional 種類番号 is skipped, so the heading that ReadRows quotes in a refusal does
    // not list it, although a watch list may have it.
    for (const Heading& h : headings)
        if (h.name != "種類番号" || withOptional)
            list += (list.empty() ? "" : ",") + std::string(h.name);
    return list;
}

// The fields of one row by heading; null for a column the file does not have.
using Fields = std::vector<const std::string*>;

// The first control character of a field that may not hold it, as U+000D.
std::optional<std::string> ControlCharacter(std::string_view field, bool freeText) {
    // Works byte by byte: the bytes of a multi-byte UTF-8 character are 0x80 or above and pass. A
    // carriage return is refused even in free text, where only the tab and the line feed are let
    // through.
    for (const char c : field) {
        const auto byte = static_cast<unsigned char>(c);
        if (freeText && (c == '\t' || c == '\n')) continue;
        if (byte < 0x20 || byte == 0x7F) {
            char text[8];
            // "U+", four digits and the closing zero take 7 of the 8 chars.
            std::snprintf(text, sizeof text, "U+%04X", byte);
            return std::string(text);
        }
    }
    return std::nullopt;
}

// Reads the heading, then every row: the checks the lists share (columns, control characters,
// the code, a time, a horse given twice), and the list's own in `take`, which returns the row
// or refuses it.
template <typename Row, typename Take>
HorseCsvContent<Row> ReadRows(std::string_view utf8, std::span<const Heading> headings,
                              int timeColumn, Take take) {
    HorseCsvContent<Row> content;
    const std::string expected = HeadingList(headings);
    // Counts each refusal but keeps the reasons of the first kKeptRefusals only: 25 bad rows give
    // refusedRows 25 and 20 entries in refused.
    auto refuseAt = [&](int line, BilingualText reason) {
        ++content.refusedRows;
        if (content.refused.size() < kKeptRefusals)
            content.refused.push_back({line, std::move(reason)});
        content.taken.clear();  // nothing is taken from a file with a refused row
    };
    // columnOf leads from the file's field to the heading, fieldOf from the heading to the file's
    // field (-1 when the file lacks it). A watch list headed 種類,馬コード gives columnOf {3, 0},
    // fieldOf[3] = 0 and fieldOf[0] = 1.
    std::vector<int> columnOf;  // each field's heading
    std::vector<int> fieldOf(headings.size(), -1);
    // The heading's fault, or none.
    auto readHeading = [&](const CsvRecord& heading) -> std::optional<BilingualText> {
        if (heading.unterminated || IsBlankCsvRecord(heading))
            return Reason("1 行目が見出しではありません", "line 1 is not the heading");
        for (const std::string& name : heading.fields) {
            int found = -1;
            for (std::size_t h = 0; h < headings.size(); ++h)
                if (headings[h].name == name) found = static_cast<int>(h);
            if (found < 0)
                return Reason("見出し " + Quoted(name) + " は取りこめません",
                              "unknown heading \"" + name + "\"");
            if (fieldOf[found] >= 0)
                return Reason("見出し " + Quoted(name) + " が二度あります",
                              "the heading \"" + name + "\" is given twice");
            // The size before the push is the index of this field.
            fieldOf[found] = static_cast<int>(columnOf.size());
            columnOf.push_back(found);
        }
        for (std::size_t h = 0; h < headings.size(); ++h)
            if (headings[h].required && fieldOf[h] < 0) {
                const std::string name(headings[h].name);
                return Reason("見出しに " + name + " がありません", "no heading " + name);
            }
        return std::nullopt;
    };

    std::map<std::string, int> codeLines;
    // Refuses a row at its first fault, so a row adds at most one to refusedRows. The order of the
    // checks matters: the column count must be right before fields are looked up through columnOf,
    // and the code must be good before it serves as a key.
    auto readRow = [&](const CsvRecord& record) {
        if (IsBlankCsvRecord(record)) return;
        ++content.rows;
        auto refuse = [&](BilingualText reason) { refuseAt(record.line, std::move(reason)); };
        if (record.unterminated) {
            refuse(Reason("引用符 (\") が閉じていません", "a quote (\") is not closed"));
            return;
        }
        const std::vector<std::string>& f = record.fields;
        if (f.size() != columnOf.size()) {
            const std::string count = std::to_string(columnOf.size());
            refuse(Reason("列の数が " + std::to_string(f.size()) + " です (" + count + " 列)",
                          std::to_string(f.size()) + " columns, " + count + " expected"));
            return;
        }
        // The flag ends the loop at the first control character, so that a row with several is
        // refused once.
        bool clean = true;
        for (std::size_t j = 0; j < f.size() && clean; ++j) {
            const Heading& heading = headings[columnOf[j]];
            if (const auto control = ControlCharacter(f[j], heading.freeText)) {
                const std::string name(heading.name);
                refuse(Reason(name + " に制御文字 (" + *control + ") があります",
                              "a control character (" + *control + ") in " + name));
                clean = false;
            }
        }
        if (!clean) return;
        // What a note or a name may hold, as the marks' import and the memo box have it.
        for (std::size_t j = 0; j < f.size(); ++j) {
            const Heading& heading = headings[columnOf[j]];
            std::optional<BilingualText> fault;
            if (heading.freeText)
                fault = MemoFault(f[j]);
            else if (heading.name == "馬名")
                fault = HorseNameFault(f[j]);
            if (fault) {
                refuse(*fault);
                return;
            }
        }
        // The pointers lead into this record's fields and hold only during the call, so `take`
        // must copy what it keeps.
        Fields fields(headings.size(), nullptr);
        for (std::size_t h = 0; h < headings.size(); ++h)
            if (fieldOf[h] >= 0) fields[h] = &f[fieldOf[h]];
        // Not null here: heading 0 is required in both lists, and a file without it was refused at
        // its heading.
        const std::string& code = *fields[0];
        if (!IsHorseCodeText(code) || code == "00000000") {
            refuse(Reason("馬コードが正しくありません " + Quoted(code) +
                              " (8 桁の数字、例 05100023。00000000 はコードのない馬)",
                          "bad horse code \"" + code +
                              "\" (eight digits, 05100023 expected; 00000000 is no code)"));
            return;
        }
        // A missing column and an empty field both pass; only a text that is there must be a time.
        const std::string* time = fields[timeColumn];
        if (time && !time->empty() && !IsLocalMinute(*time)) {
            const std::string name(headings[timeColumn].name);
            refuse(Reason(name + "が正しくありません " + Quoted(*time) + " (例 2026-12-19 10:42)",
                          "bad " + name + " \"" + *time + "\" (2026-12-19 10:42 expected)"));
            return;
        }
        // `take` has called refuse itself when it returns nothing, so no reason is added here.
        std::optional<Row> row = take(fields, refuse);
        if (!row) return;
        if (auto [it, added] = codeLines.emplace(code, record.line); !added) {
            refuse(Reason(std::to_string(it->second) + " 行目と同じ馬です",
                          "the same horse as line " + std::to_string(it->second)));
            return;
        }
        // Rows after a refused one are still checked, so that their faults are reported too, but
        // they are no longer kept.
        if (content.refusedRows == 0) content.taken.push_back(std::move(*row));
    };

    bool first = true, stop = false;
    // The lists' texts hold LF alone: a CRLF in a quoted memo is its line break.
    VisitCsvRecords(
        utf8,
        [&](CsvRecord&& record) {
            // Without a good heading the columns have no meaning, so the remaining records are
            // passed over and rows stays 0.
            if (stop) return;
            if (!first) return readRow(record);
            first = false;
            if (const std::optional<BilingualText> fault = readHeading(record)) {
                stop = true;
                refuseAt(1, *fault);
            }
        },
        QuotedCrLf::AsLf);
    // No record came at all, so readHeading never ran; the text is refused as one with a wrong
    // first line.
    if (first) {
        stop = true;
        refuseAt(1, Reason("1 行目が見出しではありません", "line 1 is not the heading"));
    }
    if (stop) {
        // The heading's fault is the only refusal at this point, as no row was read after it, so
        // front() exists and is the one to extend.
        BilingualText& reason = content.refused.front().reason;
        reason.japanese += " (見出しは " + expected + ")";
        reason.english += " (the heading is " + expected + ")";
    }
    return content;
}

// Makes an absent column an empty text; the hasName and hasNote flags of the rows keep the two
// apart.
std::string Or(const std::string* field, const std::string& otherwise = {}) {
    return field ? *field : otherwise;
}

// Sorts pointers into `list`, which must outlive the result. Equal codes keep their order, and
// comparing as text puts eight-digit codes in the order of their numbers.
template <typename T>
std::vector<const T*> ByCode(const std::vector<T>& list) {
    std::vector<const T*> sorted;
    for (const T& item : list) sorted.push_back(&item);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const T* a, const T* b) { return a->code < b->code; });
    return sorted;
}

std::string NameField(const std::string& name, bool tidy) {
    return CsvField(tidy ? std::string(TrimBlanks(name)) : name);
}

}  // namespace

// The same `tidy` flag puts 種類番号 into the heading and into the rows; the two must change together
// or the fields shift against their headings. A kind that `kinds` does not hold is written as an
// empty 種類.
std::string WatchListCsv(const std::vector<WatchedHorse>& horses,
                         const std::vector<WatchKind>& kinds, bool tidy) {
    std::string out = HeadingList(kWatchHeadings, tidy) + "\n";
    for (const WatchedHorse* horse : ByCode(horses)) {
        const WatchKind* kind = FindWatchKind(kinds, horse->kind);
        out += CsvField(horse->code) + "," + NameField(horse->horseName, tidy) + ",";
        if (tidy) out += std::to_string(horse->kind) + ",";
        out += CsvField(kind ? kind->name : std::string()) + "," + CsvField(horse->note) + "," +
               CsvField(horse->addedAt) + "\n";
    }
    return out;
}

std::string HorseNotesCsv(const std::vector<HorseNote>& notes, bool tidy) {
    std::string out = HeadingList(kNoteHeadings) + "\n";
    for (const HorseNote* note : ByCode(notes))
        out += CsvField(note->code) + "," + NameField(note->horseName, tidy) + "," +
               CsvField(note->text) + "," + CsvField(note->updatedAt) + "\n";
    return out;
}

WatchCsvContent ParseWatchCsv(std::string_view utf8, const std::vector<WatchKind>& kinds) {
    // The names offered in the refusal of an unknown kind; unnamed kinds are left out, as in the
    // match below.
    std::string inUse;
    for (const WatchKind& kind : kinds)
        if (!kind.name.empty()) inUse += (inUse.empty() ? "" : ", ") + kind.name;
    return ReadRows<WatchCsvRow>(
        utf8, kWatchHeadings, kWatchAdded,
        [&](const Fields& f, auto refuse) -> std::optional<WatchCsvRow> {
            const std::string& name = *f[kWatchKind];
            const WatchKind* kind = nullptr;
            // An empty 種類 field must not match a kind without a name, hence the test for empty.
            for (const WatchKind& k : kinds)
                if (!k.name.empty() && k.name == name) kind = &k;
            if (!kind) {
                refuse(Reason("種類が不明です " + Quoted(name) + " (" + inUse + ")",
                              "unknown kind \"" + name + "\" (" + inUse + ")"));
                return std::nullopt;
            }
            const std::string* id = f[kWatchKindId];
            // The name decides the kind and the number only confirms it, compared as text: for a
            // kind with id 3, "3" and an empty field pass, "2" and "03" are refused.
            if (id && !id->empty() && *id != std::to_string(kind->id)) {
                const std::string own = std::to_string(kind->id);
                refuse(Reason(
                    "種類番号 " + Quoted(*id) + " は " + name + " の番号 (" + own +
                        ") ではありません",
                    "種類番号 \"" + *id + "\" is not the number of " + name + " (" + own + ")"));
                return std::nullopt;
            }
            // The flags tell whether the column was there, not whether it held text, which
            // MergeWatchList needs to know a cleared field from one not given.
            return WatchCsvRow{{*f[kWatchCode], Or(f[kWatchName]), kind->id, Or(f[kWatchNote]),
                                Or(f[kWatchAdded])},
                               f[kWatchName] != nullptr,
                               f[kWatchNote] != nullptr};
        });
}

// The checks are those of ReadRows alone: the callback refuses nothing and lets an empty 覚え書き
// through, which MergeHorseNotes takes as a removal.
HorseNoteCsvContent ParseHorseNotesCsv(std::string_view utf8) {
    return ReadRows<HorseNoteCsvRow>(
        utf8, kNoteHeadings, kNoteUpdated,
        [&](const Fields& f, auto) -> std::optional<HorseNoteCsvRow> {
            return HorseNoteCsvRow{
                {*f[kNoteCode], Or(f[kNoteName]), *f[kNoteText], Or(f[kNoteUpdated])},
                f[kNoteName] != nullptr};
        });
}

// Each row is counted once, so added, changed and unchanged add up to the number of rows; only the
// added and the changed go into put.
WatchMerge MergeWatchList(const std::vector<WatchedHorse>& stored,
                          const std::vector<WatchCsvRow>& rows) {
    std::map<std::string, const WatchedHorse*> byCode;
    for (const WatchedHorse& horse : stored) byCode[horse.code] = &horse;
    WatchMerge merge;
    for (const WatchCsvRow& row : rows) {
        const auto found = byCode.find(row.horse.code);
        if (found == byCode.end()) {
            ++merge.added;
            merge.put.push_back(row.horse);
            continue;
        }
        WatchedHorse next = *found->second;  // its time on the list is kept
        // A column that is there overwrites even with empty text, so an empty メモ clears the stored
        // note.
        if (row.hasName) next.horseName = row.horse.horseName;
        if (row.hasNote) next.note = row.horse.note;
        next.kind = row.horse.kind;
        // Compared after the file's values are laid over the copy, so a row that repeats what is
        // stored is not written again.
        if (next == *found->second) {
            ++merge.unchanged;
            continue;
        }
        ++merge.changed;
        merge.put.push_back(std::move(next));
    }
    return merge;
}

// The row's text chooses the case: empty, it removes a stored note or does nothing; otherwise it
// adds or changes one. With notes stored for horses 1 and 2, an empty row for 1 and a text for 3
// give removed 1 and added 1, and 2 does not appear in put.
HorseNotesMerge MergeHorseNotes(const std::vector<HorseNote>& stored,
                                const std::vector<HorseNoteCsvRow>& rows) {
    std::map<std::string, const HorseNote*> byCode;
    for (const HorseNote& note : stored) byCode[note.code] = &note;
    HorseNotesMerge merge;
    for (const HorseNoteCsvRow& row : rows) {
        const auto found = byCode.find(row.note.code);
        const HorseNote* old = found == byCode.end() ? nullptr : found->second;
        if (row.note.text.empty()) {
            if (!old) {
                ++merge.unchanged;
                continue;
            }
            ++merge.removed;
            // The name comes from the stored note, whatever the file says.
            merge.put.push_back({row.note.code, old->horseName, "", ""});
            continue;
        }
        if (!old) {
            ++merge.added;
            merge.put.push_back(row.note);
            continue;
        }
        HorseNote next = *old;
        if (row.hasName) next.horseName = row.note.horseName;
        next.text = row.note.text;
        // Must come before updatedAt is cleared, or a stored note with a time would count as
        // changed even with the same text. The file's own 更新日時 plays no part for a note already
        // stored.
        if (next == *old) {
            ++merge.unchanged;
            continue;
        }
        ++merge.changed;
        next.updatedAt.clear();  // the store writes the time of the change
        merge.put.push_back(std::move(next));
    }
    return merge;
}
