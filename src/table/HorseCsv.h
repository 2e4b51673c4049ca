#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/HorseNotes.h"
#include "table/CsvRecords.h"

// What the fan keeps of horses by their codes, as CSV in UTF-8, as --watch-list and
// --horse-notes write them and --import-watch and --import-horse-notes read them back:
//   the watch list      馬コード,馬名,種類,メモ,登録日時
//   the notes on horses 馬コード,馬名,覚え書き,更新日時
// one horse a row in the order of the codes, fields quoted as --table quotes them. The tidy
// form puts 種類番号 (the kind's id, 1..6) before 種類 and trims the horse's name.
//
// A file is read by its headings, in any order: 馬コード and 種類 (or 覚え書き) must be there,
// the others may be left out (a horse on the list keeps what the file does not name), and no
// other heading is taken. Every row is checked, and a file with one bad row is refused.

// A file larger than this is refused unread: a watch list is a few thousand horses.
constexpr std::size_t kMaxHorseCsvBytes = 8 * 1024 * 1024;
// The refused rows kept with their reasons (the others are counted).
constexpr std::size_t kKeptRefusals = 20;

std::string WatchListCsv(const std::vector<WatchedHorse>& horses,
                         const std::vector<WatchKind>& kinds, bool tidy);
std::string HorseNotesCsv(const std::vector<HorseNote>& notes, bool tidy);

// A row taken: the horse as the file gives it, and which of the optional columns it has.
struct WatchCsvRow {
    WatchedHorse horse;  // addedAt "" when the file gives none
    bool hasName = false;
    bool hasNote = false;
};
struct HorseNoteCsvRow {
    HorseNote note;  // updatedAt "" when the file gives none
    bool hasName = false;
};

template <typename Row>
struct HorseCsvContent {
    std::vector<Row> taken;
    std::vector<CsvRefusal> refused;  // the first kKeptRefusals of them
    int refusedRows = 0;
    int rows = 0;  // rows read below the heading, blank lines not counted
};
using WatchCsvContent = HorseCsvContent<WatchCsvRow>;
using HorseNoteCsvContent = HorseCsvContent<HorseNoteCsvRow>;

// Reads a decoded file. A row is refused for a code that is not eight digits (or is
// 00000000, no code), a kind that is not the name of one in use among `kinds` (and a 種類番号
// that is not its id), a time not of the form 2026-12-19 10:42, a control character (a tab
// and a line break are taken in メモ and 覚え書き only), a wrong column count, an open quote,
// and a horse given on an earlier row. A file whose first line is not a heading of the list
// is refused at line 1.
WatchCsvContent ParseWatchCsv(std::string_view utf8, const std::vector<WatchKind>& kinds);
HorseNoteCsvContent ParseHorseNotesCsv(std::string_view utf8);

// What a file's rows do to what the store holds: the horses to put on the list (or change),
// and how many rows added, changed or left a horse as it was. A horse the file does not name
// stays; a horse already on the list keeps its time, a new one takes the file's (or, given
// none, the time of the import).
struct WatchMerge {
    std::vector<WatchedHorse> put;
    int added = 0, changed = 0, unchanged = 0;
};
WatchMerge MergeWatchList(const std::vector<WatchedHorse>& stored,
                          const std::vector<WatchCsvRow>& rows);

// The same for the notes: an empty 覚え書き removes the horse's note (put with its text
// empty). A new note takes the file's 更新日時, a changed one the time of the import.
struct HorseNotesMerge {
    std::vector<HorseNote> put;
    int added = 0, changed = 0, removed = 0, unchanged = 0;
};
HorseNotesMerge MergeHorseNotes(const std::vector<HorseNote>& stored,
                                const std::vector<HorseNoteCsvRow>& rows);
