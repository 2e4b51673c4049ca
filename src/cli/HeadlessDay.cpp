/*
 * Takes a command from its command line to a loaded day, and sends a command's text out as UTF-8.
 * Load hands the document its columns, filters and kept records before it reads the files, because
 * those settings decide what the reading parses. SelectNamedRace then looks the venue and race up
 * in what was read, and ReadNotes opens the user's store and attaches it to the document.
 * LoadNotes runs these in that order and turns a failure into an exit status. The remaining
 * functions work without a loaded day: they write output directly or in blocks, and word messages
 * for standard error.
 */
#include "cli/HeadlessDay.h"

#include <QFile>
#include <filesystem>

#include "cli/CommandLine.h"
#include "cli/StandardOutput.h"
#include "data/DataArchive.h"
#include "data/Sjis.h"
#include "data/TextChecks.h"
#include "document/RunnerKeys.h"
#include "items/ColumnCatalog.h"
#include "items/Columns.h"
#include "items/ItemTable.h"
#include "qt/AppIdentity.h"
#include "qt/QtText.h"
#include "race/RaceChoice.h"
#include "season/ArchiveDays.h"
#include "season/SeasonIndex.h"
#include "settings/DataFileNames.h"
#include "store/SqliteUserStore.h"
#include "table/TableCsv.h"

namespace {

// The venue entry a VENUE argument names: its two-digit code or its whole text.
std::optional<std::string> FindVenue(const CNuvraDoc& doc, std::string_view arg) {
    // The entries are Shift-JIS, so the whole text can only be compared after conversion. The code
    // is compared unconverted, since digits are the same bytes in both encodings.
    const std::string sjis = ToSjis(arg);
    for (const std::string& venue : VenueListOrder(doc.Day().venueNames)) {
        if (venue.empty()) continue;
        if (venue == sjis) return venue;
        // A single digit is padded first: 5 becomes 05 and names the entry that begins with 05.
        if (arg.size() <= 2 && !arg.empty()) {
            std::string code = arg.size() == 1 ? "0" + std::string(arg) : std::string(arg);
            if (venue.compare(0, 2, code) == 0) return venue;
        }
    }
    return std::nullopt;
}

// The labels a RACE argument may stand for, in the order they are tried: 5R, then 05R.
std::vector<std::string> RaceCandidates(std::string_view arg) {
    // Both 11 and 11r become 11R, while 5 gives 5R and then 05R. Only a two-character label has a
    // padded second form; otherwise the same label stands twice, which merely repeats a lookup.
    std::string label(arg);
    if (!label.empty() && (label.back() == 'r')) label.back() = 'R';
    if (!label.empty() && label.back() != 'R') label += 'R';
    return {label, label.size() == 2 ? "0" + label : label};
}

std::optional<std::string> FindRace(const CNuvraDoc& doc, std::string_view arg) {
    for (const std::string& candidate : RaceCandidates(arg))
        if (doc.RaceLabels().count(candidate)) return candidate;
    return std::nullopt;
}

// Whether an item, or the item a rank ranks, is read from the file of that type ("JO").
bool TakenFrom(int item, std::string_view file) {
    if (IsRankColumn(item)) item = RankedColumn(item);
    return ItemSourceFile(item) == file;
}

}  // namespace

bool HeadlessDay::Load(const CommandLine& line, std::optional<int> venueFilter,
                       const ArchiveDay* found) {
    doc.OnNewDocument();
    // The document holds the stored column set; --columns stands in for it in this run.
    if (line.columns) doc.SetColumnItems(*line.columns);
    // Applied after --columns, so the named set is the last one handed to the document when both
    // are given.
    if (line.columnSet) {
        const std::vector<NamedColumnSet> sets = LoadColumnSets(store);
        const NamedColumnSet* set = FindColumnSet(sets, *line.columnSet);
        if (!set) {
            FailUsage({"その名前の列セットはありません: " + *line.columnSet,
                       "no column set of that name: " + *line.columnSet});
            return false;
        }
        doc.SetColumnItems(ParseColumnString(set->stored));
    }
    doc.SetVenueFilter(venueFilter);
    std::optional<std::vector<int>> raceKeys;
    // Races are narrowed only together with a venue code. When VENUE is written as a name there is
    // no venueFilter, so raceKeys stays nullopt. Both spellings of the label are tried, and one
    // without a key (a negative result) is left out.
    if (namedRaceOnly && venueFilter) {
        raceKeys.emplace();
        for (const std::string& candidate : RaceCandidates(line.race))
            if (const int key = RaceLabelKey(candidate); key >= 0) raceKeys->push_back(key);
    }
    // Passed on even when it is nullopt, so that a filter from an earlier Load on the same
    // document does not stay in force.
    doc.SetRaceFilter(raceKeys);
    doc.SetRecordsKept(kOz, baseOdds);
    doc.SetRecordsKept(kJo, information);
    doc.SetRecordsKept(kTy, information);
    // Switched on for all three files first, so that what an earlier Load switched off is undone
    // before shownFilesOnly decides again.
    for (FileType type : {kJo, kTy, kOz}) doc.SetLinesRead(type, true);
    if (shownFilesOnly) {
        bool jo = false, ty = false;
        auto take = [&](int item) {
            jo = jo || TakenFrom(item, "JO");
            ty = ty || TakenFrom(item, "TY");
        };
        for (int item : doc.ColumnItems()) take(item);
        // A sort key needs its file even when no column shows the item: a table sorted by a JO
        // item must still read JO.
        for (const SortLevel& level : line.sortKeys) take(level.item);
        doc.SetLinesRead(kJo, jo && information);
        doc.SetLinesRead(kTy, ty && information);
        doc.SetLinesRead(kOz, baseOdds);
        // The programme is read all the same: the day's date takes its year.
    }
    runnerFile = found && found->Runner() ? found->Runner()->path : line.runnerFile;
    // A found day already knows its files, so only a word from the command line is looked into
    // here. On success day.zip becomes a member path such as day.zip/KYB261219.txt, and the checks
    // below work on that path. An archive that does not exist falls through to the reading, which
    // reports it.
    if (!found && IsArchiveName(runnerFile) && FileExists(runnerFile)) {
        const ArchiveListing listing = ListArchive(runnerFile);
        const std::optional<std::string> member = RunnerFileInListing(runnerFile, listing);
        if (!member) {
            const std::string why = listing.error.empty() ? "" : " (" + listing.error + ")";
            FailUsage({runnerFile + " に競争馬ﾃﾞｰﾀﾌｧｲﾙ (KYA…/KYB…) がありません" + why,
                       "no runner file (KYA… or KYB…) in " + runnerFile + why});
            return false;
        }
        runnerFile = *member;
    }
    if (found) {
        if (!LoadArchiveDay(doc, *found)) {
            FailUsage({"競争馬ﾃﾞｰﾀﾌｧｲﾙ " + runnerFile + " を読みこめません",
                       "cannot read the runner file " + runnerFile});
            return false;
        }
    } else if (FileExists(runnerFile) && !AcceptDataFile(runnerFile, TypePrefix(kKya))) {
        // The settings sheet's test: another day file (JO, OZ ...) would read as wrong
        // runners; a file that is not there is reported as such by the reading.
        FailUsage({runnerFile + " は競争馬ﾃﾞｰﾀﾌｧｲﾙ (KYA…/KYB…) ではありません",
                   "not a runner file (KYA… or KYB…): " + runnerFile});
        return false;
    } else if (!LoadDayFromRunnerFile(doc, runnerFile)) {
        FailUsage({"競争馬ﾃﾞｰﾀﾌｧｲﾙ " + runnerFile + " を読みこめません",
                   "cannot read the runner file " + runnerFile});
        return false;
    }
    notifier.NameRacesOf(&doc);
    // The figures are in the user's store; a run that shows none does not open it.
    bool figures = false;
    // The rank of a figure is worked out from the figure's values, so it needs the store just as
    // the figure does.
    for (int column : doc.ColumnItems())
        figures = figures || IsFigureColumn(column) ||
                  (IsRankColumn(column) && IsFigureColumn(RankedColumn(column)));
    for (const SortLevel& level : line.sortKeys)
        figures = figures || IsFigureColumn(level.item) ||
                  (IsRankColumn(level.item) && IsFigureColumn(RankedColumn(level.item)));
    // The result is dropped on purpose of the return value: Load answers for the day's files, and
    // an unreadable store does not make it fail. A store opened by an earlier Load is kept.
    if (figures && !userStore) ReadNotes();
    return true;
}

bool HeadlessDay::SelectNamedRace(const CommandLine& line) {
    std::optional<std::string> venue = FindVenue(doc, line.venue);
    if (!venue) {
        FailUsage(
            {"この日の開催場所に " + line.venue + " はありません", "unknown venue: " + line.venue});
        return false;
    }
    notifier.Mute(true);
    doc.ChooseVenue(*venue);
    notifier.Mute(false);
    // Looked up only after ChooseVenue, because RaceLabels is asked about the venue now chosen.
    std::optional<std::string> race = FindRace(doc, line.race);
    if (!race) {
        const std::string venueText = ToUtf8(FromSjis(*venue));
        FailUsage({venueText + " に " + line.race + " のﾚｰｽはありません",
                   venueText + " " + line.race + ": unknown race"});
        return false;
    }
    // ChooseVenue has already selected a race while the notifier was muted. If that is the named
    // one, SelectRace selects it again so that its messages are heard this time; any other race
    // goes through ChooseRace.
    if (*race == doc.SelectedRaceText())
        doc.SelectRace();
    else
        doc.ChooseRace(*race);
    return true;
}

bool HeadlessDay::ReadNotes() {
    // Load may have opened the store already for a figure column, and LoadNotes then comes here a
    // second time. The document keeps the store object it has; only the state is asked for again.
    if (userStore) {
        const StoreState state = userStore->Open();
        return state == StoreState::Ready || state == StoreState::ReadOnly;
    }
    const std::string path = QFile::encodeName(UserStorePath()).toStdString();
    // With an error_code, exists does not throw: a path that cannot be examined gives false and
    // takes the same branch as a missing one.
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        // No store is no notes; a link to one that is not there is said.
        const std::optional<BilingualText> link = SqliteUserStore::BrokenLink(path);
        if (link)
            SayBilingual({"印・メモの保存先を読めません。" + link->japanese,
                          "the store cannot be read: " + path + "; " + link->english});
        return !link;
    }
    userStore = std::make_unique<SqliteUserStore>(path);
    const StoreState state = userStore->Open();
    // The document reads the notes, and reports a store it cannot read.
    doc.SetUserStore(userStore.get());
    // ReadOnly is enough here, since this method only reads.
    return state == StoreState::Ready || state == StoreState::ReadOnly;
}

int HeadlessDay::LoadNotes(const CommandLine& line, std::optional<RaceKey>& race) {
    // With --all no venue may be filtered out, whatever VENUE says, because notes of every race
    // are wanted.
    if (!Load(line, line.allRaces ? std::nullopt : VenueFilterOf(line.venue))) return kUsageError;
    if (doc.RaceDate().empty())
        return FailUsage(
            {"競争馬ﾃﾞｰﾀﾌｧｲﾙの名前に日付がありません (KYB261219.txt の形): " + runnerFile,
             "the runner file's name holds no date (KYB261219.txt): " + runnerFile});
    if (!line.allRaces) {
        if (!SelectNamedRace(line)) return kUsageError;
        race = doc.SelectedRaceKey();
    }
    // A store that cannot be read gives 1, while wrong words on the command line and a day that
    // does not load give kUsageError.
    return ReadNotes() ? 0 : 1;
}

// Reads at most two leading digits: 5, 05 and 05:東京 all give 5, while 東京 gives nullopt and leaves
// every venue to be parsed. The code is not checked against a list, so 99 gives 99.
std::optional<int> VenueFilterOf(std::string_view venue) {
    if (venue.empty() || venue[0] < '0' || venue[0] > '9') return std::nullopt;
    int code = venue[0] - '0';
    if (venue.size() > 1 && venue[1] >= '0' && venue[1] <= '9') code = code * 10 + (venue[1] - '0');
    return code;
}

SortDescription DescribeSort(const std::vector<SortLevel>& keys) {
    if (keys.size() == 1) return SortDescription::ByItem(keys[0].item, keys[0].descending);
    SortDescription sort;
    // Levels beyond the given keys are filled with kSortLevelNone, keys beyond the last level are
    // ignored, and an empty list gives a sort with no level set.
    for (std::size_t k = 0; k < sort.levels.size(); ++k)
        sort.levels[k] = k < keys.size() ? keys[k] : SortLevel{kSortLevelNone, true};
    return sort;
}

void PrintUtf8(std::string_view sjis, bool excel) {
    PrintUtf8Text(Utf8FromSjis(sjis), excel);
}

void PrintUtf8Text(std::string_view utf8, bool excel) {
    const std::string text = TerminalSafe(utf8);
    WriteStandardOutput(excel ? ExcelSafeCsv(text) : text);
}

namespace {
constexpr std::size_t kOutputBlock = 64 * 1024;
}

Utf8Output::Utf8Output() {
    // A block goes out once it has reached 64 KiB, so the last piece can carry it past that size.
    // The extra quarter, 16 KiB, takes such a piece without the string having to grow.
    block_.reserve(kOutputBlock + kOutputBlock / 4);
}

Utf8Output::~Utf8Output() {
    Flush();
}

void Utf8Output::Write(std::string_view sjis) {
    AppendUtf8FromSjis(sjis, block_);
    // Tested after the whole piece is appended, so a piece is not split between two blocks.
    if (block_.size() >= kOutputBlock) Flush();
}

void Utf8Output::WriteUtf8(std::string_view utf8) {
    block_ += utf8;
    if (block_.size() >= kOutputBlock) Flush();
}

// `excel` is looked at on each flush, so it must be set before the first block fills; a later
// change would treat the two parts of one output differently.
void Utf8Output::Flush() {
    // Written in whole lines, so each block is whole records.
    const std::string text = TerminalSafe(block_);
    WriteStandardOutput(excel ? ExcelSafeCsv(text) : text);
    block_.clear();
}

bool SayUnread(const ArchiveScan& scan) {
    for (const BilingualText& message : scan.messages) SayBilingual(message);
    if (scan.unreadableFolders)
        SayBilingual(
            {"読めないﾌｫﾙﾀﾞを " + std::to_string(scan.unreadableFolders) + " 個飛ばしました",
             std::to_string(scan.unreadableFolders) + " unreadable folders skipped"});
    return !scan.messages.empty() || scan.unreadableFolders;
}

// Loops and folders too deep are mentioned but do not count in the result, which is SayUnread's
// alone. A caller can therefore tell a walk that failed to read something from one that only left
// folders out.
bool SayPassedOver(const ArchiveScan& scan) {
    const bool unread = SayUnread(scan);
    if (scan.loops)
        SayBilingual(
            {"ﾘﾝｸで元へ戻るﾌｫﾙﾀﾞを " + std::to_string(scan.loops) + " 個飛ばしました",
             std::to_string(scan.loops) + " folders reached again through a link skipped"});
    if (scan.tooDeep)
        SayBilingual({"深すぎるﾌｫﾙﾀﾞを " + std::to_string(scan.tooDeep) + " 個飛ばしました",
                      std::to_string(scan.tooDeep) + " folders below the depth limit skipped"});
    return unread;
}

bool SayRepeatedKeys(const RunnerKeyCheck& keys, const BilingualText& kept) {
    if (!keys.Repeated()) return false;
    std::string first;
    for (const std::string& key : keys.FirstRepeated()) first += (first.empty() ? "" : ", ") + key;
    const std::string count = std::to_string(keys.Repeated());
    // FirstRepeated may hold fewer keys than were counted. With 12 repeats and 5 keys held, the
    // message gives the count 12 and says that the first 5 follow; when all are held, that phrase
    // is left out.
    const bool more = keys.Repeated() > keys.FirstRepeated().size();
    SayBilingual(
        {"ｷｰ (日付, 場コード, レース, 馬番) が前の馬と同じ出走馬が " + count + " 頭あります (" +
             (more ? "初めの " + std::to_string(keys.FirstRepeated().size()) + " 頭: " : "") +
             first + ")。" + kept.japanese,
         count + (keys.Repeated() == 1 ? " runner repeats" : " runners repeat") +
             " the key (date, venue, race, horse number) of a runner before (" +
             (more ? "the first " + std::to_string(keys.FirstRepeated().size()) + ": " : "") +
             first + "); " + kept.english});
    return true;
}

// Returning the status lets a command write `return FailUsage(...)`; Load, which answers with a
// bool, ignores it.
int FailUsage(const BilingualText& message) {
    SayBilingual(message);
    return kUsageError;
}
