// The user's store on disk: what it keeps, and what each fault of the file, the folder, the
// disk or another program does to it. Faults never change a file that is not a sound store.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "CoreTestSupport.h"
#include "StoreTestSupport.h"
#include "store/SqliteUserStore.h"

namespace fs = std::filesystem;

namespace {

// The day Note() falls back on. Most lookups below ask for this day alone, so a note meant to stay
// out of them has to be given another date.
const std::string kDate = "2026-12-19";

// The horse's name is fixed and its code is left unset, so two notes built from the same arguments
// compare equal. A test that is about the code or the name sets that field on the result.
RunnerNote Note(int venue, int race, int horse, Mark mark, std::string memo = {},
                std::string date = kDate) {
    return {{std::move(date), venue, race, horse}, "テストホース", mark, std::move(memo)};
}

// A set, because a directory is listed in no fixed order. The tests compare it with the one name
// they expect, which shows up a -wal or -shm file left beside the store.
std::set<std::string> Names(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// A store made by the program with `count` notes (long memos, so that it spans many pages),
// closed again.
void MakeStore(const std::string& path, int count) {
    // No Open() comes first: the put below opens the store by itself. The store is closed when the
    // helper returns, so a caller may then cut, overwrite or re-version the file.
    SqliteUserStore store(path);
    std::vector<RunnerNote> notes;
    // Each i gets a key of its own: 16 horses to a race, 12 races to a venue, so 192 notes to a
    // venue. For i = 200 that is venue 1 + 1 = 2, race 1 + 12 % 12 = 1 and horse 1 + 8 = 9.
    for (int i = 0; i < count; ++i)
        notes.push_back(Note(1 + i / 192, 1 + i / 16 % 12, 1 + i % 16, Mark::Honmei,
                             std::string(200, 'a' + i % 26)));
    // A failed ASSERT leaves this helper but not the test that called it, which goes on with
    // whatever file there is.
    ASSERT_TRUE(store.PutNotes(notes, {})) << store.LastError();
}

// ---------------------------------------------------------------------------------------------

struct RoundTripCase {
    const char* name;
    std::vector<RunnerNote> runners;  // put one by one, in order
    std::vector<RaceNote> races;
    std::vector<RunnerNote> expectRunners;  // of kDate, in key order
    std::vector<RaceNote> expectRaces;
};

// Each case is read twice, once from the store that wrote it and once from a second store on the
// same path. A note that lived in memory alone would pass the first reading and fail the second.
TEST(SqliteUserStore, KeepsNotesAcrossReopening) {
    const std::string memo = "逃げ馬 🐎\n二行目は「重」で☆\n";
    const RunnerNote marked = Note(5, 11, 3, Mark::Tanana, memo);
    const RoundTripCase cases[] = {
        {"mark and UTF-8 memo with emoji and newlines",
         {marked, Note(9, 1, 16, Mark::Keshi)},
         {},
         {marked, Note(9, 1, 16, Mark::Keshi)},
         {}},
        {"a later mark replaces the earlier, other days stay apart",
         {Note(5, 11, 3, Mark::Honmei), Note(5, 11, 3, Mark::Chuui, "memo"),
          Note(5, 11, 3, Mark::Hoshi, {}, "2026-12-20")},
         {},
         {Note(5, 11, 3, Mark::Chuui, "memo")},
         {}},
        {"an empty note deletes", {marked, Note(5, 11, 3, Mark::None)}, {}, {}, {}},
        {"a memo alone is kept",
         {Note(6, 2, 1, Mark::None, "見送り")},
         {},
         {Note(6, 2, 1, Mark::None, "見送り")},
         {}},
        {"race memos: put, replaced, an empty one deletes",
         {},
         {{{kDate, 5, 11}, "ハイペース"},
          {{kDate, 5, 11}, "スロー 🐢\n前残り"},
          {{kDate, 6, 1}, "荒れる"},
          {{kDate, 6, 1}, ""}},
         {},
         {{{kDate, 5, 11}, "スロー 🐢\n前残り"}}},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.Path("notes.sqlite");
        {
            // The inner block closes this store before the next one opens the path, so what the
            // second one returns has come from the file.
            SqliteUserStore store(path);
            // One call for each note, so that a later note meets the earlier one already stored.
            // That is how the cases replace a mark, or delete a row with a note that has neither
            // mark nor memo.
            for (const RunnerNote& n : c.runners) ASSERT_TRUE(store.PutRunnerNote(n));
            for (const RaceNote& n : c.races) ASSERT_TRUE(store.PutRaceNote(n));
            EXPECT_EQ(store.RunnerNotesOf(kDate), c.expectRunners);
        }
        SqliteUserStore reopened(path);
        EXPECT_EQ(reopened.Open(), StoreState::Ready);
        EXPECT_EQ(reopened.RunnerNotesOf(kDate), c.expectRunners);
        EXPECT_EQ(reopened.RaceNotesOf(kDate), c.expectRaces);
    }
}

// The horse's code stays with its note when a later note of the same horse brings none; a
// note of another horse at that number does not take it.
TEST(SqliteUserStore, ANoteWithoutACodeKeepsTheHorsesCode) {
    TempDir dir;
    SqliteUserStore store(dir.Path("notes.sqlite"));
    // Two runners of one race, each with a code. The second put below brings no code for either of
    // them, and keeps the horse's name for number 3 but not for number 4.
    RunnerNote coded = Note(5, 11, 3, Mark::Honmei);
    coded.horseCode = "24100000";
    RunnerNote other = Note(5, 11, 4, Mark::Honmei);
    other.horseCode = "24100001";
    ASSERT_TRUE(store.PutNotes({coded, other}, {}));
    // Same key as the stored note but another name, so it counts as another horse. Carrying the
    // old code over would tie this note to the wrong one.
    RunnerNote renamed = Note(5, 11, 4, Mark::Keshi);
    renamed.horseName = "ベツノウマ";
    ASSERT_TRUE(store.PutNotes({Note(5, 11, 3, Mark::Taikou, "出遅れ"), renamed}, {}));
    const std::vector<RunnerNote> notes = store.RunnerNotesOf(kDate);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].mark, Mark::Taikou);
    EXPECT_EQ(notes[0].memo, "出遅れ");
    EXPECT_EQ(notes[0].horseCode, "24100000");
    // Empty rather than 24100001: the name at number 4 changed, so the code that was stored there
    // went with the old horse.
    EXPECT_EQ(notes[1].horseCode, "");
}

TEST(SqliteUserStore, WritesItsSchemaVersionInWalMode) {
    TempDir dir;
    const std::string path = dir.Path("notes.sqlite");
    SqliteUserStore store(path);
    ASSERT_EQ(store.Open(), StoreState::Ready);
    // A second connection, opened while the store is still open. The version, the id and the WAL
    // mode are kept in the file itself, so this connection reports what was written there and not
    // a setting of the store's own connection.
    RawDb raw(path);
    EXPECT_EQ(raw.Value("PRAGMA user_version"), std::to_string(SqliteUserStore::kSchemaVersion));
    EXPECT_EQ(raw.Value("PRAGMA application_id"), std::to_string(SqliteUserStore::kApplicationId));
    EXPECT_EQ(raw.Value("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(raw.Value("SELECT group_concat(name) FROM pragma_table_info('runner_notes')"),
              "race_date,venue,race,horse,horse_name,mark,memo,updated,horse_code");
    EXPECT_EQ(raw.Value("SELECT group_concat(name) FROM pragma_table_info('race_notes')"),
              "race_date,venue,race,memo,updated");
}

TEST(SqliteUserStore, MakesANewStoreWhereNoneOrAnEmptyFileIs) {
    struct Case {
        const char* name;
        const char* file;
        bool emptyFile;
    };
    for (const Case& c : {Case{"missing file", "notes.sqlite", false},
                          Case{"missing folders", "a/b/notes.sqlite", false},
                          Case{"0-byte file", "notes.sqlite", true}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.Path(c.file);
        // SQLite takes a file of no bytes for an empty database, so it is to be filled like a
        // missing one and not refused as damaged.
        if (c.emptyFile) dir.File(c.file, "");
        {
            SqliteUserStore store(path);
            ASSERT_EQ(store.Open(), StoreState::Ready) << store.LastError();
            ASSERT_TRUE(store.PutRunnerNote(Note(5, 1, 1, Mark::Honmei)));
        }
        // A fresh store, again without an explicit Open(), reads back what the closed one wrote.
        EXPECT_EQ(SqliteUserStore(path).RunnerNotesOf(kDate).size(), 1u);
    }
}

TEST(SqliteUserStore, SaysWhyItCannotBeOpened) {
    TempDir dir;
    dir.File("blocker", "not a folder");
    fs::create_directory(dir.Path("folder.sqlite"));
    // Links that lead nowhere: to a file in a missing folder, to themselves, and a folder.
    fs::create_symlink(dir.Path("gone/notes.sqlite"), dir.Path("dangling.sqlite"));
    // A relative target is resolved from the link's own folder, so this link leads to itself. The
    // message quotes the target as the link holds it, which is why the case expects a bare
    // loop.sqlite there.
    fs::create_symlink("loop.sqlite", dir.Path("loop.sqlite"));
    // Here the link is the folder and not the file. Making the store's folder has to stop at it,
    // and the last case expects the reason to name both the link and its target.
    fs::create_symlink(dir.Path("gone"), dir.Path("linked"));
    struct Case {
        const char* name;
        std::string path;
        std::string says;
        std::string english;
    };
    for (const Case& c :
         {Case{"a file in the way of its folder", dir.Path("blocker/sub/notes.sqlite"),
               "フォルダーでないファイル", "a file that is not a folder stands in the path"},
          Case{"a folder at its path", dir.Path("folder.sqlite"), "フォルダーになっています",
               "the store's path is a folder: " + dir.Path("folder.sqlite")},
          Case{"a link to a missing file", dir.Path("dangling.sqlite"),
               dir.Path("dangling.sqlite") + " はｼﾝﾎﾞﾘｯｸﾘﾝｸで、その指す先 " +
                   dir.Path("gone/notes.sqlite") + " がありません",
               dir.Path("dangling.sqlite") + " is a symbolic link to " +
                   dir.Path("gone/notes.sqlite") + ", which does not exist"},
          Case{"a link to itself", dir.Path("loop.sqlite"),
               dir.Path("loop.sqlite") + " はｼﾝﾎﾞﾘｯｸﾘﾝｸで、その指す先 loop.sqlite をたどると",
               "go round in a loop"},
          Case{"its folder a link to a missing folder", dir.Path("linked/notes.sqlite"),
               "保存先のフォルダーを作れません: " + dir.Path("linked") +
                   " はｼﾝﾎﾞﾘｯｸﾘﾝｸで、その指す先 " + dir.Path("gone") + " がありません",
               "cannot make the store's folder: " + dir.Path("linked") + " is a symbolic link to " +
                   dir.Path("gone")}}) {
        SCOPED_TRACE(c.name);
        // The constructor takes any of these paths without complaint; the reason appears once
        // Open() has been tried.
        SqliteUserStore store(c.path);
        EXPECT_EQ(store.Open(), StoreState::Unavailable);
        EXPECT_NE(store.LastError().find(c.says), std::string::npos) << store.LastError();
        // The English line gives the reason too.
        EXPECT_NE(store.LastFailure().english.find(c.english), std::string::npos)
            << store.LastFailure().english;
        // After a failed opening a write returns false and a read returns nothing, so a caller may
        // go on without checking the state first.
        EXPECT_FALSE(store.PutRunnerNote(Note(5, 1, 1, Mark::Honmei)));
        EXPECT_TRUE(store.RunnerNotesOf(kDate).empty());
    }
    EXPECT_EQ(Bytes(dir.Path("blocker")), "not a folder");
    EXPECT_TRUE(fs::is_empty(dir.Path("folder.sqlite")));
    // The target of the two links must not have been made on the way, neither as a folder nor with
    // a store in it.
    EXPECT_FALSE(fs::exists(dir.Path("gone")));
    // A link that leads to a store, and a path that is simply not there yet, are sound.
    EXPECT_EQ(SqliteUserStore::BrokenLink(dir.Path("blocker")), std::nullopt);
    EXPECT_EQ(SqliteUserStore::BrokenLink(dir.Path("new/notes.sqlite")), std::nullopt);
}

TEST(SqliteUserStore, SaysWhenItLacksPermission) {
    struct Case {
        const char* name;
        const char* store;  // under the folder "p"
        fs::perms folder;
        const char* says;
    };
    // With 0555 the folder can be entered but nothing can be made in it, so the subfolder kebario
    // fails. With no permissions at all the store inside cannot even be reached, which gives the
    // other message.
    for (const Case& c : {Case{"its folder cannot be made", "kebario/notes.sqlite", fs::perms(0555),
                               "保存先のフォルダーを作れません"},
                          Case{"its folder cannot be entered", "notes.sqlite", fs::perms::none,
                               "保存先を開けません"}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // The child runs as another user and has to pass through the root folder to reach p.
        // Without this it might be stopped there, and the test would see the wrong refusal.
        fs::permissions(dir.Root(), fs::perms(0755));
        const std::string folder = dir.Path("p");
        fs::create_directory(folder);
        MakeStore(folder + "/notes.sqlite", 1);
        // Taken away after the store has been made, since MakeStore() needs to write into the
        // folder.
        fs::permissions(folder, c.folder);
        // Permission bits do not hold back a privileged user, so the store is opened in an
        // unprivileged child. It hands back one string, and the checks are made on that string out
        // here.
        const auto out = InChild(true, [&] {
            SqliteUserStore store(folder + "/" + c.store);
            const StoreState state = store.Open();
            return std::string(StateName(state)) + "|" + store.LastError();
        });
        // Given back before the skip below can leave the test, so that no way out leaves the
        // folder shut.
        fs::permissions(folder, fs::perms(0755));
        if (!out) GTEST_SKIP() << "no unprivileged user to run as";
        // rfind with position 0 can match at the start alone, so this is a test for a prefix.
        EXPECT_EQ(out->rfind("Unavailable|", 0), 0u) << *out;
        EXPECT_NE(out->find(c.says), std::string::npos) << *out;
        EXPECT_NE(out->find("権限がありません"), std::string::npos) << *out;
    }
}

// ---------------------------------------------------------------------------------------------

struct DamagedCase {
    const char* name;
    // Makes the file at the path it is given. Each case must have closed the file when it returns,
    // because its bytes are read straight afterwards.
    std::function<void(const std::string& path)> make;
    bool sqliteSeesIt;  // a file SQLite opens may get -wal and -shm files beside it
};

TEST(SqliteUserStore, NeverChangesADamagedOrForeignFile) {
    const DamagedCase cases[] = {
        {"text file", [](const std::string& p) { std::ofstream(p) << "これはメモです\n"; }, false},
        {"random bytes",
         [](const std::string& p) {
             // A fixed seed: mt19937 gives the same numbers on every platform, so a failure with
             // these bytes can be repeated.
             std::mt19937 random(18);
             std::string bytes(8192, '\0');
             for (char& b : bytes) b = static_cast<char>(random());
             std::ofstream(p, std::ios::binary) << bytes;
         },
         false},
        {"header cut short",
         [](const std::string& p) {
             MakeStore(p, 1);
             // SQLite's file header is 100 bytes long, so 50 bytes keep its opening words but not
             // the fields further on, such as the application id.
             fs::resize_file(p, 50);
         },
         false},
        {"store cut in half",
         [](const std::string& p) {
             // 300 notes carry 60,000 bytes of memo, so the half that is left still has an intact
             // header, and that header speaks of more pages than the file now holds.
             MakeStore(p, 300);
             fs::resize_file(p, fs::file_size(p) / 2);
         },
         false},
        {"every page but the first overwritten",
         [](const std::string& p) {
             MakeStore(p, 300);
             std::string bytes = Bytes(p);
             // The first 4096 bytes hold the header and the list of tables, so the id and the
             // version still look right and the damage shows when later pages are read. The store
             // must be longer than that, or the subtraction would wrap round; the 300 notes see to
             // it.
             std::memset(bytes.data() + 4096, 0xEE, bytes.size() - 4096);
             std::ofstream(p, std::ios::binary) << bytes;
         },
         true},
        {"another program's database",
         [](const std::string& p) {
             // A sound database with neither an application id nor a version set, so being
             // readable by SQLite must not be enough to pass for a store.
             RawDb(p).Exec("CREATE TABLE songs (title TEXT); INSERT INTO songs VALUES ('a')");
         },
         true},
        {"another program's, with a version",
         [](const std::string& p) {
             RawDb(p).Exec("CREATE TABLE songs (title TEXT); PRAGMA user_version = 3");
         },
         true},
        {"another program's tables named as ours, without an id",
         [](const std::string& p) {
             // The table names and the version fit, but the application id was never set. The
             // names alone must not make it a store.
             RawDb(p).Exec(
                 "CREATE TABLE runner_notes (a); CREATE TABLE race_notes (a);"
                 "PRAGMA user_version = 1");
         },
         false},
        {"another program's application id",
         [](const std::string& p) {
             RawDb(p).Exec(
                 "CREATE TABLE runner_notes (a); CREATE TABLE race_notes (a);"
                 "PRAGMA user_version = 1; PRAGMA application_id = 1234");
         },
         false},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.Path("notes.sqlite");
        c.make(path);
        const std::string before = Bytes(path);
        {
            SqliteUserStore store(path);
            // The state returned here is not checked: the reads and writes that follow may be what
            // finds the damage. The state is asserted after them, when it has to be Unavailable in
            // every case.
            store.Open();
            store.RunnerNotesOf(kDate);
            EXPECT_FALSE(store.PutRunnerNote(Note(5, 1, 1, Mark::Honmei)));
            EXPECT_TRUE(store.Figures().empty());
            EXPECT_TRUE(store.FiguresOf(kDate).empty());
            // The figures are tried as well as the notes, since each kind of write has to refuse
            // by itself.
            EXPECT_FALSE(store.PutFigures({{kDate}, {{"S", 0, {{{kDate, 5, 1, 1}, 1.0}}}}}));
            EXPECT_FALSE(store.DeleteFigure("S"));
            EXPECT_EQ(store.Open(), StoreState::Unavailable);
            EXPECT_NE(store.LastError().find("壊れているか、ケバリオのものではありません"),
                      std::string::npos)
                << store.LastError();
            // Compared with EXPECT_TRUE because EXPECT_EQ would print both files' bytes when it
            // fails.
            EXPECT_TRUE(Bytes(path) == before);
        }
        // Compared again because closing the last connection to a WAL database can copy the log
        // into the file, which a check made while it is open would miss.
        EXPECT_TRUE(Bytes(path) == before) << "after closing";
        // A file the store turns away before SQLite opens it must have nothing beside it. In the
        // other cases SQLite has had the file open, and its side files are allowed.
        if (!c.sqliteSeesIt) {
            EXPECT_EQ(Names(dir.Root()), std::set<std::string>{"notes.sqlite"});
        }
    }
}

TEST(SqliteUserStore, ANewerSchemaIsOnlyRead) {
    TempDir dir;
    const std::string path = dir.Path("notes.sqlite");
    MakeStore(path, 3);
    // One above the version this program writes, as a later program would leave it. The tables
    // themselves are as usual, so the notes can still be read.
    RawDb(path).Exec("PRAGMA user_version = " +
                     std::to_string(SqliteUserStore::kSchemaVersion + 1));
    const std::string before = Bytes(path);
    {
        SqliteUserStore store(path);
        EXPECT_EQ(store.Open(), StoreState::ReadOnly);
        // Reading goes on and all three notes come back, while each of the writes below is
        // refused.
        EXPECT_EQ(store.RunnerNotesOf(kDate).size(), 3u);
        EXPECT_FALSE(store.PutRunnerNote(Note(5, 1, 1, Mark::Keshi)));
        EXPECT_FALSE(store.PutFigures({{kDate}, {{"S", 0, {{{kDate, 5, 1, 1}, 1.0}}}}}));
        EXPECT_FALSE(store.DeleteFigure("S"));
        EXPECT_NE(store.LastError().find("新しい版"), std::string::npos) << store.LastError();
    }
    EXPECT_TRUE(Bytes(path) == before);
    // Read, it leaves nothing beside it.
    EXPECT_EQ(Names(dir.Root()), std::set<std::string>{"notes.sqlite"});
}

TEST(SqliteUserStore, AReadOnlyFileOrFolderIsOnlyRead) {
    struct Case {
        const char* name;
        fs::perms file;
        fs::perms folder;
    };
    // A file that may be written is not enough: in WAL mode SQLite keeps its log and shared memory
    // in files beside the store, so a folder that refuses new files makes the store read-only too.
    for (const Case& c : {Case{"read-only file", fs::perms(0444), fs::perms(0777)},
                          Case{"read-only folder", fs::perms(0666), fs::perms(0555)},
                          Case{"both", fs::perms(0444), fs::perms(0555)}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::permissions(dir.Root(), fs::perms(0755));
        const std::string folder = dir.Path("ro");
        const std::string path = folder + "/notes.sqlite";
        fs::create_directory(folder);
        MakeStore(path, 2);
        const std::string before = Bytes(path);
        fs::permissions(path, c.file);
        fs::permissions(folder, c.folder);
        const auto out = InChild(true, [&] {
            SqliteUserStore store(path);
            std::ostringstream s;
            // Since C++17 the operands of << are evaluated from left to right. The store is
            // therefore opened before it is read, and LastError() is asked after the refused put,
            // whose message it gives.
            s << StateName(store.Open()) << "|" << store.RunnerNotesOf(kDate).size() << "|"
              << store.PutRunnerNote(Note(7, 1, 1, Mark::Honmei)) << "|" << store.LastError();
            return s.str();
        });
        // The folder alone is enough: removing a file asks for write permission on its folder, not
        // on the file.
        fs::permissions(folder, fs::perms(0755));
        if (!out) GTEST_SKIP() << "no unprivileged user to run as";
        // The bool prints as 0, so this prefix says: read-only, two notes found, the put refused.
        EXPECT_EQ(out->rfind("ReadOnly|2|0|", 0), 0u) << *out;
        EXPECT_NE(out->find("読み取り専用"), std::string::npos) << *out;
        EXPECT_TRUE(Bytes(path) == before);
        // Where the folder may be written, SQLite is free to make its side files, so the names are
        // compared just for the folder that is closed to them.
        if (c.folder == fs::perms(0555)) {
            EXPECT_EQ(Names(folder), std::set<std::string>{"notes.sqlite"});
        }
    }
}

// ---------------------------------------------------------------------------------------------

TEST(SqliteUserStore, AStoreLockedTooLongFailsTheWriteAndKeepsTheNotes) {
    TempDir dir;
    const std::string path = dir.Path("notes.sqlite");
    SqliteUserStore store(path);
    // Written before the lock is taken, so that there is something for the failed write to keep.
    ASSERT_TRUE(store.PutRunnerNote(Note(5, 1, 1, Mark::Honmei)));
    // In milliseconds. A short wait keeps the test quick, and the lock is held for all of it.
    store.SetBusyTimeout(200);
    RawDb other(path);
    // In WAL mode this shuts out other writers but not readers, which is why the notes can be read
    // below while the lock is still held.
    ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(store.PutRunnerNote(Note(5, 1, 2, Mark::Taikou)));
    // Shows that the write waited for the lock and did not fail at once. 190 leaves a little room
    // below the 200 for the timers' rounding.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(190));
    EXPECT_NE(store.LastError().find("ほかのプログラムが保存先を使っていて"), std::string::npos)
        << store.LastError();
    // A busy store is a passing trouble: it must stay Ready, so that the same put can succeed once
    // the other program is done.
    EXPECT_EQ(store.Open(), StoreState::Ready);
    EXPECT_EQ(store.RunnerNotesOf(kDate), std::vector{Note(5, 1, 1, Mark::Honmei)});
    ASSERT_TRUE(other.Exec("ROLLBACK"));
    EXPECT_TRUE(store.PutRunnerNote(Note(5, 1, 2, Mark::Taikou)));
    EXPECT_EQ(store.RunnerNotesOf(kDate).size(), 2u);
}

// A disk that fills up: the default file system, whose writes fail with SQLITE_FULL once
// `budget` bytes have been written.
class FullDisk {
  public:
    // Copies the default file system, replaces its opening of files and makes the copy the
    // default, so each connection opened from now on passes through it. One disk at a time: a
    // second would take the first for the real one, and as real_ is shared, Open would then call
    // itself without end.
    FullDisk() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "kebario-full-disk";
        // SQLite sets aside this many bytes for each open file. They must hold our own File and,
        // right behind it, the object of the real file system.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = Open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDisk() {
        // The real one becomes the default again before the copy goes. Connections opened through
        // the copy must be closed by then, since SQLite keeps a pointer to vfs_.
        sqlite3_vfs_register(real_, 1);
        sqlite3_vfs_unregister(&vfs_);
    }
    // Bytes that may still be written; -1: no limit.
    static void SetBudget(long long bytes) { budget_ = bytes; }

  private:
    // What SQLite sees as its file. The base must come first, because SQLite's pointer to it is
    // cast back to File; the real file starts at the next byte after this struct, in the room that
    // szOsFile asked for.
    struct File {
        sqlite3_file base;
        sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->Real(); }

    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        sqlite3_file* real = R(file);
        // The real file system gets its own pointer and not the copy's, and fills in the object
        // behind ours.
        const int rc = real_->xOpen(real_, name, real, flags, outFlags);
        // Methods set by the real open mean that the file must be closed later, even when the open
        // itself failed, so this looks at them and not at rc.
        if (real->pMethods) {
            // One table serves all open files and is filled again at each opening. That works
            // because every function in it goes through R(f)->pMethods, so a file still reaches
            // the methods of its own real object. The copy also brings the table's version number
            // along.
            methods_ = *real->pMethods;
            // These lambdas capture nothing, so they turn into the plain function pointers SQLite
            // wants. Each must swap the file for the real one: the real methods would otherwise
            // read our File as their own object.
            methods_.xClose = [](sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); };
            methods_.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
                return R(f)->pMethods->xRead(R(f), b, n, o);
            };
            methods_.xWrite = Write;
            methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) {
                return R(f)->pMethods->xTruncate(R(f), s);
            };
            methods_.xSync = [](sqlite3_file* f, int fl) {
                return R(f)->pMethods->xSync(R(f), fl);
            };
            methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) {
                return R(f)->pMethods->xFileSize(R(f), s);
            };
            methods_.xLock = [](sqlite3_file* f, int l) { return R(f)->pMethods->xLock(R(f), l); };
            methods_.xUnlock = [](sqlite3_file* f, int l) {
                return R(f)->pMethods->xUnlock(R(f), l);
            };
            methods_.xCheckReservedLock = [](sqlite3_file* f, int* o) {
                return R(f)->pMethods->xCheckReservedLock(R(f), o);
            };
            methods_.xFileControl = [](sqlite3_file* f, int op, void* a) {
                return R(f)->pMethods->xFileControl(R(f), op, a);
            };
            methods_.xSectorSize = [](sqlite3_file* f) {
                return R(f)->pMethods->xSectorSize(R(f));
            };
            methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
                return R(f)->pMethods->xDeviceCharacteristics(R(f));
            };
            // The four shared-memory calls are needed for WAL mode, which the store uses; they are
            // forwarded like the rest.
            methods_.xShmMap = [](sqlite3_file* f, int i, int s, int e, void volatile** p) {
                return R(f)->pMethods->xShmMap(R(f), i, s, e, p);
            };
            methods_.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
                return R(f)->pMethods->xShmLock(R(f), o, n, fl);
            };
            methods_.xShmBarrier = [](sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); };
            methods_.xShmUnmap = [](sqlite3_file* f, int d) {
                return R(f)->pMethods->xShmUnmap(R(f), d);
            };
            methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
                return R(f)->pMethods->xFetch(R(f), o, n, p);
            };
            methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
                return R(f)->pMethods->xUnfetch(R(f), o, p);
            };
            file->pMethods = &methods_;
        } else {
            // Without methods SQLite does not call xClose, which is right for a file that was not
            // opened.
            file->pMethods = nullptr;
        }
        return rc;
    }
    // A write goes through whole or not at all, and a refused one costs nothing. With 12360 bytes
    // left, three writes of 4096 bring the budget to 8264, 4168 and 72; a fourth is refused and
    // the 72 remain, so a small write could still pass.
    static int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        if (budget_ >= 0) {
            if (budget_ < n) return SQLITE_FULL;
            budget_ -= n;
        }
        return R(f)->pMethods->xWrite(R(f), b, n, o);
    }

    static inline sqlite3_vfs* real_ = nullptr;
    // Static, as the open files point to it long after Open has returned.
    static inline sqlite3_io_methods methods_{};
    static inline long long budget_ = -1;
    sqlite3_vfs vfs_{};
};

TEST(SqliteUserStore, AFullDiskFailsTheWriteAndKeepsTheNotes) {
    std::vector<RunnerNote> many;
    // 16 horses in 4 races make 64 notes with 1000 bytes of memo each. Those 64,000 bytes are far
    // over the larger budget of 12360, so that case has to fail part of the way through.
    for (int horse = 1; horse <= 16; ++horse)
        for (int race = 1; race <= 4; ++race)
            many.push_back(Note(6, race, horse, Mark::Renka, std::string(1000, 'x')));
    struct Case {
        const char* name;
        long long budget;
    };
    for (const Case& c :
         {Case{"the first write fails", 0}, Case{"a write in the middle fails", 3 * 4120}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.Path("notes.sqlite");
        {
            // Declared before the store for two reasons: the store must open through it, and
            // locals are destroyed in reverse order, so the store closes before the file system
            // goes.
            FullDisk disk;
            SqliteUserStore store(path);
            ASSERT_TRUE(store.PutRunnerNote(Note(5, 1, 1, Mark::Honmei)));
            // Set after the first note has been written, so the limit strikes the large put and
            // not the making of the store.
            FullDisk::SetBudget(c.budget);
            EXPECT_FALSE(store.PutNotes(many, {}));
            EXPECT_NE(store.LastError().find("ディスクがいっぱい"), std::string::npos)
                << store.LastError();
            EXPECT_NE(store.LastError().find("それまでの印とメモはそのままです"),
                      std::string::npos);
            // The budget is static and would outlive this disk, so the limit is lifted here and
            // does not reach the next case.
            FullDisk::SetBudget(-1);
            EXPECT_EQ(store.Open(), StoreState::Ready);
            EXPECT_TRUE(store.PutRunnerNote(Note(5, 1, 2, Mark::Taikou)));
        }
        // Read through the ordinary file system. Exactly the two single notes may be there: a part
        // of the failed put left behind would show up as notes of venue 6.
        EXPECT_EQ(SqliteUserStore(path).RunnerNotesOf(kDate),
                  (std::vector{Note(5, 1, 1, Mark::Honmei), Note(5, 1, 2, Mark::Taikou)}));
    }
}

// ---------------------------------------------------------------------------------------------

RunnerNote NumberedNote(int i, int venue = 1) {
    // The number decides the whole note, so a reader can rebuild what a child process wrote from i
    // alone. i = 200 gives venue 2, race 1, horse 9, mark 1 + 200 % 7 = 5 and the memo "memo 200".
    // The venue passed in is where the counting starts.
    return Note(venue + i / 192, 1 + i / 16 % 12, 1 + i % 16, MarkFromNumber(1 + i % 7).value(),
                "memo " + std::to_string(i));
}

TEST(SqliteUserStore, AWriterKilledMidWayLeavesEveryCommittedNote) {
    TempDir dir;
    const std::string path = dir.Path("notes.sqlite");
    int reports[2];
    ASSERT_EQ(::pipe(reports), 0);
    // Forked before this process has opened the store, because an SQLite connection must not be
    // carried over a fork.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(reports[0]);
        SqliteUserStore store(path);
        // Runs until it is killed. A number goes into the pipe after its put has returned true, so
        // each number the parent reads stands for a note that was reported as stored.
        for (int i = 0;; ++i)
            if (store.PutRunnerNote(NumberedNote(i)) && ::write(reports[1], &i, sizeof i) < 0)
                ::_exit(1);
    }
    ::close(reports[1]);
    std::vector<int> committed;
    // Waits for 40 reports, so that the kill falls into the midst of steady writing. The read also
    // ends the loop if the child dies early, and the count below then fails.
    for (int i; committed.size() < 40 && ::read(reports[0], &i, sizeof i) == sizeof i;)
        committed.push_back(i);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The child went on between the 40th report and the kill, and those reports are still in the
    // pipe. The loop ends because the parent has closed its own write end and the child is gone,
    // so the read returns 0.
    for (int i; ::read(reports[0], &i, sizeof i) == sizeof i;) committed.push_back(i);
    ::close(reports[0]);
    ASSERT_GE(committed.size(), 40u);

    // Opening has to bring the file back to a sound state by itself, with no repair by the caller:
    // the killed child never closed its store.
    SqliteUserStore store(path);
    ASSERT_EQ(store.Open(), StoreState::Ready) << store.LastError();
    const std::vector<RunnerNote> notes = store.RunnerNotesOf(kDate);
    for (int i : committed)
        EXPECT_NE(std::find(notes.begin(), notes.end(), NumberedNote(i)), notes.end()) << i;
    EXPECT_LE(notes.size(), committed.size() + 1);  // at most the one being written besides
}

TEST(SqliteUserStore, TwoProgramsWritingAtOnceLoseNothing) {
    TempDir dir;
    const std::string path = dir.Path("notes.sqlite");
    constexpr int kEach = 40;
    // Used as a starting gate and not to carry data: nothing is written to it. A read returns 0
    // once every copy of the write end is closed, which is when the parent closes the last one,
    // after both forks.
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    pid_t children[2];
    for (int k = 0; k < 2; ++k) {
        children[k] = ::fork();
        if (children[k] == 0) {
            ::close(gate[1]);
            char go;
            if (::read(gate[0], &go, 1) < 0) ::_exit(2);  // both start when the gate closes
            // Neither process has made the store beforehand, so the two may also meet while the
            // file and its tables are being made.
            SqliteUserStore store(path);
            // The first child counts from venue 1 and the second from venue 11. With 40 notes each
            // they stay within one venue and share no key, so any note missing at the end was lost
            // and not replaced.
            for (int i = 0; i < kEach; ++i)
                if (!store.PutRunnerNote(NumberedNote(i, 1 + 10 * k))) ::_exit(1);
            ::_exit(0);
        }
    }
    ::close(gate[0]);
    ::close(gate[1]);
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        // The status tells where a child stopped: 1 for a refused put, 2 for a failed read of the
        // gate.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const std::vector<RunnerNote> notes = SqliteUserStore(path).RunnerNotesOf(kDate);
    EXPECT_EQ(notes.size(), 2u * kEach);
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < kEach; ++i)
            EXPECT_NE(std::find(notes.begin(), notes.end(), NumberedNote(i, 1 + 10 * k)),
                      notes.end());
}

// A change of the mark or of the memo is written over the note as stored, read in the same
// transaction: what the other program wrote into the other part stays.
TEST(SqliteUserStore, AChangeOfOnePartKeepsWhatAnotherProgramWroteIntoTheOther) {
    TempDir dir;
    const std::string path = dir.Path("notes.sqlite");
    // Two stores on one file, each with a connection of its own, stand for two running programs.
    SqliteUserStore window(path);
    SqliteUserStore import(path);
    RunnerNote note = Note(5, 11, 3, Mark::Honmei);
    auto set = window.ChangeRunnerNote(note, NotePart::Mark);
    ASSERT_TRUE(set) << window.LastError();
    EXPECT_TRUE(set->before.Empty());
    EXPECT_EQ(set->after, note);
    ASSERT_TRUE(import.PutRunnerNote(Note(5, 11, 3, Mark::Honmei, "imported memo")));
    // The window's own copy still has an empty memo, since it knows nothing of the import.
    // NotePart::Mark lets just the mark of this note count, so the empty memo must not wipe out
    // the imported one.
    note.mark = Mark::Taikou;
    auto changed = window.ChangeRunnerNote(note, NotePart::Mark);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->before, Note(5, 11, 3, Mark::Honmei, "imported memo"));
    EXPECT_EQ(changed->after, Note(5, 11, 3, Mark::Taikou, "imported memo"));
    // The memo confirmed in one window keeps the mark the other set meanwhile.
    ASSERT_TRUE(import.ChangeRunnerNote(Note(5, 11, 3, Mark::Tanana), NotePart::Mark));
    // The window's note still says Taikou although Tanana is stored by now. With NotePart::Memo
    // that stale mark must be passed over.
    note.memo = "window memo";
    changed = window.ChangeRunnerNote(note, NotePart::Memo);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->after, Note(5, 11, 3, Mark::Tanana, "window memo"));
    // Nothing left of either part takes the row away; the same value again writes nothing.
    ASSERT_TRUE(window.ChangeRunnerNote(Note(5, 11, 3, Mark::None), NotePart::Mark));
    // Clearing the mark above leaves the row in place, as it still has a memo. This second change
    // empties the note, and the row goes.
    ASSERT_TRUE(import.ChangeRunnerNote(Note(5, 11, 3, Mark::None, ""), NotePart::Memo));
    EXPECT_TRUE(SqliteUserStore(path).RunnerNotesOf(kDate).empty());
    auto same = window.ChangeRunnerNote(Note(5, 11, 3, Mark::None), NotePart::Mark);
    ASSERT_TRUE(same);
    EXPECT_TRUE(same->before.Empty() && same->after.Empty());
}

// Two programs changing one runner at once, one its mark and the other its memo, lose none
// of each other's changes.
TEST(SqliteUserStore, TwoProgramsChangingOneRunnerKeepBothParts) {
    TempDir dir;
    const std::string path = dir.Path("notes.sqlite");
    // Made before the forks and closed at once, so that the children compete over the one note and
    // not over making the tables.
    ASSERT_EQ(SqliteUserStore(path).Open(), StoreState::Ready);
    constexpr int kEach = 60;
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    pid_t children[2];
    for (int k = 0; k < 2; ++k) {
        children[k] = ::fork();
        if (children[k] == 0) {
            ::close(gate[1]);
            char go;
            if (::read(gate[0], &go, 1) < 0) ::_exit(2);
            SqliteUserStore store(path);
            for (int i = 0; i < kEach; ++i) {
                // Both parts are filled in by both children, yet each names one part. If the
                // unnamed part were written too, the children would overwrite each other with
                // values that look valid.
                RunnerNote note =
                    Note(5, 11, 3, MarkFromNumber(1 + i % 7).value(), "memo " + std::to_string(i));
                if (!store.ChangeRunnerNote(note, k == 0 ? NotePart::Mark : NotePart::Memo))
                    ::_exit(1);
            }
            ::_exit(0);
        }
    }
    ::close(gate[0]);
    ::close(gate[1]);
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    // Each child changes its own part in order, so both must end on the last step, i = 59: mark 1
    // + 59 % 7 = 4 and "memo 59". A change made over an outdated reading could put back an older
    // value of the other part.
    EXPECT_EQ(SqliteUserStore(path).RunnerNotesOf(kDate),
              std::vector{Note(5, 11, 3, MarkFromNumber(1 + (kEach - 1) % 7).value(),
                               "memo " + std::to_string(kEach - 1))});
}

}  // namespace

// Earlier programs dated every day 20yy, so a day of 1999 was kept under 2099. Bringing such a
// store up moves the keys of 2070-2099 (days not yet run) back a century, and only those.
TEST(SqliteUserStore, AFifthVersionStoreGetsItsCenturyBackForDaysOf2070To2099) {
    TempDir dir;
    const std::string path = dir.Path("notes.sqlite");
    {
        SqliteUserStore store(path);
        ASSERT_EQ(store.Open(), StoreState::Ready);
        // The dates stand on both sides of the limit: 2070 moves and 2069 does not. The two notes
        // at venue 6, race 2, horse 2 would meet under 1998-03-03; as that key is taken, the one
        // of 2098 stays where it is and neither is lost.
        ASSERT_TRUE(store.PutNotes({Note(5, 11, 4, Mark::Honmei, "99年", "2099-01-01"),
                                    Note(5, 1, 1, Mark::Taikou, "70年", "2070-06-01"),
                                    Note(5, 1, 1, Mark::Tanana, "69年", "2069-12-31"),
                                    Note(5, 1, 1, Mark::Renka, "今", kDate),
                                    // Imported with its year named: it keeps its place.
                                    Note(6, 2, 2, Mark::Hoshi, "自分で", "1998-03-03"),
                                    Note(6, 2, 2, Mark::Chuui, "旧い規則", "2098-03-03")},
                                   {{{"2099-01-01", 5, 11}, "レースの99年"}}));
        ASSERT_TRUE(
            store.PutFigures({{"2099-01-01"}, {{"S", 0, {{{"2099-01-01", 5, 11, 4}, 7}}}}}));
        RunnerResult won;
        won.key = {"2099-01-01", 5, 11, 4};
        won.horseName = "テストホース";
        won.finish = 1;
        ASSERT_TRUE(store.PutResults({{"2099-01-01"}, {won}}));
    }
    // Sets the version back once the store is closed, so the next Open() takes these rows for a
    // fifth-version store and brings it up.
    ASSERT_TRUE(RawDb(path).Exec("PRAGMA user_version = 5"));

    SqliteUserStore store(path);
    ASSERT_EQ(store.Open(), StoreState::Ready) << store.LastError();
    // Joins the memos of one day, each closed by a semicolon. An empty day gives an empty string,
    // and a second note on a day would show as a longer one.
    const auto memos = [&](const std::string& date) {
        std::string text;
        for (const RunnerNote& n : store.RunnerNotesOf(date)) text += n.memo + ";";
        return text;
    };
    // Asks for the old and the new place of the days that move, so a row copied without being
    // removed would be found under its old date.
    const struct {
        const char* date;
        const char* memos;
    } kept[] = {
        {"1999-01-01", "99年;"}, {"2099-01-01", ""},        {"1970-06-01", "70年;"},
        {"2070-06-01", ""},      {"2069-12-31", "69年;"},   {"1969-12-31", ""},
        {"2026-12-19", "今;"},   {"1998-03-03", "自分で;"}, {"2098-03-03", "旧い規則;"},
    };
    for (const auto& k : kept) EXPECT_EQ(memos(k.date), k.memos) << k.date;
    ASSERT_EQ(store.RaceNotesOf("1999-01-01").size(), 1u);
    EXPECT_EQ(store.RaceNotesOf("1999-01-01").front().memo, "レースの99年");
    ASSERT_EQ(store.FiguresOf("1999-01-01").size(), 1u);
    EXPECT_TRUE(store.FiguresOf("2099-01-01").empty());
    ASSERT_EQ(store.ResultsOf("1999-01-01").size(), 1u);
    // The date inside the key must have moved as well, not just the day under which the row is
    // found.
    EXPECT_EQ(store.ResultsOf("1999-01-01").front().key.date, "1999-01-01");
    EXPECT_TRUE(store.ResultsOf("2099-01-01").empty());
    EXPECT_EQ(RawDb(path).Value("PRAGMA user_version"), "6");
}

// A fifth-version store that can only be read is not brought up, and keeps every byte; a day of
// 1999 is found under 2099 all the same, and under 1999 where an import named that year.
TEST(SqliteUserStore, AReadOnlyFifthVersionStoreShowsItsDaysOf1999) {
    TempDir dir;
    fs::permissions(dir.Root(), fs::perms(0755));
    const std::string folder = dir.Path("ro");
    fs::create_directory(folder);
    const std::string path = folder + "/notes.sqlite";
    {
        SqliteUserStore store(path);
        ASSERT_EQ(store.Open(), StoreState::Ready);
        ASSERT_TRUE(store.PutNotes({Note(5, 11, 4, Mark::Honmei, "99年", "2099-01-01"),
                                    Note(6, 2, 2, Mark::Hoshi, "自分で", "1998-03-03"),
                                    Note(6, 2, 2, Mark::Chuui, "旧い規則", "2098-03-03")},
                                   {{{"2099-01-01", 5, 11}, "レースの99年"}}));
        ASSERT_TRUE(
            store.PutFigures({{"2099-01-01"}, {{"S", 0, {{{"2099-01-01", 5, 11, 4}, 7}}}}}));
        RunnerResult won;
        won.key = {"2099-01-01", 5, 11, 4};
        won.finish = 1;
        ASSERT_TRUE(store.PutResults({{"2099-01-01"}, {won}}));
    }
    // Done while the file can still be written, and before its bytes are taken for the comparison.
    ASSERT_TRUE(RawDb(path).Exec("PRAGMA user_version = 5"));
    const std::string before = Bytes(path);
    fs::permissions(path, fs::perms(0444));
    fs::permissions(folder, fs::perms(0555));
    const auto out = InChild(true, [&] {
        SqliteUserStore store(path);
        std::ostringstream s;
        s << StateName(store.Open());
        // 1998-03-03 must give the row stored under that year and not also the one of 2098 with
        // the same venue, race and horse; that one must still be found under its own date.
        for (const char* date : {"1999-01-01", "1998-03-03", "2098-03-03"})
            for (const RunnerNote& n : store.RunnerNotesOf(date))
                s << "|" << n.key.date << " " << n.memo;
        for (const RaceNote& n : store.RaceNotesOf("1999-01-01"))
            s << "|" << n.key.date << " " << n.memo;
        // The key inside the figure has to show the year that was asked for, although the file has
        // 2099.
        for (const FigureOfDay& f : store.FiguresOf("1999-01-01"))
            s << "|" << f.values.at(0).key.date << " " << f.name;
        for (const RunnerResult& r : store.ResultsOf("1999-01-01"))
            s << "|" << r.key.date << " " << r.finish;
        return s.str();
    });
    fs::permissions(folder, fs::perms(0755));
    if (!out) GTEST_SKIP() << "no unprivileged user to run as";
    // Every line of 1999 shows that year, while the file below still has the rows under 2099: the
    // century is changed in what is read, not in what is stored.
    EXPECT_EQ(*out,
              "ReadOnly|1999-01-01 99年|1998-03-03 自分で|2098-03-03 旧い規則"
              "|1999-01-01 レースの99年|1999-01-01 S|1999-01-01 1");
    EXPECT_TRUE(Bytes(path) == before);
    EXPECT_EQ(Names(folder), std::set<std::string>{"notes.sqlite"});
}
