// A horse's runs read from season indexes that the writer made of two small days, one of
// which carries what the files get wrong: a code under a new name, a code on two runners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "data/UserStore.h"
#include "season/HorseHistory.h"
#include "season/HorseHistoryTable.h"
#include "season/SeasonDbReader.h"
#include "season/SeasonDbWriter.h"
#include "settings/DataFileNames.h"
#include "store/SqliteLibrary.h"

namespace {

struct Runner {
    const char* number;  // "01"
    const char* code;
    const char* name;
    const char* idm;  // five columns, " 45.0"
};

// Tokyo's first race of the day (race code 2653 01) with these runners.
std::string RaceLines(const std::vector<Runner>& runners) {
    std::string out;
    for (const Runner& r : runners)
        out +=
            Line(Put(Put(std::string("05265301") + r.number + r.code, 18, Sjis(r.name)), 54, r.idm),
                 kRunnerWidth);
    return out;
}

// The first day as it should be; on the second 24100001 comes under a new name and the file
// gives 24100002 to two runners of the race.
const std::vector<Runner> kFirstDay = {{"01", "24100001", "アカイウマ", " 40.0"},
                                       {"02", "24100002", "アオイウマ", " 50.0"},
                                       {"03", "24100003", "キイロウマ", " 45.5"}};
const std::vector<Runner> kSecondDay = {{"01", "24100001", "アカイオウ", " 41.0"},
                                        {"02", "24100002", "アオイウマ", " 51.0"},
                                        {"03", "24100003", "キイロウマ", " 46.5"},
                                        {"05", "24100002", "シロイウマ", " 30.0"}};

class HorseHistoryTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(Sqlite()) << "libsqlite3 cannot be loaded"; }

    // An index of the days given by their dates (yymmdd), opened.
    void Index(SeasonDbReader& reader, const std::string& name,
               const std::vector<std::string>& dates) {
        const std::string path = dir_.Path(name);
        SeasonDbWriter writer;
        ASSERT_TRUE(writer.Open(path)) << writer.Error().english;
        for (const std::string& date : dates) {
            const std::string runners = dir_.File(
                "KYA" + date + ".txt", RaceLines(date == "261219" ? kFirstDay : kSecondDay));
            DocFixture day;
            day.doc.OnNewDocument();
            day.doc.SetUserStore(&notes_);
            ASSERT_TRUE(LoadDayFromRunnerFile(day.doc, runners));
            ASSERT_TRUE(writer.WriteDay(day.doc, "KYA" + date + ".txt", nullptr))
                << writer.Error().english;
        }
        ASSERT_TRUE(reader.Open(path)) << reader.Error().english;
    }

    HorseHistory Read(const std::string& code, const std::vector<SeasonDbReader*>& readers) {
        BilingualText error;
        const std::optional<HorseHistory> history = ReadHorseHistory(code, readers, &error);
        EXPECT_TRUE(history) << error.english;
        return history.value_or(HorseHistory());
    }

    TempDir dir_;
    MemoryUserStore notes_;
};

TEST_F(HorseHistoryTest, AnOrdinaryHorseRunsNewestFirstWithItsColumns) {
    SeasonDbReader index;
    Index(index, "season.sqlite", {"261219", "261220"});
    const HorseHistory history = Read("24100003", {&index});
    ASSERT_EQ(history.runs.size(), 2u);
    EXPECT_EQ(history.runs[0], (HorseRun{{"2026-12-20", 5, 1, 3}, "キイロウマ", false}));
    EXPECT_EQ(history.runs[1], (HorseRun{{"2026-12-19", 5, 1, 3}, "キイロウマ", false}));
    ASSERT_EQ(history.rows.rows.size(), 2u);
    // The row under each run is that run's, its race's columns behind it; tenths keep their
    // decimal even when it is 0.
    EXPECT_EQ(SeasonCellText(history.rows, 0, "IDM(KYA)"), "46.5");
    EXPECT_EQ(SeasonCellText(history.rows, 1, "IDM(KYA)"), "45.5");
    EXPECT_EQ(SeasonCellText(Read("24100001", {&index}).rows, 1, "IDM(KYA)"), "40.0");
    EXPECT_EQ(history.rows.Text(0, "場名"), "東京");
    EXPECT_EQ(history.rows.Number(0, "頭数"), 4);
    EXPECT_EQ(history.names, std::vector<std::string>{"キイロウマ"});
    EXPECT_TRUE(history.sharedRaces.empty());
    EXPECT_TRUE(HorseNamesMessage(history).empty());
    EXPECT_TRUE(SharedRacesMessage(history).empty());
    EXPECT_TRUE(Read("24199999", {&index}).runs.empty());
}

TEST_F(HorseHistoryTest, ACodeUnderTwoNamesKeepsEachRunsNameAndListsBoth) {
    SeasonDbReader index;
    Index(index, "season.sqlite", {"261219", "261220"});
    const HorseHistory history = Read("24100001", {&index});
    ASSERT_EQ(history.runs.size(), 2u);
    EXPECT_EQ(history.runs[0].name, "アカイオウ");
    EXPECT_EQ(history.runs[1].name, "アカイウマ");
    EXPECT_EQ(history.names, (std::vector<std::string>{"アカイウマ", "アカイオウ"}));
    EXPECT_EQ(HorseNamesMessage(history).japanese,
              "この馬コードは 2 つの馬名で走っています: アカイウマ, アカイオウ");
    EXPECT_EQ(HorseNamesMessage(history).english,
              "this horse code ran under 2 names: アカイウマ, アカイオウ");
}

TEST_F(HorseHistoryTest, ACodeTwiceInOneRaceKeepsBothRunsAndFlagsTheRace) {
    SeasonDbReader index;
    Index(index, "season.sqlite", {"261219", "261220"});
    const HorseHistory history = Read("24100002", {&index});
    ASSERT_EQ(history.runs.size(), 3u);
    EXPECT_EQ(history.runs[0], (HorseRun{{"2026-12-20", 5, 1, 2}, "アオイウマ", true}));
    EXPECT_EQ(history.runs[1], (HorseRun{{"2026-12-20", 5, 1, 5}, "シロイウマ", true}));
    EXPECT_EQ(history.runs[2], (HorseRun{{"2026-12-19", 5, 1, 2}, "アオイウマ", false}));
    // Each run keeps its own row.
    EXPECT_EQ(SeasonCellText(history.rows, 0, "IDM(KYA)"), "51.0");
    EXPECT_EQ(SeasonCellText(history.rows, 1, "IDM(KYA)"), "30.0");
    EXPECT_EQ(history.sharedRaces, (std::vector<RaceKey>{{"2026-12-20", 5, 1}}));
    EXPECT_EQ(SharedRacesMessage(history).japanese,
              "同じレースにこの馬コードの馬が複数います: 2026-12-20 05:東京 01R (馬番 2, 5)");
    EXPECT_EQ(SharedRacesMessage(history).english,
              "this horse code stands on several runners of one race: 2026-12-20 05:東京 01R "
              "(horses 2, 5)");
}

TEST_F(HorseHistoryTest, ADayInTwoIndexesIsOneRunTakenFromTheFirst) {
    SeasonDbReader both, second;
    Index(both, "both.sqlite", {"261219", "261220"});
    Index(second, "second.sqlite", {"261220"});
    for (const auto& readers : {std::vector<SeasonDbReader*>{&both, &second},
                                std::vector<SeasonDbReader*>{&second, &both}}) {
        const HorseHistory history = Read("24100002", readers);
        ASSERT_EQ(history.runs.size(), 3u);
        EXPECT_EQ(history.runs[0].key, (RunnerKey{"2026-12-20", 5, 1, 2}));
        EXPECT_EQ(history.runs[2].key, (RunnerKey{"2026-12-19", 5, 1, 2}));
        EXPECT_EQ(history.sharedRaces.size(), 1u);
    }
}

TEST_F(HorseHistoryTest, AReaderThatFailsGivesItsReason) {
    SeasonDbReader index;
    Index(index, "season.sqlite", {"261219"});
    SeasonDbReader missing;
    EXPECT_FALSE(missing.Open(dir_.Path("none.sqlite")));
    BilingualText error;
    EXPECT_FALSE(ReadHorseHistory("24100001", {&index, &missing}, &error));
    EXPECT_NE(error.english.find("none.sqlite"), std::string::npos) << error.english;
}

}  // namespace

namespace {

// The rows as text: a memo with a comma, a quote and a line break stays one CSV field, and
// one line of the clipboard's tab-separated text.
TEST(HistoryTableText, AMemoStaysOneField) {
    HistoryTable table;
    table.headings = {"日付", "メモ"};
    table.numeric = {false, false};
    table.rows = {{{"2026-12-20", std::nullopt}, {"先行,\"粘った\"\n次も", std::nullopt}},
                  {{"2026-12-19", std::nullopt}, {"", std::nullopt}}};
    EXPECT_EQ(HistoryTableText(table, {}, ','),
              "日付,メモ\n2026-12-20,\"先行,\"\"粘った\"\"\n次も\"\n2026-12-19,\n");
    EXPECT_EQ(HistoryTableText(table, {1}, '\t'), "日付\tメモ\n2026-12-19\t\n");
    EXPECT_EQ(HistoryTableText(table, {0}, '\t'), "日付\tメモ\n2026-12-20\t先行,\"粘った\" 次も\n");
}

}  // namespace
