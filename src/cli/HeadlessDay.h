#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Bilingual.h"
#include "cli/StderrNotifier.h"
#include "document/NuvraDoc.h"
#include "qt/QtSettingsStore.h"
#include "race/SortDescription.h"

struct ArchiveDay;
struct CommandLine;

// What the headless commands share: the day named on the command line, read with the user's
// settings (read only: a headless run never writes them), and the naming of its races.
struct HeadlessDay {
    QtSettingsStore store{true};
    StderrNotifier notifier;
    std::unique_ptr<UserStore> userStore;  // outlives the document that reads it
    CNuvraDoc doc{store, notifier};
    // False for a command that shows nothing of them: the base-odds file, or the information
    // and just-before files, are checked but not kept.
    bool baseOdds = true;
    bool information = true;
    // For a table, which shows its columns alone: the day's files that no column and no sort
    // key takes anything from (the base odds, and the information or just-before file) are
    // opened and checked, not read (CNuvraDoc::SetLinesRead).
    bool shownFilesOnly = false;
    // For a run that shows the race VENUE RACE names and nothing of the others: only its lines
    // are parsed (CNuvraDoc::SetRaceFilter).
    bool namedRaceOnly = false;
    // The runner file read: RUNNERFILE, or the runner member of the archive it names
    // ("day.zip/KYB261219.txt"); set by Load.
    std::string runnerFile;

    // Reads the runner file and the day's files beside it, or, given `found`, the files of a day
    // found in the archive folders wherever they are; venueFilter as CNuvraDoc has it. An
    // archive (.zip, .lzh) stands for its runner file of the earliest date, the day's other
    // files taken from the same archive. False, with a message, when the runner file cannot
    // be read.
    bool Load(const CommandLine& line, std::optional<int> venueFilter,
              const ArchiveDay* found = nullptr);
    // Selects the race that VENUE and RACE name, or says which is unknown. Only the named
    // race's messages are shown, not those of the venue's first race that choosing the venue
    // selects.
    bool SelectNamedRace(const CommandLine& line);
    // Reads the day's marks and memos from the user's store, after Load. A store that does not
    // exist yet is not made: the day has no notes. False, with a message, when the store
    // exists but cannot be read.
    bool ReadNotes();
    // Load, then ReadNotes, for the commands that write notes: the race VENUE RACE names
    // (set in `race`), or every race (none) with --all. The exit status when that fails
    // (a day without a date, an unknown race, a store that cannot be read), else 0.
    int LoadNotes(const CommandLine& line, std::optional<RaceKey>& race);
};

// A table shows one venue's races: the other venues' lines need not be parsed. The venue is
// checked against the venue list after the load.
std::optional<int> VenueFilterOf(std::string_view venue);

// --sort as a sort: one key sorts as a heading click does, more as the composite sort dialog
// does, a missing third level counting as none.
SortDescription DescribeSort(const std::vector<SortLevel>& keys);

// Shift-JIS output (CSV, lists) written to standard output as UTF-8, with control characters
// as U+FFFD; with excel (--bom) as ExcelSafeCsv has it.
void PrintUtf8(std::string_view sjis, bool excel = false);
// The same for a text already in UTF-8.
void PrintUtf8Text(std::string_view utf8, bool excel = false);

// The same for output written while it is made: each piece is converted as it comes and
// the text goes out in blocks, so that a whole day's table is never held at once.
class Utf8Output {
  public:
    Utf8Output();
    ~Utf8Output();  // writes what is left
    Utf8Output(const Utf8Output&) = delete;
    Utf8Output& operator=(const Utf8Output&) = delete;
    // A piece that ends after an ASCII byte (a line, say), so that no character is cut.
    void Write(std::string_view sjis);
    // A piece already in UTF-8, on the same terms.
    void WriteUtf8(std::string_view utf8);
    bool excel = false;  // as PrintUtf8's

  private:
    void Flush();
    std::string block_;
};

struct ArchiveScan;
class RunnerKeyCheck;

// The runners that repeat a key, on standard error with their count and the first keys, and
// what the output made of them (`kept`: "the CSV keeps every row"); true when there were any.
bool SayRepeatedKeys(const RunnerKeyCheck& keys, const BilingualText& kept);

// What a walk of the archive could not read (archives, members, roots, unreadable folders),
// on standard error; true when there was any.
bool SayUnread(const ArchiveScan& scan);
// The same with the folders met twice through a link and those too deep to enter.
bool SayPassedOver(const ArchiveScan& scan);

// The message on standard error, in Japanese and English; returns kUsageError.
int FailUsage(const BilingualText& message);
