#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/FileNames.h"
#include "data/FileTypes.h"

class CNuvraDoc;
struct RaceDay;

// The settings pages' rules for the data files (the name rules themselves: data/FileNames).

// Texts the settings pages show in place of a path (UTF-8).
extern const char* const kChooseFileKudasai;   // "ﾌｧｲﾙを選択してください" (page 1)
extern const char* const kChooseFileKudasai2;  // "ﾌｧｲﾙを選択して下さい" (page 2)
extern const char* const kZeaUnderConstruction;  // "工事中"
extern const char* const kZeaUnavailable;        // "使用できません"
extern const char* const kNoSuchFile;            // "ﾌｧｲﾙがありません"
// "圧縮ﾌｧｲﾙの中に競争馬ﾃﾞｰﾀﾌｧｲﾙがありません。"
extern const char* const kNoRunnerFileInArchive;

// The runner file a path chosen or named for it stands for: the path itself, or for an archive
// (.zip, .lzh) its runner member of the earliest date ("day.zip/KYB261219.txt"), so that the
// day's other files are searched for in the archive; none for an archive without one.
std::optional<std::string> RunnerFileOfChoice(const std::string& path);

// The name the CSV save proposes for a race: the runner file's date digits, the venue text
// without its colon and the race label, "261219_05東京_11R.csv"; without the date when the
// runner file's name holds none ("05東京_11R.csv"), "race.csv" without a race. venue and race
// are Shift-JIS, as the document holds them; the name is UTF-8, '/' and control characters
// made '_'.
std::string ProposedCsvName(std::string_view runnerPath, std::string_view venueSjis,
                            std::string_view raceSjis);

// What a settings row shows where the search beside runnerPath stored kNoSuchFile for the
// prefix's file: when a folder, a FIFO or a device has the file's name, what it is, as the
// reading says it ("OZ261219.txt はﾌｫﾙﾀﾞです。ﾃﾞｰﾀﾌｧｲﾙを選択して下さい。"); else kNoSuchFile.
// UTF-8. The stored text stays kNoSuchFile either way.
std::string MissingSiblingText(std::string_view runnerPath, std::string_view prefix);

// What the search beside a chosen runner file finds for page 1: the JO and TY paths, or
// kNoSuchFile for each one that is not there.
struct SiblingSearch {
    std::string joPath;
    std::string tyPath;
};

// What the settings sheet works on, taken from the document and given back to it: the stored
// paths, the candidate paths and the runner-file variant.
struct DataFileSetup {
    DataPathList dataPaths;
    DataPathList candidatePaths;
    std::int16_t kyaVariant = 1;
    friend bool operator==(const DataFileSetup&, const DataFileSetup&) = default;
};

DataFileSetup DataFileSetupOf(const CNuvraDoc& doc);

// The settings sheet's answer. Some of its steps take effect at once, whatever the sheet's end,
// so a cancelled sheet answers too: with the setup to keep.
struct DataFileAnswer {
    bool accepted = false;  // OK; otherwise Cancel
    DataFileSetup kept;
};

// Gives the document the answer's setup; on OK the candidates then become stored paths and
// enabled flags (ApplyCandidatePaths). True on OK.
bool ApplyDataFileAnswer(CNuvraDoc& doc, const DataFileAnswer& answer);

// The search beside the runner file. It writes at once into the setup: for OZ, ZEA and BA a
// found file becomes both the stored and the candidate path; a missing one puts kNoSuchFile into
// the stored path and leaves the candidate. Nothing is searched (nullopt) when the date is empty.
std::optional<SiblingSearch> DeriveSiblingPaths(DataFileSetup& setup, std::string_view kyaPath,
                                                std::string_view runnerFileDate);

// On OK of the settings sheet: each candidate path in the order KYA, JO, TY, OZ, ZEA, BA is
// tested; an accepted one is enabled and stored, a refused one disabled and its stored path
// emptied (a refused runner path stays stored).
void ApplyCandidatePaths(CNuvraDoc& doc);

// Opens a day from its runner file as the settings page's search would find it: variant 2 when
// the name begins with "KYB", the day's JO, TY, OZ and BA files beside it, each enabled when
// found; ZEA is not used. Then LoadAll. Returns LoadAll's result (the runner file was read).
bool LoadDayFromRunnerFile(CNuvraDoc& doc, const std::string& runnerPath);

// A file of the open day that the window watches for changes.
struct WatchedFile {
    FileType type;
    std::string path;
    bool awaited = false;  // not in use: taken into the day when it comes
};

// The files of a day read from its runner file that are watched: the runner file and each
// other file in use (ZEA is not), and, beside a runner file whose name has a date, the JO, TY,
// OZ and BA files of that date that are not in use because they are not there yet (the
// service posts them on the morning of the race day). Nothing without a runner file in use.
std::vector<WatchedFile> DayFilesToWatch(const RaceDay& day);

// Takes an awaited file that has come into the day as the search beside the runner file would
// have found it: the type enabled, its path stored. False, changing nothing, for a file not
// awaited, one that is not a plain file (yet) or does not pass the settings sheet's name test,
// and a type in use.
bool TakeArrivedFile(CNuvraDoc& doc, const WatchedFile& file);
