// What the fan keeps of a horse by its code: its note and the watch list with its kinds, the
// same in the store on disk as in memory, and a store of the third version brought up to it.
#include <gtest/gtest.h>

#include <memory>

#include "CoreTestSupport.h"
#include "StoreTestSupport.h"
#include "store/SqliteUserStore.h"

namespace {

const HorseNote kNote{"24100401", "ヨルキング", "出遅れ癖、外枠なら", "2026-12-19 10:00"};
const WatchedHorse kWatched{"24100401", "ヨルキング", 2, "重で", "2026-12-19 10:00"};

// Each store the same steps, the same answers.
class HorseStores : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        if (GetParam())
            store_ = std::make_unique<SqliteUserStore>(dir_.Path("notes.sqlite"));
        else
            store_ = std::make_unique<MemoryUserStore>();
        ASSERT_EQ(store_->Open(), StoreState::Ready);
    }
    TempDir dir_;
    std::unique_ptr<UserStore> store_;
};

TEST_P(HorseStores, KeepAHorsesNoteByCodeAndAnEmptyTextRemovesIt) {
    UserStore& store = *store_;
    ASSERT_TRUE(store.PutHorseNote(kNote));
    HorseNote other{"24100402", "アオゾラ", "二行\n目", "2026-12-20 09:00"};
    ASSERT_TRUE(store.PutHorseNote(other));
    HorseNote changed = kNote;
    changed.text = "芝向き";
    ASSERT_TRUE(store.PutHorseNote(changed));
    EXPECT_EQ(store.HorseNotes(), (std::vector{changed, other}));
    ASSERT_TRUE(store.PutHorseNote({kNote.code, kNote.horseName, "", ""}));
    EXPECT_EQ(store.HorseNotes(), std::vector{other});
}

TEST_P(HorseStores, KeepTheWatchListWithItsFirstTimeAndRefuseUnusedKinds) {
    UserStore& store = *store_;
    ASSERT_TRUE(store.PutWatched({kWatched}));
    WatchedHorse again = kWatched;
    again.kind = 3;
    again.note = "";
    again.addedAt = "2026-12-26 08:00";
    ASSERT_TRUE(store.PutWatched({again}));
    again.addedAt = kWatched.addedAt;  // put on the list first at that time
    EXPECT_EQ(store.WatchList(), std::vector{again});

    // A slot not in use is no kind; the list stays as it was.
    WatchedHorse unused{"24100402", "アオゾラ", 5, "", ""};
    EXPECT_FALSE(store.PutWatched({unused}));
    EXPECT_FALSE(store.LastError().empty());
    EXPECT_EQ(store.WatchList(), std::vector{again});

    ASSERT_TRUE(store.RemoveWatched({kWatched.code, "99999999"}));
    EXPECT_TRUE(store.WatchList().empty());
}

TEST_P(HorseStores, RenameKindsButNeverTakeTheNameOfOneInUse) {
    UserStore& store = *store_;
    EXPECT_EQ(store.WatchKinds(), DefaultWatchKinds());
    ASSERT_TRUE(store.PutWatchKinds({{4, "穴", {1, 2, 3}}, {1, "本命候補", {250, 0, 0}}}));
    std::vector<WatchKind> kinds = DefaultWatchKinds();
    kinds[0] = {1, "本命候補", {250, 0, 0}};
    kinds[3] = {4, "穴", {1, 2, 3}};
    EXPECT_EQ(store.WatchKinds(), kinds);

    ASSERT_TRUE(store.PutWatched({{"24100401", "ヨルキング", 4, "", ""}}));
    EXPECT_FALSE(store.PutWatchKinds({{4, "", {1, 2, 3}}}));
    EXPECT_EQ(store.WatchKinds(), kinds);
}

INSTANTIATE_TEST_SUITE_P(, HorseStores, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Sqlite" : "Memory"; });

// A third-version store gets the horses' tables and keeps its notes and figures.
TEST(SqliteHorses, AThirdVersionStoreKeepsEverythingAndGetsTheHorsesTables) {
    TempDir dir;
    const std::string path = dir.Path("notes.sqlite");
    const RunnerNote note{{"2026-12-19", 5, 11, 4}, "ヨルキング", Mark::Taikou, "逃げ", "24100401"};
    {
        SqliteUserStore store(path);
        ASSERT_EQ(store.Open(), StoreState::Ready);
        ASSERT_TRUE(store.PutRunnerNote(note));
        ASSERT_TRUE(store.PutFigures({{"2026-12-19"}, {{"S", 0, {{note.key, 7}}}}}));
    }
    {
        RawDb raw(path);
        ASSERT_TRUE(
            raw.Exec("DROP TABLE horse_notes; DROP TABLE watch_kinds;"
                     " DROP TABLE watch_list; DROP TABLE results; PRAGMA user_version = 3;"));
    }
    SqliteUserStore store(path);
    ASSERT_EQ(store.Open(), StoreState::Ready) << store.LastError();
    EXPECT_EQ(store.RunnerNotesOf("2026-12-19"), std::vector{note});
    EXPECT_EQ(store.FiguresOf("2026-12-19").size(), 1u);
    EXPECT_TRUE(store.HorseNotes().empty());
    ASSERT_TRUE(store.PutHorseNote(kNote)) << store.LastError();
    ASSERT_TRUE(store.PutWatched({kWatched})) << store.LastError();
    EXPECT_EQ(RawDb(path).Value("PRAGMA user_version"),
              std::to_string(SqliteUserStore::kSchemaVersion));
}

}  // namespace
