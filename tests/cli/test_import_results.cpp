// `kebario --import-results` as a process: what it reports, what it writes into the user's
// store, its exit statuses, and a generated season's results taken whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ImportCommandTest.h"
#include "store/SqliteUserStore.h"

namespace {

namespace fs = std::filesystem;

class ResultsCommand : public ImportCommandTest {
  protected:
    // The results the store keeps of a day, finish by finish: "1:1 2:中止 3:2".
    std::string Kept(const std::string& date) {
        SqliteUserStore store(Store());
        std::string text;
        for (const RunnerResult& r : store.ResultsOf(date))
            text += (text.empty() ? "" : " ") + std::to_string(r.key.horse) + ":" +
                    (r.status == FinishStatus::Placed ? std::to_string(r.finish)
                                                      : FinishStatusText(r.status));
        return text;
    }
};

TEST_F(ResultsCommand, ImportsReplacesADayAndRefusesABadFileWhole) {
    dir_.File("two.csv",
              "日付,場,R,馬番,着順,単勝,複勝\n"
              "2026-12-19,05,1,1,1,\"1,230\",340\n"
              "2026-12-19,05,1,2,競走中止,,\n"
              "2026-12-19,05,1,3,2着,,150円\n"
              "2026-12-20,05,1,1,1,200,110\n"
              "2026-12-20,05,1,2,1,200,110\n");  // a dead heat
    Result r = Run("--import-results two.csv days");
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* said :
         {"kebario: 読みこんだ行: 5\n         rows read: 5\n", "成績のあるレース: 2\n",
          "wrote the results of 5 runners (2 races, 2 days)"})
        EXPECT_NE(r.err.find(said), std::string::npos) << said << "\n" << r.err;
    EXPECT_EQ(Kept("2026-12-19"), "1:1 2:中止 3:2");
    EXPECT_EQ(Kept("2026-12-20"), "1:1 2:1");

    // The first day again, without 日付: its results are replaced, the second day's kept.
    dir_.File("again.csv", "場,R,馬番,着順\n05,1,3,1\n05,1,1,取消\n");
    Result again = Run("--import-results again.csv days/KYA261219.txt");
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(Kept("2026-12-19"), "1:取消 3:1");
    EXPECT_EQ(Kept("2026-12-20"), "1:1 2:1");

    // One row that cannot be taken: nothing of the file is written.
    dir_.File("bad.csv", "場,R,馬番,着順\n05,1,1,2\n05,1,2,4\n05,1,3,1\n");
    Result bad = Run("--import-results bad.csv days/KYA261219.txt");
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("3 行目: 着順 4 が 2026-12-19 05 01R の頭数 (3 頭) を超えています。"),
              std::string::npos)
        << bad.err;
    EXPECT_NE(bad.err.find("3 行中 1 行を取りこめません。"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("nothing was written."), std::string::npos) << bad.err;
    EXPECT_EQ(Kept("2026-12-19"), "1:取消 3:1");
}

TEST_F(ResultsCommand, ExitStatuses) {
    dir_.File("good.csv", "日付,場,R,馬番,着順\n2026-12-19,05,1,1,1\n");
    dir_.File("notrun.csv", "日付,場,R,馬番,着順\n2026-12-19,05,1,1,\n2026-12-19,05,1,2,\n");
    dir_.File("nomatch.csv", "日付,場,R,馬番,着順\n2026-12-19,05,1,9,1\n");
    dir_.File("nofinish.csv", "日付,場,R,馬番,単勝\n2026-12-19,05,1,1,100\n");
    struct Case {
        const char* args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"--import-results notrun.csv days", 1, "races without a finish: 1"},
        {"--import-results nomatch.csv days", 1, "no row named a runner of its day"},
        {"--import-results nofinish.csv days", 1, "has no column 着順"},
        {"--import-results good.csv", 2, "--import-results needs FILE.csv and RUNNERFILE"},
        {"--import-results missing.csv days", 2, "cannot read missing.csv"},
        {"--import-results good.csv nowhere", 2, "no such runner file or folder: nowhere"},
        {"--import-results good.csv config", 2, "--import-results: no runner file in config"},
    };
    fs::create_directories(dir_.Path("config"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Result r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
        EXPECT_FALSE(fs::exists(dir_.Path("data"))) << "nothing is written";
    }
    EXPECT_EQ(Run("--import-results good.csv days").status, 0);
}

// The generator's season, kept as a fan keeps it (plain, month folders, archives) and named by
// its folder alone: each day's results match their runners and are taken with nothing refused.
TEST_F(ResultsCommand, AGeneratedSeasonsResultsImportCleanly) {
    const std::string season = dir_.Path("season");
    ASSERT_EQ(RunShell(KEBARIO_GEN " --season 4 --out '" + season + "'").status, 0);
    const std::string places = "'" + season + "'";
    std::vector<std::string> files;
    for (const fs::directory_entry& e : fs::directory_iterator(season + "/results"))
        files.push_back(e.path().string());
    ASSERT_EQ(files.size(), 4u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        Result r = Run("--import-results '" + file + "' " + places);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err.find("rows naming no runner"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("races without a finish"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("columns not read"), std::string::npos) << r.err;
    }
    SqliteUserStore store(Store());
    const std::map<std::string, int> days = store.ResultCountsByDay();
    ASSERT_EQ(days.size(), 4u);
    // Each race one winner with its payout, and the places paid.
    for (const auto& [date, runners] : days) {
        int winners = 0, paid = 0, placed = 0;
        for (const RunnerResult& r : store.ResultsOf(date)) {
            winners += r.finish == 1;
            paid += r.winPayout.has_value();
            placed += r.placePayout.has_value();
            EXPECT_TRUE(r.finish != 1 || (r.winPayout && *r.winPayout >= 100));
            EXPECT_TRUE(!r.placePayout || (r.finish >= 1 && r.finish <= 3));
        }
        EXPECT_EQ(winners, paid) << date;
        EXPECT_GE(placed, 2 * winners) << date;
        EXPECT_GT(runners, 200) << date;
    }
}

}  // namespace
