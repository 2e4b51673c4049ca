// The races' results in the user's store: the same on disk as in memory, each import replacing
// its days in one transaction, and a store of the fourth version brought up to them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "CoreTestSupport.h"
#include "StoreTestSupport.h"
#include "store/SqliteUserStore.h"

namespace {

namespace fs = std::filesystem;

const char* const kDay1 = "2026-12-19";
const char* const kDay2 = "2026-12-20";

RunnerResult Placed(const char* date, int race, int horse, int finish) {
    RunnerResult r;
    r.key = {date, 5, race, horse};
    r.horseName = "ウマ" + std::to_string(horse);
    r.finish = finish;
    return r;
}

// A winner with every item, a dead heat for third, a scratched runner and one that fell.
std::vector<RunnerResult> Race11(const char* date) {
    RunnerResult winner = Placed(date, 11, 3, 1);
    winner.winPayout = 1230;
    winner.placePayout = 340;
    winner.popularity = 4;
    winner.time = 94.5;
    winner.lastThree = 34.2;
    RunnerResult third = Placed(date, 11, 5, 3);
    third.placePayout = 150;
    RunnerResult thirdToo = Placed(date, 11, 7, 3);
    thirdToo.placePayout = 420;
    thirdToo.time = 95.1;
    RunnerResult scratched = Placed(date, 11, 8, 0);
    scratched.status = FinishStatus::Scratched;
    RunnerResult fell = Placed(date, 11, 9, 0);
    fell.status = FinishStatus::DidNotFinish;
    fell.popularity = 1;
    return {winner, third, thirdToo, scratched, fell};
}

class ResultStores : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        if (GetParam()) {
            sqlite_ = std::make_unique<SqliteUserStore>(dir_.Path("notes.sqlite"));
            store_ = sqlite_.get();
        } else {
            memory_ = std::make_unique<MemoryUserStore>();
            store_ = memory_.get();
        }
        ASSERT_EQ(store_->Open(), StoreState::Ready);
    }
    // The next write fails half way: another program's trigger refuses horse 18 on disk.
    void FailNextWrite() {
        if (memory_) {
            memory_->failWrites = true;
            return;
        }
        RawDb other(dir_.Path("notes.sqlite"));
        ASSERT_TRUE(
            other.Exec("CREATE TRIGGER refuse BEFORE INSERT ON results WHEN NEW.horse = 18"
                       " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    TempDir dir_;
    std::unique_ptr<SqliteUserStore> sqlite_;
    std::unique_ptr<MemoryUserStore> memory_;
    UserStore* store_ = nullptr;
};

TEST_P(ResultStores, KeepEveryItemAndReplaceOnlyTheListedDays) {
    UserStore& store = *store_;
    EXPECT_TRUE(store.ResultsOf(kDay1).empty());
    EXPECT_TRUE(store.ResultCountsByDay().empty());
    std::vector<RunnerResult> both = Race11(kDay1);
    for (const RunnerResult& r : Race11(kDay2)) both.push_back(r);
    ASSERT_TRUE(store.PutResults({{kDay1, kDay2}, both})) << store.LastError();
    EXPECT_EQ(store.ResultsOf(kDay1), Race11(kDay1));
    EXPECT_EQ(store.ResultCountsByDay(), (std::map<std::string, int>{{kDay1, 5}, {kDay2, 5}}));

    // The first day again with one race of two runners: its earlier rows go, the second
    // day's stay.
    const std::vector<RunnerResult> again = {Placed(kDay1, 1, 2, 2), Placed(kDay1, 1, 4, 1)};
    ASSERT_TRUE(store.PutResults({{kDay1}, again})) << store.LastError();
    EXPECT_EQ(store.ResultsOf(kDay1), (std::vector{again[0], again[1]}));
    EXPECT_EQ(store.ResultsOf(kDay2), Race11(kDay2));
    // A day listed with no rows is emptied.
    ASSERT_TRUE(store.PutResults({{kDay2}, {}}));
    EXPECT_EQ(store.ResultCountsByDay(), (std::map<std::string, int>{{kDay1, 2}}));
}

TEST_P(ResultStores, AFailingWriteChangesNothing) {
    UserStore& store = *store_;
    ASSERT_TRUE(store.PutResults({{kDay1}, Race11(kDay1)}));
    std::vector<RunnerResult> many;
    for (int race = 1; race <= 12; ++race)
        for (int horse = 1; horse <= 18; ++horse) many.push_back(Placed(kDay1, race, horse, horse));
    FailNextWrite();
    EXPECT_FALSE(store.PutResults({{kDay1, kDay2}, many}));
    EXPECT_EQ(store.ResultsOf(kDay1), Race11(kDay1));
    EXPECT_EQ(store.ResultCountsByDay(), (std::map<std::string, int>{{kDay1, 5}}));
    if (sqlite_) {
        EXPECT_NE(store.LastError().find("それまでの成績はそのままです"), std::string::npos)
            << store.LastError();
        EXPECT_EQ(store.Open(), StoreState::Ready);
    }
}

INSTANTIATE_TEST_SUITE_P(, ResultStores, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Sqlite" : "Memory"; });

// A store as the fourth version left it: a note, a figure, a horse's note, a watched horse.
void MakeFourthVersionStore(const std::string& path) {
    {
        SqliteUserStore store(path);
        ASSERT_EQ(store.Open(), StoreState::Ready);
        ASSERT_TRUE(store.PutRunnerNote(
            {{kDay1, 5, 11, 4}, "ヨルキング", Mark::Taikou, "逃げ", "24100401"}));
        ASSERT_TRUE(store.PutFigures({{kDay1}, {{"S", 0, {{{kDay1, 5, 11, 4}, 7}}}}}));
        ASSERT_TRUE(store.PutHorseNote({"24100401", "ヨルキング", "外枠なら", "2026-12-19 10:00"}));
        ASSERT_TRUE(store.PutWatched({{"24100401", "ヨルキング", 2, "重で", "2026-12-19 10:00"}}));
    }
    RawDb raw(path);
    ASSERT_TRUE(raw.Exec("DROP TABLE results; PRAGMA user_version = 4;"));
}

// What a store holds besides its results, in one line.
std::string Kept(UserStore& store) {
    std::ostringstream s;
    s << store.RunnerNotesOf(kDay1).size() << store.FiguresOf(kDay1).size()
      << store.HorseNotes().size() << store.WatchList().size();
    return s.str();
}

TEST(SqliteResults, AFourthVersionStoreKeepsEverythingAndGetsTheResultsTable) {
    TempDir dir;
    const std::string path = dir.Path("notes.sqlite");
    MakeFourthVersionStore(path);
    SqliteUserStore store(path);
    ASSERT_EQ(store.Open(), StoreState::Ready) << store.LastError();
    EXPECT_EQ(Kept(store), "1111");
    EXPECT_EQ(store.RunnerNotesOf(kDay1).front().memo, "逃げ");
    EXPECT_TRUE(store.ResultsOf(kDay1).empty());
    ASSERT_TRUE(store.PutResults({{kDay1}, Race11(kDay1)})) << store.LastError();
    EXPECT_EQ(store.ResultsOf(kDay1), Race11(kDay1));
    EXPECT_EQ(RawDb(path).Value("PRAGMA user_version"),
              std::to_string(SqliteUserStore::kSchemaVersion));
}

// Where it cannot be brought up, a fourth-version store is read as one without results.
TEST(SqliteResults, AReadOnlyFourthVersionStoreReadsAsHavingNoResults) {
    TempDir dir;
    fs::permissions(dir.Root(), fs::perms(0755));
    const std::string folder = dir.Path("ro");
    const std::string path = folder + "/notes.sqlite";
    fs::create_directory(folder);
    MakeFourthVersionStore(path);
    const std::string before = Bytes(path);
    fs::permissions(path, fs::perms(0444));
    fs::permissions(folder, fs::perms(0555));
    const auto out = InChild(true, [&] {
        SqliteUserStore store(path);
        std::ostringstream s;
        s << StateName(store.Open()) << "|" << Kept(store) << "|" << store.ResultsOf(kDay1).size()
          << store.ResultCountsByDay().size() << "|" << store.PutResults({{kDay1}, Race11(kDay1)});
        return s.str();
    });
    fs::permissions(folder, fs::perms(0755));
    if (!out) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(*out, "ReadOnly|1111|00|0");
    EXPECT_TRUE(Bytes(path) == before);
}

}  // namespace
