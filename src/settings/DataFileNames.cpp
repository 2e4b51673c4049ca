/*
 * Links a runner file to the day's other data files by deriving their paths from its path, its
 * date and a type prefix. The same derivation serves the settings sheet's search, the direct
 * opening of a day and the watch for files that arrive later. The state lives in the document's
 * day: stored and candidate paths by slot, and an enabled flag by type. The sheet works on a copy
 * of the paths, and its candidates turn into flags only in ApplyCandidatePaths. Watching takes two
 * steps: DayFilesToWatch names the awaited files, and TakeArrivedFile checks one again before
 * enabling it.
 */
#include "settings/DataFileNames.h"

#include <sys/stat.h>

#include <cerrno>

#include "data/DataArchive.h"
#include "data/FileError.h"
#include "data/FileTypes.h"
#include "data/Marks.h"
#include "data/RaceDay.h"
#include "data/Sjis.h"
#include "document/NuvraDoc.h"

const char* const kChooseFileKudasai = "ﾌｧｲﾙを選択してください";
const char* const kChooseFileKudasai2 = "ﾌｧｲﾙを選択して下さい";
const char* const kZeaUnderConstruction = "工事中";
const char* const kZeaUnavailable = "使用できません";
// Besides being shown, this text is stored in a path's place for a sibling that was not found, and
// CDataFilePage::SetSearchedPath compares paths with it.
const char* const kNoSuchFile = "ﾌｧｲﾙがありません";
const char* const kNoRunnerFileInArchive = "圧縮ﾌｧｲﾙの中に競争馬ﾃﾞｰﾀﾌｧｲﾙがありません。";

namespace {

// The sibling types in the order the search looks for them.
constexpr FileType kSiblingTypes[] = {kJo, kTy, kOz, kZea, kBa};

// A name part from a record's text: the padding around it dropped (ASCII and ideographic
// spaces), the characters a file name cannot hold made '_'.
std::string NamePart(std::string_view sjis, bool dropColon) {
    const std::string utf8 = Utf8FromSjis(sjis);
    // The view points into utf8, which therefore has to live until the end of the function.
    std::string_view text = utf8;
    // Repeats until a whole round removes nothing, because the two kinds of space can alternate: a
    // space, an ideographic space and a space before 東京 take two rounds, and the third ends the
    // loop.
    for (bool trimmed = false; !trimmed;) {
        trimmed = true;
        for (std::string_view pad : {std::string_view(" "), std::string_view("\u3000")}) {
            if (text.starts_with(pad)) {
                text.remove_prefix(pad.size());
                trimmed = false;
            }
            if (text.ends_with(pad)) {
                text.remove_suffix(pad.size());
                trimmed = false;
            }
        }
    }
    std::string part;
    for (char c : text) {
        if (dropColon && c == ':') continue;
        // Testing single bytes is enough, since UTF-8 writes characters outside ASCII with bytes
        // from 0x80 up. Without the cast those bytes would be negative where char is signed and
        // would all turn into '_'.
        part += c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '_' : c;
    }
    return part;
}

}  // namespace

// An archive name that FileExists does not confirm comes back unchanged, so an empty result means
// that the archive was searched and no runner file came out of it.
std::optional<std::string> RunnerFileOfChoice(const std::string& path) {
    if (!IsArchiveName(path) || !FileExists(path)) return path;
    return RunnerFileInArchive(path);
}

std::string ProposedCsvName(std::string_view runnerPath, std::string_view venueSjis,
                            std::string_view raceSjis) {
    const std::string venue = NamePart(venueSjis, true);
    const std::string race = NamePart(raceSjis, false);
    if (venue.empty() && race.empty()) return "race.csv";
    std::string name;
    // "2026-12-19" -> "261219", as the data files' names write the day.
    const std::string date = RaceDateOfRunnerFile(runnerPath);
    // The offsets skip the century and the hyphens; a date of any other length adds no prefix.
    if (date.size() == 10) name = date.substr(2, 2) + date.substr(5, 2) + date.substr(8, 2) + "_";
    name += venue;
    // The separator stands only between two filled parts: a venue without a race gives "05東京.csv".
    if (!venue.empty() && !race.empty()) name += "_";
    return name + race + ".csv";
}

DataFileSetup DataFileSetupOf(const CNuvraDoc& doc) {
    return {doc.Day().dataPaths, doc.Day().candidatePaths, doc.Day().kyaVariant};
}

// The kept setup is stored on Cancel too. It has to be in the document before ApplyCandidatePaths
// runs, which reads the candidates from there.
bool ApplyDataFileAnswer(CNuvraDoc& doc, const DataFileAnswer& answer) {
    doc.Day().dataPaths = answer.kept.dataPaths;
    doc.Day().candidatePaths = answer.kept.candidatePaths;
    doc.Day().kyaVariant = answer.kept.kyaVariant;
    if (answer.accepted) ApplyCandidatePaths(doc);
    return answer.accepted;
}

// JO and TY results go only into the returned value and leave the setup as it is; the caller has
// to show or store them.
std::optional<SiblingSearch> DeriveSiblingPaths(DataFileSetup& setup, std::string_view kyaPath,
                                                std::string_view runnerFileDate) {
    if (runnerFileDate.empty()) return std::nullopt;
    SiblingSearch found;
    for (FileType type : kSiblingTypes) {
        const std::string p = DeriveSiblingPath(kyaPath, TypePrefix(type), runnerFileDate);
        const bool exists = FileExists(p);
        const PathSlot slot = PathSlotOf(type);
        switch (type) {
            case kJo:
                found.joPath = exists ? p : kNoSuchFile;
                break;
            case kTy:
                found.tyPath = exists ? p : kNoSuchFile;
                break;
            default:
                if (exists) {
                    setup.candidatePaths[slot] = p;
                    setup.dataPaths[slot] = p;
                } else {
                    setup.dataPaths[slot] = kNoSuchFile;
                }
                break;
        }
    }
    return found;
}

std::string MissingSiblingText(std::string_view runnerPath, std::string_view prefix) {
    const std::string date = DateFromRunnerPath(runnerPath);
    const std::string path =
        date.empty() ? std::string() : DeriveSiblingPath(runnerPath, prefix, date);
    struct stat info {};
    // A regular file here, perhaps one that came after the search, has no odd kind to report and
    // gets the plain text too. stat follows links, so a link to a folder is reported as a folder.
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return kNoSuchFile;
    return Utf8FromSjis(FileErrorMessage(CauseFromFileType(info.st_mode), FileName(path)));
}

// Each type is judged by itself: a refused runner file does not keep the siblings from being
// enabled. Flags are indexed by type but paths by slot, hence PathSlotOf. The candidates
// themselves stay unchanged.
void ApplyCandidatePaths(CNuvraDoc& doc) {
    for (FileType type : {kKya, kJo, kTy, kOz, kZea, kBa}) {
        const PathSlot slot = PathSlotOf(type);
        if (AcceptDataFile(doc.Day().candidatePaths[slot], TypePrefix(type))) {
            doc.Day().fileEnabled[type] = true;
            doc.Day().dataPaths[slot] = doc.Day().candidatePaths[slot];
        } else {
            doc.Day().fileEnabled[type] = false;
            // The runner path is kept so that the sheet offers it again.
            if (type != kKya) doc.Day().dataPaths[slot].clear();
        }
    }
}

bool LoadDayFromRunnerFile(CNuvraDoc& doc, const std::string& runnerPath) {
    // "KYB261219.txt" gives variant 2; any other beginning gives 1.
    doc.Day().kyaVariant = FileName(runnerPath).starts_with("KYB") ? 2 : 1;
    doc.Day().dataPaths[PathSlot::Kya] = runnerPath;
    doc.Day().candidatePaths[PathSlot::Kya] = runnerPath;
    doc.Day().fileEnabled[kKya] = true;
    doc.Day().fileEnabled[kZea] = false;
    const std::string date = DateFromRunnerPath(runnerPath);
    for (FileType type : {kJo, kTy, kOz, kBa}) {
        const std::string p =
            date.empty() ? std::string() : DeriveSiblingPath(runnerPath, TypePrefix(type), date);
        const bool exists = FileExists(p);
        // Set for missing files too, which clears the flag of a day opened before. The old paths
        // of a missing type stay, so the flag, not a filled path, tells whether a type is in use.
        doc.Day().fileEnabled[type] = exists;
        if (exists) {
            doc.Day().dataPaths.ForType(type) = p;
            doc.Day().candidatePaths.ForType(type) = p;
        }
    }
    return doc.LoadAll();
}

std::vector<WatchedFile> DayFilesToWatch(const RaceDay& day) {
    std::vector<WatchedFile> files;
    if (!day.fileEnabled[kKya]) return files;
    const std::string& runnerPath = day.dataPaths.ForType(kKya);
    const std::string date = DateFromRunnerPath(runnerPath);
    for (FileType type : {kKya, kJo, kTy, kOz, kBa}) {
        if (day.fileEnabled[type]) {
            files.push_back({type, day.dataPaths.ForType(type), false});
            continue;
        }
        // A file there but not in use was refused or turned off: it stays so.
        const std::string sibling =
            date.empty() ? std::string() : DeriveSiblingPath(runnerPath, TypePrefix(type), date);
        struct stat info {};
        // lstat sees a link whose target is missing as present, and only ENOENT counts as not
        // there yet. For a sibling inside an archive file, as in "day.zip/OZ261219.txt", the error
        // is ENOTDIR, so it is not awaited. errno has to be read straight after the call.
        if (!sibling.empty() && ::lstat(sibling.c_str(), &info) != 0 && errno == ENOENT)
            files.push_back({type, sibling, true});
    }
    return files;
}

bool TakeArrivedFile(CNuvraDoc& doc, const WatchedFile& file) {
    // The flag is tested again because the type may have been enabled since the watch list was
    // made.
    if (!file.awaited || file.type == kKya || file.type == kZea || doc.Day().fileEnabled[file.type])
        return false;
    // Both tests come before the first write, so a refusal leaves the day untouched. On success
    // only the flag and the paths change; reading the data is left to the caller.
    if (!FileExists(file.path) || !AcceptDataFile(file.path, TypePrefix(file.type))) return false;
    doc.Day().fileEnabled[file.type] = true;
    doc.Day().dataPaths.ForType(file.type) = file.path;
    doc.Day().candidatePaths.ForType(file.type) = file.path;
    return true;
}
