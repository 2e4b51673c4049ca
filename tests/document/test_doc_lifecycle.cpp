/*
 * Follows a document from construction to destruction: its starting state, the settings it takes
 * from and gives back to a store, the loading of data files and the lookup of a race programme.
 * Most tests build a DocFixture, which brings the document together with its store and notifier,
 * then change Day() or call a load method and check the records, flags and messages left behind.
 * Day() is the shared state in the middle: the paths and flags set there steer LoadAll, and the
 * parsed records end up there too.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"

namespace {

// The paths keep their own order (KYA, JO, TY, ZEA, OZ, BA): a file-type number must not
// index them, nor a path slot the flags, which keep the type order.
template <typename Index>
concept IndexesPaths = requires(DataPathList paths, Index i) {
    paths[i];
};
template <typename Index>
concept IndexesFlags = requires(decltype(RaceDay::fileEnabled) flags, Index i) {
    flags[i];
};
// Checked while compiling: a wrong index type stops the build instead of reading a neighbouring
// slot at run time.
static_assert(IndexesPaths<PathSlot>);
static_assert(!IndexesPaths<FileType>);
// FileType values convert to int without a cast, so refusing int as well closes the way by which a
// type number could reach a path.
static_assert(!IndexesPaths<int>);
static_assert(IndexesFlags<FileType>);
static_assert(!IndexesFlags<PathSlot>);

TEST(CNuvraDoc, PathOfEachFileType) {
    const struct {
        FileType type;
        PathSlot slot;
    } cases[] = {{kKya, PathSlot::Kya}, {kJo, PathSlot::Jo},   {kTy, PathSlot::Ty},
                 {kOz, PathSlot::Oz},   {kZea, PathSlot::Zea}, {kBa, PathSlot::Ba}};
    DataPathList paths;
    // Addresses are compared, not texts: slots of a new list can hold equal strings, and a wrong
    // mapping would then pass unnoticed.
    for (const auto& c : cases) EXPECT_EQ(&paths.ForType(c.type), &paths[c.slot]) << c.type;
}

TEST(CNuvraDoc, ConstructionState) {
    DocFixture f;
    EXPECT_EQ(RowsOf(f.doc).size(), 18u);
    EXPECT_EQ(f.doc.GetCurrentRaceCode(), 0);
    EXPECT_EQ(f.doc.GetCurrentVenueCode(), 0);
    EXPECT_EQ(f.doc.GetExtent(), std::make_pair(3000, 1200));
    for (auto s : SortItemsOf(f.doc)) EXPECT_EQ(s, kNoSortItem);
    // With no row to read from, the two getters give the largest 32-bit and 16-bit values instead
    // of 0, so a caller can tell "no rows" from "nothing selected".
    RowsOf(f.doc).clear();
    EXPECT_EQ(f.doc.GetCurrentRaceCode(), 2147483647);
    EXPECT_EQ(f.doc.GetCurrentVenueCode(), 32767);
}

TEST(CNuvraDoc, FirstStartUsesTheDefaults) {
    DocFixture f;
    ASSERT_TRUE(f.doc.OnNewDocument());
    EXPECT_EQ(f.doc.Day().kyaVariant, 1);
    EXPECT_EQ(f.doc.Day().dataPaths[PathSlot::Kya], "ﾌｧｲﾙを指定してください");
    EXPECT_EQ(f.doc.Day().dataPaths[PathSlot::Jo], "ﾌｧｲﾙを指定してください");
    EXPECT_EQ(f.doc.Day().dataPaths[PathSlot::Ty], "ﾌｧｲﾙを指定してください");
    // The placeholder differs in spelling between slots (下さい here, ください above), so the texts are
    // compared slot by slot and cannot be folded into one constant.
    EXPECT_EQ(f.doc.Day().dataPaths[PathSlot::Oz], "ﾌｧｲﾙを指定して下さい");
    EXPECT_EQ(f.doc.Day().dataPaths[PathSlot::Zea], "工事中");
    EXPECT_EQ(f.doc.Day().dataPaths[PathSlot::Ba], "ﾌｧｲﾙを指定して下さい");
    for (bool e : f.doc.Day().fileEnabled) EXPECT_FALSE(e);
    EXPECT_FALSE(f.doc.Day().runnerDataLoaded);
    EXPECT_EQ(f.doc.GetTitle(), "");
}

TEST(CNuvraDoc, SettingsRoundTripAtDestruction) {
    MemorySettingsStore store;
    RecordingNotifier notifier;
    {
        // The inner block ends this document's life before the checks, because its destructor is
        // what writes the settings. The store is declared outside so that it outlives both
        // documents.
        CNuvraDoc doc(store, notifier);
        doc.OnNewDocument();
        doc.Day().kyaVariant = 2;
        doc.Day().dataPaths[PathSlot::Kya] = "/data/KYB261219.txt";
        doc.Day().dataPaths[PathSlot::Oz] = "";
    }
    EXPECT_EQ(store.GetInt("PATH", "KYA", 0), 2);
    EXPECT_EQ(store.GetText("PATH", "KYA_PATH", ""), "/data/KYB261219.txt");
    // GetText with an empty fallback could not tell a stored empty path from an absent key, hence
    // Has.
    EXPECT_TRUE(store.Has("PATH", "OZ_PATH"));
    CNuvraDoc doc(store, notifier);
    doc.OnNewDocument();
    EXPECT_EQ(doc.Day().kyaVariant, 2);
    EXPECT_EQ(doc.Day().dataPaths[PathSlot::Kya], "/data/KYB261219.txt");
    EXPECT_EQ(doc.Day().dataPaths[PathSlot::Oz], "");  // stored empty, not the default
}

TEST(CNuvraDoc, VariantIsSixteenBits) {
    // The stored int is cut to a signed 16-bit value: 65538 - 65536 gives 2, and 32768 - 65536
    // gives -32768.
    struct Case {
        int stored;
        int read;
    } cases[] = {{65538, 2}, {-1, -1}, {32768, -32768}, {2, 2}};
    for (const auto& c : cases) {
        DocFixture f;
        f.store.SetInt("PATH", "KYA", c.stored);
        // The store is filled after the fixture has built its document, so the settings have to be
        // loaded explicitly here.
        f.doc.LoadSettings();
        EXPECT_EQ(f.doc.Day().kyaVariant, c.read) << c.stored;
    }
}

TEST(CNuvraDoc, LoadAllReadsEnabledTypesInOrder) {
    TempDir dir;
    DocFixture f;
    f.doc.OnNewDocument();
    // Leaves one info record from an earlier load, so that the later check can show LoadAll does
    // not clear a type that is switched off.
    f.doc.ReadDataFile(dir.File("old.txt", std::string(89, '1')), kJo);
    ASSERT_EQ(f.doc.Day().infos.size(), 1u);
    f.doc.Day().dataPaths[PathSlot::Kya] = dir.File("KYA.txt", "05265311\n");
    f.doc.Day().dataPaths[PathSlot::Jo] = dir.Path("JO-missing.txt");
    f.doc.Day().dataPaths[PathSlot::Ty] = dir.Path("TY-missing.txt");
    f.doc.Day().dataPaths[PathSlot::Oz] = dir.Path("OZ-missing.txt");
    f.doc.Day().dataPaths[PathSlot::Ba] = dir.Path("BA-missing.txt");
    // Flags 0, 2 and 5 switch on KYA, TY and BA. The JO and OZ paths point to missing files too,
    // but with their flags off they give no message.
    f.doc.Day().fileEnabled = {true, false, true, false, false, true};
    // True although two of the three enabled files could not be opened; below, the result is false
    // when the single enabled file fails.
    EXPECT_TRUE(f.doc.LoadAll());
    EXPECT_TRUE(f.doc.Day().runnerDataLoaded);
    EXPECT_EQ(f.doc.Day().runners.size(), 1u);
    EXPECT_EQ(f.doc.Day().infos.size(), 1u);    // not enabled: kept
    ASSERT_EQ(f.notifier.messages.size(), 2u);  // TY then BA, each failing on its own
    EXPECT_NE(f.notifier.messages[0].find("TY-missing"), std::string::npos);
    EXPECT_NE(f.notifier.messages[1].find("BA-missing"), std::string::npos);
    EXPECT_TRUE(RowsOf(f.doc).size() == 18u);  // untouched until a race is selected

    // A later runner file failing keeps the loaded flag; a failing open keeps the records.
    f.doc.Day().dataPaths[PathSlot::Kya] = dir.Path("gone.txt");
    f.doc.Day().fileEnabled = {true, false, false, false, false, false};
    EXPECT_FALSE(f.doc.LoadAll());
    EXPECT_TRUE(f.doc.Day().runnerDataLoaded);
    EXPECT_EQ(f.doc.Day().runners.size(), 1u);
}

TEST(CNuvraDoc, NewDocumentClearsSelectionAndFlagsButKeepsRecords) {
    TempDir dir;
    DocFixture f;
    f.doc.OnNewDocument();
    f.doc.ReadDataFile(dir.File("KYA.txt", "05\n"), kKya);
    f.doc.Day().runnerDataLoaded = true;
    f.doc.Day().fileEnabled[kKya] = true;
    SelectedVenueTextOf(f.doc) = "x";
    f.doc.SetTitle("t");
    // The second call acts on a document already in use: selection, title and flags go back to
    // their start, while the parsed records stay.
    f.doc.OnNewDocument();
    EXPECT_FALSE(f.doc.Day().runnerDataLoaded);
    EXPECT_FALSE(f.doc.Day().fileEnabled[kKya]);
    EXPECT_EQ(SelectedVenueTextOf(f.doc), "");
    EXPECT_EQ(f.doc.GetTitle(), "");
    EXPECT_EQ(f.doc.Day().runners.size(), 1u);
}

TEST(CNuvraDoc, FindRaceProgramTakesTheLastMatch) {
    DocFixture f;
    RowsOf(f.doc).assign(1, RunnerEntry());
    // Rows hold the venue in tenths, as runner records do, while programme records hold it plain:
    // 50 here has to match the "05" of the lines below.
    RowsOf(f.doc)[0].venueCode = 50;
    RowsOf(f.doc)[0].raceCode = 265311;
    // An unlikely start value shows that a failed search leaves the caller's index untouched.
    int index = -7;
    EXPECT_FALSE(f.doc.FindRaceProgram(index));
    EXPECT_EQ(index, -7);
    f.doc.ParseProgramLine("05265311A");
    f.doc.ParseProgramLine("06265311B");
    f.doc.ParseProgramLine("05265311C");
    // Records 0 and 2 match venue and race, record 1 has another venue and record 3 another race,
    // so the last match is index 2.
    f.doc.ParseProgramLine("05265312D");
    EXPECT_TRUE(f.doc.FindRaceProgram(index));
    EXPECT_EQ(index, 2);
}

TEST(CNuvraDoc, ForgetBaseOdds) {
    DocFixture f;
    f.doc.Day().fileEnabled[kOz] = true;
    f.doc.Day().dataPaths[PathSlot::Oz] = "/d/OZ.txt";
    // 955 bytes is the one length the parser accepts, so there is a record for ForgetBaseOdds to
    // remove.
    f.doc.ParseBaseOddsLine(std::string(955, ' '));
    f.doc.ForgetBaseOdds();
    EXPECT_FALSE(f.doc.Day().fileEnabled[kOz]);
    EXPECT_EQ(f.doc.Day().dataPaths[PathSlot::Oz], "");
    EXPECT_TRUE(f.doc.Day().baseOdds.empty());
}

TEST(RaceLabel, LastTwoDigits) {
    EXPECT_EQ(RaceLabel(5), "5R");
    EXPECT_EQ(RaceLabel(991211), "11R");
    // The last two characters of the number are taken as they stand: 265301 keeps its zero as
    // "01", while 5 is not padded.
    EXPECT_EQ(RaceLabel(265301), "01R");
    EXPECT_EQ(RaceLabel(0), "0R");
    EXPECT_EQ(RaceLabel(-5), "-5R");
}

}  // namespace

namespace {

// A run that shows one venue parses only that venue's lines, yet lists every venue.
TEST(CNuvraDoc, VenueFilterParsesOneVenue) {
    TempDir dir;
    DocFixture f;
    // The filter has to be set before reading, since it acts while the lines are parsed.
    f.doc.SetVenueFilter(6);
    // "06" and " 6" both count as venue 6, giving two runners. Venues 5, 6 and 9 are all listed,
    // which makes three names.
    f.doc.ReadDataFile(dir.File("KYA.txt", "05265301\n06265301\n 6265302\n09265301\n"), kKya);
    ASSERT_EQ(f.doc.Day().runners.size(), 2u);
    EXPECT_EQ(f.doc.Day().runners[1].raceCode, 265302);
    EXPECT_EQ(f.doc.Day().venueNames.size(), 3u);
    std::string jo = Put(std::string(89, ' '), 0, "06"), other = Put(jo, 0, "05");
    f.doc.ReadDataFile(dir.File("JO.txt", jo + "\n" + other + "\n"), kJo);
    EXPECT_EQ(f.doc.Day().infos.size(), 1u);
    f.doc.ReadDataFile(dir.File("BA.txt", "06265301\n05265301\n"), kBa);  // plain codes
    ASSERT_EQ(f.doc.Day().programs.size(), 1u);
    EXPECT_EQ(f.doc.Day().programs[0].venueCode, 6);
}

}  // namespace
