/*
 * Checks how a day's data files are named, found, accepted and loaded, starting from the path of
 * its runner file. Pure name rules are tested first, from tables of cases; the later tests put
 * real files, folders, links and zip archives into a temporary folder. The search for a day's
 * other files fills a DataFileSetup, applying its candidate paths turns them into the document's
 * data paths and enabled flags, and loading a day reads what was found. Watching then picks up
 * files that arrive later. Each test builds its own folder and document, so no test relies on
 * another.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ArchiveWriters.h"
#include "CoreTestSupport.h"
#include "data/Sjis.h"
#include "document/NuvraDoc.h"
#include "settings/DataFileNames.h"

namespace fs = std::filesystem;

namespace {

// Lines as the service writes them: runner lines of the extended width, JO 89, TY 78, OZ 955 bytes.
const std::string kRunnerLines = Line("05264111010000000", kExtendedRunnerWidth) +
                                 Line("05264111020000000", kExtendedRunnerWidth);
// Each of these constants is one whole line, so the number of copies written to a file is the
// number of records expected from it: kInfoLine + kInfoLine must give two infos.
const std::string kInfoLine = Line("0526411101", kInfoWidth);
const std::string kLateLine = Line("0526411101", kLateWidth);
const std::string kOddsLine = Line("0526411116", kOddsWidth);
const std::string kProgramLine = Line("05264111201412191025", kProgrammeWidth);

}  // namespace

// The extension runs from the last dot of the file name, so "KYA990101.tar.lzh" splits into
// "KYA990101.tar" and ".lzh". A dot in a folder's name must not count: "/da.ta/KYA990101" has no
// extension. A path that ends in '/' has an empty file name, and so an empty base and extension.
TEST(DataFileNames, SplitsBaseNameAndExtensionOfTheFileNameOnly) {
    struct Case {
        const char* path;
        const char* base;
        const char* extension;
        const char* fileName;
    } cases[] = {
        {"/data/KYA990101.txt", "KYA990101", ".txt", "KYA990101.txt"},
        {"KYA990101.txt", "KYA990101", ".txt", "KYA990101.txt"},
        {"/da.ta/KYA990101", "KYA990101", "", "KYA990101"},
        {"/data/KYA990101.tar.lzh", "KYA990101.tar", ".lzh", "KYA990101.tar.lzh"},
        {"/data/", "", "", ""},
        {"", "", "", ""},
        // Only '/' separates: a backslash is part of the name on this system.
        {"C:\\data\\KYA990101.txt", "C:\\data\\KYA990101", ".txt", "C:\\data\\KYA990101.txt"},
    };
    // In every row the base followed by the extension gives the file name again; a new row should
    // keep that, since building a sibling's name depends on nothing being lost between the two.
    for (const auto& c : cases) {
        EXPECT_EQ(BaseName(c.path), c.base) << c.path;
        EXPECT_EQ(Extension(c.path), c.extension) << c.path;
        EXPECT_EQ(FileName(c.path), c.fileName) << c.path;
    }
}

// The date is cut by position, up to six characters from index 3, whatever letters come before. A
// short name gives what there is ("KYA9901" gives "9901"), and one that ends before index 3 gives
// an empty text instead of an error.
TEST(DataFileNames, DateIsCharactersThreeToEightOfTheBaseName) {
    struct Case {
        const char* path;
        const char* date;
    } cases[] = {
        {"/data/KYA990101.txt", "990101"},
        {"/data/KYB990101b.txt", "990101"},
        {"/data/KYA9901.txt", "9901"},
        {"/data/KYA.txt", ""},
        {"/data/KY", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(DateFromRunnerPath(c.path), c.date) << c.path;
}

// A sibling is the runner's folder, the new prefix, the given date, whatever follows the ninth
// character of the runner's base name, and its extension: "/data/" + "BA" + "990101" + "b" +
// ".txt". The suffix is counted in the runner's name, so a prefix of two letters or three makes no
// difference. An empty runner path or prefix gives an empty path, not a half-built name.
TEST(DataFileNames, SiblingKeepsFolderSuffixAndTheRunnerFilesExtension) {
    struct Case {
        const char* runner;
        const char* prefix;
        const char* date;
        const char* sibling;
    } cases[] = {
        {"/data/KYA990101.txt", "JO", "990101", "/data/JO990101.txt"},
        {"/data/KYA990101.txt", "ZEA", "990101", "/data/ZEA990101.txt"},
        {"/data/KYB990101.txt", "TY", "990101", "/data/TY990101.txt"},
        {"/data/KYA990101b.txt", "BA", "990101", "/data/BA990101b.txt"},
        {"/data/KYA990101.lzh", "OZ", "990101", "/data/OZ990101.lzh"},
        {"KYA990101.txt", "JO", "990101", "JO990101.txt"},
        // Shorter than nine characters: nothing follows the date.
        {"/data/KYA9901.txt", "JO", "9901", "/data/JO9901.txt"},
        {"/data/KYA990101", "BA", "990101", "/data/BA990101"},
        {"", "JO", "990101", ""},
        {"/data/KYA990101.txt", "", "990101", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeriveSiblingPath(c.runner, c.prefix, c.date), c.sibling)
            << c.runner << " " << c.prefix;
}

// The name joins date, venue and race with '_' and leaves out a part that is empty, without a
// stray '_'. The venue's colon is dropped, so "05:東京" becomes "05東京", while the '/' of "A/B"
// becomes '_'. The six digits must form a real date to be used, and when no part is left the name
// falls back to "race.csv".
TEST(DataFileNames, ProposedCsvNameHasTheDayVenueAndRace) {
    struct Case {
        const char* runnerPath;
        const char* venue;  // UTF-8 here, Shift-JIS for the call
        const char* race;
        const char* name;
    } cases[] = {
        {"/data/KYB261219.txt", "05:東京", "11R", "261219_05東京_11R.csv"},
        {"KYA990101.txt", "08:京都", "01R", "990101_08京都_01R.csv"},
        // The date digits come from the name only, whatever the folder is called.
        {"/data/261219/KYBsample.txt", "05:東京", "11R", "05東京_11R.csv"},
        {"/data/KYB261340.txt", "05:東京", "11R", "05東京_11R.csv"},  // no month 13
        {"/data/KYB2612.txt", "05:東京", "11R", "05東京_11R.csv"},
        // Padding goes; what a file name cannot hold becomes '_'.
        {"/data/KYB261219.txt", "05:東京  ", "　11R ", "261219_05東京_11R.csv"},
        {"/data/KYB261219.txt", "05:A/B", "-3R", "261219_05A_B_-3R.csv"},
        {"/data/KYB261219.txt", "", "", "race.csv"},
    };
    // Venue and race go in as Shift-JIS, but the expected name is UTF-8, so the conversion is part
    // of what is compared.
    for (const Case& c : cases)
        EXPECT_EQ(ProposedCsvName(c.runnerPath, ToSjis(std::string_view(c.venue)),
                                  ToSjis(std::string_view(c.race))),
                  c.name)
            << c.runnerPath << " " << c.venue << " " << c.race;
}

// When the search finds no regular file, the text should tell a name that is absent from one held
// by something else. Only the kind of each entry matters here, so the plain files are empty.
TEST(DataFileNames, MissingSiblingTextSaysWhatHasTheName) {
    TempDir folder;
    const std::string runner = folder.File("KYB261219.txt", "");
    folder.File("JO261219.txt", "");
    std::filesystem::create_directory(folder.Path("OZ261219.txt"));
    // Opening a named pipe for reading normally waits for a writer, so a check that opened the
    // entry instead of asking for its status would hang here.
    ASSERT_EQ(::mkfifo(folder.Path("TY261219.txt").c_str(), 0600), 0);
    // A link to /dev/null gives a device without the rights needed to make one. The kind reported
    // is the link's target, which is also why the dangling link on the next line counts as
    // missing.
    std::filesystem::create_symlink("/dev/null", folder.Path("BA261219.txt"));
    std::filesystem::create_symlink(folder.Path("gone"), folder.Path("ZEA261219.txt"));
    struct Case {
        std::string runner;
        const char* prefix;
        std::string text;
    } cases[] = {
        {runner, "OZ", "OZ261219.txt はﾌｫﾙﾀﾞです。ﾃﾞｰﾀﾌｧｲﾙを選択して下さい。"},
        {runner, "TY", "TY261219.txt は名前付きﾊﾟｲﾌﾟです。ﾃﾞｰﾀﾌｧｲﾙを選択して下さい。"},
        {runner, "BA", "BA261219.txt はﾃﾞﾊﾞｲｽです。ﾃﾞｰﾀﾌｧｲﾙを選択して下さい。"},
        {runner, "ZEA", kNoSuchFile},  // a link to nothing: missing
        {runner, "JO", kNoSuchFile},   // a plain file: the search found it
        {folder.Path("KYB261220.txt"), "OZ", kNoSuchFile},
        {folder.Path("KY"), "OZ", kNoSuchFile},  // no date
    };
    for (const Case& c : cases)
        EXPECT_EQ(MissingSiblingText(c.runner, c.prefix), c.text) << c.runner << " " << c.prefix;
}

// The path is taken literally: '*' and '?' are ordinary characters, and a folder does not count as
// a file.
TEST(DataFileNames, FileExistsOnlyForARegularFileNamedExactly) {
    TempDir folder;
    const std::string file = folder.File("KYA990101.txt", "x");
    fs::create_directory(folder.Path("JO990101.txt"));
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(folder.Path("JO990101.txt")));  // a folder
    EXPECT_FALSE(FileExists(folder.Root()));
    EXPECT_FALSE(FileExists(folder.Path("KYA*.txt")));  // a pattern that would match
    EXPECT_FALSE(FileExists(folder.Path("KYA99010?.txt")));
    EXPECT_FALSE(FileExists(folder.Path("TY990101.txt")));
    EXPECT_FALSE(FileExists(""));
    // A std::string can hold a NUL byte, but a C call stops reading there. Passed on as it is,
    // this path would be cut back to the existing KYA990101.txt and wrongly found, so it has to be
    // refused.
    EXPECT_FALSE(FileExists(std::string(file + '\0' + "x")));
}

// Only the first two bytes of the type are compared, and case counts: "ZE" passes for "ZEA" and
// KYZ for "KYA", but "kya" fails. A base name shorter than two bytes is refused. The placeholder
// texts that can stand in a path field are refused by the same comparison, as their first bytes
// match no type.
TEST(DataFileNames, AcceptDataFileComparesTwoBytesOfTheBaseName) {
    struct Case {
        const char* path;
        const char* type;
        bool accepted;
    } cases[] = {
        {"/data/KYA990101.txt", "KYA", true},
        {"/data/KYB990101.txt", "KYA", true},
        {"/data/KYZ990101.txt", "KYA", true},  // typed, never browsed: two characters only
        {"/data/kya990101.txt", "KYA", false},
        {"/data/JO990101.txt", "JO", true},
        {"/data/TY990101.txt", "JO", false},
        {"/data/ZEA990101.txt", "ZEA", true},
        {"/data/ZE", "ZEA", true},
        {"/data/BA990101b.txt", "BA", true},
        {"/KY/x.txt", "KYA", false},  // the folder does not count
        {"/data/K", "KYA", false},
        {"/data/.txt", "KYA", false},
        {"", "KYA", false},
        {"工事中", "ZEA", false},
        {"ﾌｧｲﾙがありません", "OZ", false},
        {"ﾌｧｲﾙを選択してください", "JO", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AcceptDataFile(c.path, c.type), c.accepted) << c.path << " " << c.type;
}

// The rules for browsing are stricter than AcceptDataFile: the whole prefix must match, so
// "ZE990101.txt" is no ZEA file here although its first two letters would be accepted when typed.
TEST(DataFileNames, BrowseNameRules) {
    EXPECT_TRUE(NameHasPrefix("KYB990101.txt", "KY"));
    EXPECT_FALSE(NameHasPrefix("kyb990101.txt", "KY"));
    EXPECT_FALSE(NameHasPrefix("ZE990101.txt", "ZEA"));

    EXPECT_TRUE(NameHasDate("JO990101.txt", "990101"));
    EXPECT_TRUE(NameHasDate("TY990101b.txt", "990101"));
    EXPECT_FALSE(NameHasDate("JO990102.txt", "990101"));
    EXPECT_FALSE(NameHasDate("JO9901.txt", "990101"));
    // No runner file chosen yet: no date matches, not even an empty one.
    EXPECT_FALSE(NameHasDate("JO", ""));
    EXPECT_FALSE(NameHasDate("JO990101.txt", ""));

    // The second argument is the variant in use now. A third letter A gives 1 and B gives 2,
    // whatever it was; another letter, as in KYC, leaves it as it is.
    EXPECT_EQ(VariantFromRunnerName("KYA990101.txt", 2), 1);
    EXPECT_EQ(VariantFromRunnerName("KYB990101.txt", 1), 2);
    EXPECT_EQ(VariantFromRunnerName("KYC990101.txt", 2), 2);
    EXPECT_EQ(VariantFromRunnerName("KYC990101.txt", 1), 1);
}

// The search reports in two ways. The JO and TY paths are returned to the caller, while OZ, ZEA
// and BA are written straight into the setup.
TEST(DataFileNames, SiblingSearchFillsPageOneAndWritesOddsZeaAndProgrammeAtOnce) {
    TempDir folder;
    const std::string runner = folder.File("KYB990101.txt", kRunnerLines);
    const std::string jo = folder.File("JO990101.txt", kInfoLine);
    const std::string oz = folder.File("OZ990101.txt", kOddsLine);
    folder.File("TY990102.txt", kLateLine);  // another day's: not taken
    DataFileSetup setup;
    // Old candidates are planted so that the checks below can show a failed search leaves them in
    // place.
    setup.candidatePaths[PathSlot::Zea] = "old zea";
    setup.candidatePaths[PathSlot::Ba] = "/old/BA990101.txt";

    const auto found = DeriveSiblingPaths(setup, runner, "990101");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->joPath, jo);
    EXPECT_EQ(found->tyPath, kNoSuchFile);
    EXPECT_EQ(setup.dataPaths[PathSlot::Oz], oz);
    EXPECT_EQ(setup.candidatePaths[PathSlot::Oz], oz);
    // For a file not found, the data path gets the kNoSuchFile text while the candidate keeps its
    // old value; for one found, as OZ above, both get the new path.
    EXPECT_EQ(setup.dataPaths[PathSlot::Zea], kNoSuchFile);
    EXPECT_EQ(setup.dataPaths[PathSlot::Ba], kNoSuchFile);
    EXPECT_EQ(setup.candidatePaths[PathSlot::Zea], "old zea");
    EXPECT_EQ(setup.candidatePaths[PathSlot::Ba], "/old/BA990101.txt");
    // The search never touches the runner path nor page 1's candidates.
    EXPECT_EQ(setup.candidatePaths[PathSlot::Jo], "");

    // Without a date no sibling can be named, so the search gives no result and must leave the
    // paths of the earlier search untouched.
    const auto stored = setup.dataPaths;
    EXPECT_FALSE(DeriveSiblingPaths(setup, runner, "").has_value());
    EXPECT_EQ(setup.dataPaths, stored);
}

// Each candidate path is judged by its own type's name rule. An accepted one becomes the data path
// and turns its flag on; a refused one turns the flag off and empties the data path, except for
// the runner file, whose old path stays.
TEST(DataFileNames, ApplyCandidatePathsEnablesAcceptedAndClearsRefused) {
    NewDocFixture f;
    auto& doc = f.doc;
    for (FileType type : {kKya, kJo, kTy, kOz, kZea, kBa})
        doc.Day().dataPaths.ForType(type) = std::string("/old/") + TypePrefix(type) + ".txt";
    doc.Day().dataPaths[PathSlot::Kya] = "/old/KYA990101.txt";
    // Every flag starts as the opposite of what is expected below, so a flag that was never
    // written fails the test.
    doc.Day().fileEnabled = {true, false, true, false, true, false};
    doc.Day().candidatePaths[PathSlot::Kya] = "/d/kya990101.txt";  // lower case: refused, path kept
    doc.Day().candidatePaths[PathSlot::Jo] = "/d/JO990101.txt";
    doc.Day().candidatePaths[PathSlot::Ty] = kNoSuchFile;
    doc.Day().candidatePaths[PathSlot::Zea] = kZeaUnderConstruction;
    doc.Day().candidatePaths[PathSlot::Oz] = "/d/OZ990101.txt";
    doc.Day().candidatePaths[PathSlot::Ba] = "/d/BA990101.txt";

    ApplyCandidatePaths(doc);

    EXPECT_FALSE(doc.Day().fileEnabled[kKya]);
    EXPECT_EQ(doc.Day().dataPaths[PathSlot::Kya], "/old/KYA990101.txt");
    EXPECT_TRUE(doc.Day().fileEnabled[kJo]);
    EXPECT_EQ(doc.Day().dataPaths[PathSlot::Jo], "/d/JO990101.txt");
    EXPECT_FALSE(doc.Day().fileEnabled[kTy]);
    EXPECT_EQ(doc.Day().dataPaths[PathSlot::Ty], "");
    // Paths and flags have different orders: OZ is path 4 but flag 3, ZEA path 3 but flag 4.
    EXPECT_TRUE(doc.Day().fileEnabled[kOz]);
    EXPECT_EQ(doc.Day().dataPaths[PathSlot::Oz], "/d/OZ990101.txt");
    EXPECT_FALSE(doc.Day().fileEnabled[kZea]);
    EXPECT_EQ(doc.Day().dataPaths[PathSlot::Zea], "");
    EXPECT_TRUE(doc.Day().fileEnabled[kBa]);
    EXPECT_EQ(doc.Day().dataPaths[PathSlot::Ba], "/d/BA990101.txt");

    // Applying again with a good runner name turns the flag back on, so an earlier refusal does
    // not stick.
    doc.Day().candidatePaths[PathSlot::Kya] =
        "/d/KYZ990101.txt";  // typed: only two characters count
    ApplyCandidatePaths(doc);
    EXPECT_TRUE(doc.Day().fileEnabled[kKya]);
    EXPECT_EQ(doc.Day().dataPaths[PathSlot::Kya], "/d/KYZ990101.txt");
}

TEST(DataFileNames, LoadDayFromRunnerFileReadsTheFilesFoundBesideIt) {
    TempDir folder;
    const std::string runner = folder.File("KYB261219.txt", kRunnerLines);
    // Two lines here against one in the OZ and BA files, so that the record counts below cannot be
    // mixed up.
    const std::string jo = folder.File("JO261219.txt", kInfoLine + kInfoLine);
    const std::string oz = folder.File("OZ261219.txt", kOddsLine);
    const std::string ba = folder.File("BA261219.txt", kProgramLine);
    folder.File("ZEA261219.txt", "unused\r\n");
    NewDocFixture f;
    auto& doc = f.doc;
    // A missing sibling is no error: its flag goes off, but its data path and the records already
    // held stay as they were, and no message is shown.
    const std::string oldTy = doc.Day().dataPaths[PathSlot::Ty];
    doc.Day().lateInfos.emplace_back();  // an earlier day's: the missing TY file leaves it

    EXPECT_TRUE(LoadDayFromRunnerFile(doc, runner));

    EXPECT_EQ(doc.Day().kyaVariant, 2);
    EXPECT_TRUE(doc.Day().runnerDataLoaded);
    EXPECT_EQ(doc.Day().runners.size(), 2u);
    EXPECT_EQ(doc.Day().infos.size(), 2u);
    EXPECT_EQ(doc.Day().baseOdds.size(), 1u);
    EXPECT_EQ(doc.Day().programs.size(), 1u);
    EXPECT_EQ(doc.Day().lateInfos.size(), 1u);
    // In flag order: KYA, JO, TY, OZ, ZEA, BA. TY is off because its file is missing, ZEA although
    // its file is there, since loading a day this way does not take it.
    const std::array<bool, 6> enabled = {true, true, false, true, false, true};
    EXPECT_EQ(doc.Day().fileEnabled, enabled);
    EXPECT_EQ(doc.Day().dataPaths[PathSlot::Kya], runner);
    EXPECT_EQ(doc.Day().dataPaths[PathSlot::Jo], jo);
    EXPECT_EQ(doc.Day().dataPaths[PathSlot::Ty], oldTy);
    EXPECT_EQ(doc.Day().dataPaths[PathSlot::Oz], oz);
    EXPECT_EQ(doc.Day().dataPaths[PathSlot::Ba], ba);
    EXPECT_TRUE(f.notifier.messages.empty());
}

// A day in an archive: the runner file named inside it finds its day's files beside it in the
// archive, as the settings sheet's search and a day opened from its runner file do.
TEST(DataFileNames, TheDaysFilesAreFoundInTheArchiveOfTheRunnerFile) {
    TempDir folder;
    folder.File("JO261219.txt", kInfoLine);  // beside the archive: not the archive's day
    // The archive's JO file has two lines and the one beside the archive has one, so the infos
    // counted after loading tell which was read. Packed and stored entries are mixed to cover both
    // ways of reading.
    const std::string zip = folder.File(
        "JRD261219.zip",
        ZipArchive({{.name = "data/KYB261219.txt", .data = kRunnerLines, .deflated = true},
                    {.name = "data/JO261219.txt", .data = kInfoLine + kInfoLine},
                    {.name = "data/OZ261219.txt", .data = kOddsLine, .deflated = true},
                    {.name = "BA261219.txt", .data = kProgramLine}}));
    // A file in an archive is named by the archive's path, a '/' and the entry's name, as if the
    // archive were a folder. That lets the sibling rules work on it unchanged.
    const std::string runner = zip + "/data/KYB261219.txt";
    // A chosen archive is replaced by the runner file inside it, and any other path comes back as
    // it is. Only an archive that holds no runner file gives no answer.
    EXPECT_EQ(RunnerFileOfChoice(zip), runner);
    EXPECT_EQ(RunnerFileOfChoice(runner), runner);
    const std::string plain = folder.Path("KYA261219.txt");
    EXPECT_EQ(RunnerFileOfChoice(plain), plain);  // not there: left to the reading to say
    const std::string empty = folder.File("empty.zip", ZipArchive({{"JO261219.txt", kInfoLine}}));
    EXPECT_EQ(RunnerFileOfChoice(empty), std::nullopt);

    DataFileSetup setup;
    const auto found = DeriveSiblingPaths(setup, runner, "261219");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->joPath, zip + "/data/JO261219.txt");
    EXPECT_EQ(found->tyPath, kNoSuchFile);
    EXPECT_EQ(setup.dataPaths[PathSlot::Oz], zip + "/data/OZ261219.txt");
    EXPECT_EQ(setup.dataPaths[PathSlot::Ba], kNoSuchFile);  // in another folder of the archive
    EXPECT_EQ(MissingSiblingText(runner, "TY"), kNoSuchFile);

    NewDocFixture f;
    EXPECT_TRUE(LoadDayFromRunnerFile(f.doc, runner));
    EXPECT_EQ(f.doc.Day().kyaVariant, 2);
    EXPECT_EQ(f.doc.Day().runners.size(), 2u);
    EXPECT_EQ(f.doc.Day().infos.size(), 2u);
    EXPECT_EQ(f.doc.Day().baseOdds.size(), 1u);
    // BA is off although the archive holds one, because it lies outside the runner file's "data"
    // folder.
    const std::array<bool, 6> enabled = {true, true, false, true, false, false};
    EXPECT_EQ(f.doc.Day().fileEnabled, enabled);
    EXPECT_EQ(f.doc.Day().dataPaths[PathSlot::Jo], zip + "/data/JO261219.txt");
    EXPECT_EQ(f.doc.RaceDate(), "2026-12-19");
    EXPECT_TRUE(f.notifier.messages.empty());
}

TEST(DataFileNames, LoadDayFromRunnerFileVariantAndMissingRunner) {
    TempDir folder;
    const std::string runner = folder.File("KYA261219.txt", kRunnerLines);
    NewDocFixture f;
    // The variant starts at the other value, so the 1 below must come from the A in the file's
    // name.
    f.doc.Day().kyaVariant = 2;
    EXPECT_TRUE(LoadDayFromRunnerFile(f.doc, runner));
    EXPECT_EQ(f.doc.Day().kyaVariant, 1);
    const std::array<bool, 6> onlyRunner = {true, false, false, false, false, false};
    EXPECT_EQ(f.doc.Day().fileEnabled, onlyRunner);

    // A fresh document, so that the failed load is not hidden by the runners already loaded into
    // the first one.
    NewDocFixture g;
    EXPECT_FALSE(LoadDayFromRunnerFile(g.doc, folder.Path("KYA261220.txt")));
    EXPECT_FALSE(g.doc.Day().runnerDataLoaded);
    EXPECT_EQ(g.notifier.messages.size(), 1u);  // the file-error message of the reader
}

// Both answers copy the kept setup into the document, since the pages may have written to it
// already. Only OK goes on to apply the candidate paths, which is where flags and data paths
// change.
TEST(DataFileNames, ApplyDataFileAnswerKeepsTheSetupOnCancelAndAppliesItOnOk) {
    for (bool accepted : {false, true}) {
        NewDocFixture f;
        f.doc.Day().dataPaths[PathSlot::Jo] = "/old/JO990101.txt";
        // With all flags off, JO's flag afterwards equals the answer itself: on after OK, off
        // after Cancel.
        f.doc.Day().fileEnabled = {};
        DataFileAnswer answer{accepted, DataFileSetupOf(f.doc)};
        answer.kept.kyaVariant = 2;
        answer.kept.dataPaths[PathSlot::Oz] = "/d/OZ990101.txt";  // written at once by a page
        answer.kept.candidatePaths[PathSlot::Oz] = "";
        answer.kept.candidatePaths[PathSlot::Jo] = "/d/JO990101.txt";

        EXPECT_EQ(ApplyDataFileAnswer(f.doc, answer), accepted);

        EXPECT_EQ(f.doc.Day().kyaVariant, 2) << accepted;
        EXPECT_EQ(f.doc.Day().candidatePaths, answer.kept.candidatePaths) << accepted;
        EXPECT_EQ(f.doc.Day().fileEnabled[kJo], accepted);
        EXPECT_EQ(f.doc.Day().dataPaths[PathSlot::Jo],
                  accepted ? "/d/JO990101.txt" : "/old/JO990101.txt");
        // On OK the empty candidate clears what was written at once; Cancel keeps it.
        EXPECT_EQ(f.doc.Day().dataPaths[PathSlot::Oz], accepted ? "" : "/d/OZ990101.txt");
    }
}

// The watch list holds the files in use and, marked as awaited, the names a missing sibling would
// have. A file that is there but turned off is in neither group.
TEST(DataFileNames, TheDayWatchesItsFilesAndAwaitsTheMissingOnes) {
    TempDir folder;
    const std::string runner = folder.File("KYA261219.txt", kRunnerLines);
    const std::string jo = folder.File("JO261219.txt", kInfoLine);
    const std::string ba = folder.File("BA261219.txt", kProgramLine);
    NewDocFixture f;
    ASSERT_TRUE(LoadDayFromRunnerFile(f.doc, runner));
    // BA is there but turned off: it is not the day's to take back.
    f.doc.Day().fileEnabled[kBa] = false;
    const std::vector<WatchedFile> files = DayFilesToWatch(f.doc.Day());
    struct Expected {
        FileType type;
        std::string path;
        bool awaited;
    } expected[] = {{kKya, runner, false},
                    {kJo, jo, false},
                    {kTy, folder.Path("TY261219.txt"), true},
                    {kOz, folder.Path("OZ261219.txt"), true}};
    // Must stop the test on a mismatch, because the loop indexes expected[] by the size of the
    // returned list.
    ASSERT_EQ(files.size(), std::size(expected));
    for (std::size_t k = 0; k < files.size(); ++k) {
        EXPECT_EQ(files[k].type, expected[k].type) << k;
        EXPECT_EQ(files[k].path, expected[k].path) << k;
        EXPECT_EQ(files[k].awaited, expected[k].awaited) << k;
    }

    // The TY file is not there yet, then it is a folder, then a file: only then it is taken.
    const WatchedFile& ty = files[2];
    // This entry comes from the list made before the file arrived, so it stays marked as awaited
    // throughout. The refusal once TY is in use must therefore come from the document's present
    // state, not from the entry.
    EXPECT_FALSE(TakeArrivedFile(f.doc, ty));
    fs::create_directory(ty.path);
    EXPECT_FALSE(TakeArrivedFile(f.doc, ty));
    fs::remove(ty.path);
    folder.File("TY261219.txt", kLateLine);
    // Taking the file sets its flag, data path and candidate path together, so a later apply of
    // the candidates keeps it.
    EXPECT_TRUE(TakeArrivedFile(f.doc, ty));
    EXPECT_TRUE(f.doc.Day().fileEnabled[kTy]);
    EXPECT_EQ(f.doc.Day().dataPaths[PathSlot::Ty], ty.path);
    EXPECT_EQ(f.doc.Day().candidatePaths[PathSlot::Ty], ty.path);
    EXPECT_FALSE(TakeArrivedFile(f.doc, ty));                // in use now
    EXPECT_FALSE(TakeArrivedFile(f.doc, {kBa, ba, false}));  // not awaited: turned off
    EXPECT_FALSE(f.doc.Day().fileEnabled[kBa]);

    // A runner file without a date awaits nothing; no runner file in use watches nothing.
    f.doc.Day().dataPaths[PathSlot::Kya] = folder.File("KYA.txt", kRunnerLines);
    // OZ was awaited before and is still missing, but "KYA.txt" has no date to build its name
    // from, so only the three files in use remain.
    EXPECT_EQ(DayFilesToWatch(f.doc.Day()).size(), 3u);  // KYA, JO, TY
    // JO and TY are still enabled here; the runner file's flag alone decides whether the day is
    // watched at all.
    f.doc.Day().fileEnabled[kKya] = false;
    EXPECT_TRUE(DayFilesToWatch(f.doc.Day()).empty());
}
