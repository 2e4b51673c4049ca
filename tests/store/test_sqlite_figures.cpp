// The fan's figures in the user's store: what an import replaces and keeps (as the store held
// in memory does), taking a figure out, a store of the first version, and a failing import.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "CoreTestSupport.h"
#include "StoreTestSupport.h"
#include "store/SqliteUserStore.h"

namespace fs = std::filesystem;

namespace {

// Dates are ISO text, as the stores take them. An import names the days it covers apart from its
// values, so a test can cover a day and give it no value, which empties that day. ExpectSame()
// looks at just these three days: a step that touches another day needs it added there.
const std::string kDay1 = "2026-12-19";
const std::string kDay2 = "2026-12-20";
const std::string kDay3 = "2026-12-26";

// The key comes first, in the order date, venue, race, horse; the last argument is the figure's
// value.
FigureValue V(const std::string& date, int venue, int race, int horse, double value) {
    return {{date, venue, race, horse}, value};
}

// The list without the times of import, which the two stores take from different clocks.
std::vector<FigureInfo> Listed(UserStore& store) {
    std::vector<FigureInfo> list = store.Figures();
    for (FigureInfo& f : list) f.importedAt.clear();
    return list;
}

// Gives one line for each figure, in the order the store returned them, so comparing two texts
// also compares the order of figures and values. A line reads name/decimals:
// date,venue,race,horse=value. The stream prints six significant digits, so values that differ
// only beyond that look the same here.
std::string Shown(const std::vector<FigureOfDay>& days) {
    std::ostringstream out;
    for (const FigureOfDay& day : days) {
        out << day.name << "/" << day.decimals << ":";
        for (const FigureValue& v : day.values)
            out << " " << v.key.date << "," << v.key.venue << "," << v.key.race << ","
                << v.key.horse << "=" << v.value;
        out << "\n";
    }
    return out.str();
}

// The list and the values are compared separately: Listed() covers the figures' entries, Shown()
// the decimals and values of each day. The memory store serves as the model, so a rule broken in
// the same way by both passes here; the literal checks at the end of the import test guard against
// that.
void ExpectSame(UserStore& sqlite, UserStore& memory) {
    EXPECT_EQ(Listed(sqlite), Listed(memory));
    for (const std::string& date : {kDay1, kDay2, kDay3})
        EXPECT_EQ(Shown(sqlite.FiguresOf(date)), Shown(memory.FiguresOf(date))) << date;
}

// One step of a fan's work: an import, or a figure taken out.
struct Step {
    const char* name;
    FigureImport import;
    std::string deleted;  // when not empty: this figure is taken out instead
    bool answer = true;
};

// Many values of a figure, some days in runs and some taking turns.
FigureImport ManyValues() {
    // Makes 360 values with no key twice, all of one figure: 215 on kDay2 and 145 on kDay3. The
    // import test relies on that total, and the day counts on both days having values. kDay1 is
    // not covered, so what it holds must survive this import.
    FigureImport import{{kDay2, kDay3}, {{"上がり", 1, {}}}};
    std::vector<FigureValue>& values = import.figures[0].values;
    // A run on one day: 12 races of 10 horses fill venue 1 with the first 120 values, and the
    // other 80 go to races 1 to 8 of venue 2. For i = 125 that gives venue 2, race 1, horse 6.
    for (int i = 0; i < 200; ++i)
        values.push_back(V(kDay2, 1 + i / 120, 1 + i / 10 % 12, 1 + i % 10, i));
    // The day changes with each value, odd i to kDay2 and even i to kDay3, 15 each, so a store
    // cannot count on a day's values coming together. The values run from 0 down to -29.
    for (int i = 0; i < 30; ++i) values.push_back(V(i % 2 ? kDay2 : kDay3, 9, 12, 1 + i, -i));
    for (int i = 0; i < 130; ++i) values.push_back(V(kDay3, 2, 1 + i / 18, 1 + i % 18, 0.5 * i));
    return import;
}

// Both stores take the same steps in one sequence, and each step builds on what the ones before it
// left. After step two スピード has only horse 3 on kDay1 but still its 70 on kDay2; step three takes
// that 70 away by covering kDay2 without a value. Step four replaces the 33.9 of 上がり, whose day it
// covers. A step added or moved changes the literal results checked after the loop.
TEST(SqliteFigures, ImportsReplaceTheirDaysAsTheMemoryStoreDoes) {
    const Step steps[] = {
        {"two figures over two days",
         {{kDay1, kDay2},
          {{"スピード",
            1,
            {V(kDay1, 5, 11, 1, 85.5), V(kDay1, 5, 11, 2, -3.25), V(kDay2, 6, 1, 1, 70)}},
           {"ペース", 0, {V(kDay1, 5, 11, 1, 1)}}}},
         "",
         true},
        {"the same figure again for one day: that day's values replaced, the other day kept",
         {{kDay1}, {{"スピード", 2, {V(kDay1, 5, 11, 3, 9.125)}}}},
         "",
         true},
        {"a new figure; a column without values empties its figure's days only",
         {{kDay2, kDay3}, {{"上がり", 1, {V(kDay3, 8, 12, 18, 33.9)}}, {"スピード", 0, {}}}},
         "",
         true},
        {"many values replace those of their days", ManyValues(), "", true},
        {"a figure taken out with its values", {}, "ペース", true},
        {"a figure not there", {}, "ペース", false},
        {"a name taken out comes back new",
         {{kDay1}, {{"ペース", 0, {V(kDay1, 1, 1, 1, 0)}}}},
         "",
         true},
    };
    TempDir dir;
    const std::string path = dir.Path("notes.sqlite");
    // No Open() comes before the first import, so the store must get its file ready within
    // PutFigures() itself.
    SqliteUserStore sqlite(path);
    MemoryUserStore memory;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The answer of a step is compared only for a figure taken out; an import has to succeed.
        if (step.deleted.empty()) {
            ASSERT_TRUE(sqlite.PutFigures(step.import)) << sqlite.LastError();
            ASSERT_TRUE(memory.PutFigures(step.import));
        } else {
            EXPECT_EQ(sqlite.DeleteFigure(step.deleted), step.answer);
            EXPECT_EQ(memory.DeleteFigure(step.deleted), step.answer);
        }
        ExpectSame(sqlite, memory);
    }
    // The decimals are those of the latest import naming the figure: スピード went 1, 2, 0, although
    // the last of these brought no value. The 0 of ペース shows that a value of zero is kept as a
    // value and not taken for a missing one.
    EXPECT_EQ(Shown(sqlite.FiguresOf(kDay1)),
              "スピード/0: 2026-12-19,5,11,3=9.125\nペース/0: 2026-12-19,1,1,1=0\n");
    // A second store object on the same path, opened while the first still lives, sees only what
    // has reached the database.
    SqliteUserStore reopened(path);
    ExpectSame(reopened, memory);
    // Listed() clears the times, so their form is checked here: date, a space, hours and minutes.
    // regex_match has to cover the whole text, so seconds after it would fail.
    const std::regex minute(R"(\d{4}-\d\d-\d\d \d\d:\d\d)");
    for (const FigureInfo& f : reopened.Figures())
        EXPECT_TRUE(std::regex_match(f.importedAt, minute)) << f.importedAt;
    // It is last although ペース was put back after it, so the list does not follow the order of
    // import.
    EXPECT_EQ(reopened.Figures().back().name, "上がり");
    // 200 + 30 + 130 values from ManyValues(); the earlier 33.9 on kDay3 is no longer counted.
    EXPECT_EQ(reopened.Figures().back().rows, 360);
    // A store with no figure's values of the day lists none.
    EXPECT_TRUE(reopened.FiguresOf("2027-01-05").empty());
}

// A store as the first version of the program left it, with a mark and a race memo.
void MakeFirstVersionStore(const std::string& path, bool withId = true) {
    // The connection closes when the function returns. As the last one on a WAL database it then
    // moves the log into the main file, so callers find the whole store in that one file.
    RawDb raw(path);
    // A failed ASSERT leaves only this function, and the calling test runs on. The mark stored as
    // 1 is what the tests expect back as Mark::Honmei, and user_version = 1 is what makes this a
    // first-version store.
    ASSERT_TRUE(
        raw.Exec("PRAGMA journal_mode=WAL;"
                 "CREATE TABLE runner_notes ("
                 " race_date TEXT NOT NULL, venue INTEGER NOT NULL, race INTEGER NOT NULL,"
                 " horse INTEGER NOT NULL, horse_name TEXT NOT NULL DEFAULT '',"
                 " mark INTEGER NOT NULL DEFAULT 0, memo TEXT NOT NULL DEFAULT '',"
                 " updated TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ','now')),"
                 " PRIMARY KEY (race_date, venue, race, horse)) WITHOUT ROWID;"
                 "CREATE TABLE race_notes ("
                 " race_date TEXT NOT NULL, venue INTEGER NOT NULL, race INTEGER NOT NULL,"
                 " memo TEXT NOT NULL DEFAULT '',"
                 " updated TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ','now')),"
                 " PRIMARY KEY (race_date, venue, race)) WITHOUT ROWID;"
                 "PRAGMA user_version = 1;"
                 "INSERT INTO runner_notes (race_date, venue, race, horse, horse_name, mark, memo)"
                 " VALUES ('2026-12-19', 5, 11, 3, 'アオゾラ', 1, '逃げ');"
                 "INSERT INTO race_notes (race_date, venue, race, memo)"
                 " VALUES ('2026-12-19', 5, 11, 'スロー');"));
    if (withId) {
        // The number has to equal SqliteUserStore::kApplicationId. The id is set apart from the
        // tables so that a store can also be made with SQLite's default of 0.
        ASSERT_TRUE(raw.Exec("PRAGMA application_id = 1262637647"));
    }
}

// Opening brings the store up to date, and the result is looked at in three ways: through the
// store that did it, through a raw connection to the tables, and through a store opened
// afterwards. The inner block ends the first store before the raw connection reads. The second
// store shows that the notes and the new figure last beyond the first one.
TEST(SqliteFigures, AFirstVersionStoreGetsTheFigureTablesAndKeepsItsNotes) {
    TempDir dir;
    const std::string path = dir.Path("notes.sqlite");
    MakeFirstVersionStore(path);
    const RunnerNote mark{{kDay1, 5, 11, 3}, "アオゾラ", Mark::Honmei, "逃げ"};
    const RaceNote memo{{kDay1, 5, 11}, "スロー"};
    {
        SqliteUserStore store(path);
        ASSERT_EQ(store.Open(), StoreState::Ready) << store.LastError();
        EXPECT_EQ(store.RunnerNotesOf(kDay1), std::vector{mark});
        EXPECT_EQ(store.RaceNotesOf(kDay1), std::vector{memo});
        EXPECT_TRUE(store.Figures().empty());
        ASSERT_TRUE(store.PutFigures({{kDay1}, {{"S", 1, {V(kDay1, 5, 11, 3, 1.5)}}}}));
    }
    RawDb raw(path);
    // Compared with the constant and not a literal, so a later schema version does not break this
    // check.
    EXPECT_EQ(raw.Value("PRAGMA user_version"), std::to_string(SqliteUserStore::kSchemaVersion));
    EXPECT_EQ(raw.Value("SELECT group_concat(name) FROM pragma_table_info('figures')"),
              "id,name,decimals,imported_at");
    EXPECT_EQ(raw.Value("SELECT group_concat(name) FROM pragma_table_info('figure_values')"),
              "figure,race_date,venue,race,horse,value");
    // In table_info, pk is 0 for a column outside the primary key and otherwise its place in the
    // key, so value drops out. All five columns must be there: without race_date, for one, a horse
    // could hold a single value over all days.
    EXPECT_EQ(raw.Value("SELECT group_concat(name) FROM pragma_table_info('figure_values')"
                        " WHERE pk > 0 ORDER BY pk"),
              "figure,race_date,venue,race,horse");
    SqliteUserStore reopened(path);
    EXPECT_EQ(reopened.RunnerNotesOf(kDay1), std::vector{mark});
    EXPECT_EQ(Shown(reopened.FiguresOf(kDay1)), "S/1: 2026-12-19,5,11,3=1.5\n");
}

// The first program made its stores without the application id: such a store, known by its
// notes' columns, is brought up to date with its notes and given the id; another program's
// tables of the same names are not (NeverChangesADamagedOrForeignFile).
TEST(SqliteFigures, AFirstVersionStoreMadeWithoutTheIdKeepsItsNotesAndGetsTheId) {
    TempDir dir;
    const std::string path = dir.Path("notes.sqlite");
    MakeFirstVersionStore(path, false);
    // The temporary connection closes at the end of this statement, before the store opens the
    // file. The check makes sure that the store starts without an id; otherwise the one found at
    // the end would prove nothing.
    ASSERT_EQ(RawDb(path).Value("PRAGMA application_id"), "0");
    {
        SqliteUserStore store(path);
        ASSERT_EQ(store.Open(), StoreState::Ready) << store.LastError();
        const RunnerNote mark{{kDay1, 5, 11, 3}, "アオゾラ", Mark::Honmei, "逃げ"};
        EXPECT_EQ(store.RunnerNotesOf(kDay1), std::vector{mark});
    }
    RawDb raw(path);
    EXPECT_EQ(raw.Value("PRAGMA application_id"), std::to_string(SqliteUserStore::kApplicationId));
    EXPECT_EQ(raw.Value("PRAGMA user_version"), std::to_string(SqliteUserStore::kSchemaVersion));
}

// A store of the second version, made with its statements: it takes horse_code and keeps
// every note and figure; a note written then keeps its code.
TEST(SqliteFigures, ASecondVersionStoreGetsTheHorseCodeAndKeepsItsNotesAndFigures) {
    TempDir dir;
    const std::string path = dir.Path("notes.sqlite");
    MakeFirstVersionStore(path);
    // Adds to a first-version store what the second brought, so the notes made there are part of
    // this test too. The version is raised by hand, since these statements run past the store.
    ASSERT_TRUE(RawDb(path).Exec(
        "CREATE TABLE figures ("
        " id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE,"
        " decimals INTEGER NOT NULL DEFAULT 0, imported_at TEXT NOT NULL DEFAULT '');"
        "CREATE TABLE figure_values ("
        " figure INTEGER NOT NULL REFERENCES figures (id), race_date TEXT NOT NULL,"
        " venue INTEGER NOT NULL, race INTEGER NOT NULL, horse INTEGER NOT NULL,"
        " value REAL NOT NULL,"
        " PRIMARY KEY (figure, race_date, venue, race, horse)) WITHOUT ROWID;"
        "PRAGMA user_version = 2;"
        "INSERT INTO figures (id, name, decimals) VALUES (1, 'S', 1);"
        "INSERT INTO figure_values VALUES (1, '2026-12-19', 5, 11, 3, 1.5);"));
    const RunnerNote old{{kDay1, 5, 11, 3}, "アオゾラ", Mark::Honmei, "逃げ"};
    // Horse 4 of the same race, so that its row sorts behind the old note of horse 3.
    const RunnerNote coded{{kDay1, 5, 11, 4}, "ヨルキング", Mark::Taikou, "", "24100401"};
    {
        SqliteUserStore store(path);
        ASSERT_EQ(store.Open(), StoreState::Ready) << store.LastError();
        EXPECT_EQ(store.RunnerNotesOf(kDay1), std::vector{old});
        EXPECT_EQ(Shown(store.FiguresOf(kDay1)), "S/1: 2026-12-19,5,11,3=1.5\n");
        ASSERT_TRUE(store.PutRunnerNote(coded)) << store.LastError();
    }
    RawDb raw(path);
    EXPECT_EQ(raw.Value("PRAGMA user_version"), std::to_string(SqliteUserStore::kSchemaVersion));
    // horse_code comes after updated, at the end, where ALTER TABLE puts an added column.
    EXPECT_EQ(raw.Value("SELECT group_concat(name) FROM pragma_table_info('runner_notes')"),
              "race_date,venue,race,horse,horse_name,mark,memo,updated,horse_code");
    SqliteUserStore reopened(path);
    // The outer parentheses are needed: the preprocessor would split the macro's arguments at the
    // comma within the braces.
    EXPECT_EQ(reopened.RunnerNotesOf(kDay1), (std::vector{old, coded}));
    EXPECT_EQ(reopened.RaceNotesOf(kDay1).size(), 1u);
    // A note written again with another code takes it.
    RunnerNote recoded = coded;
    // The key is unchanged, so this writes over the note of horse 4 and adds none; back() below is
    // still that horse.
    recoded.horseCode = "24100000";
    ASSERT_TRUE(reopened.PutRunnerNote(recoded));
    EXPECT_EQ(reopened.RunnerNotesOf(kDay1).back().horseCode, "24100000");
}

// Where it cannot be made anew, a store of the first version is read as it is.
TEST(SqliteFigures, AReadOnlyFirstVersionStoreShowsItsNotesAndNoFigures) {
    TempDir dir;
    // The child may run as another user, who needs the right to pass through this folder to reach
    // the store at all.
    fs::permissions(dir.Root(), fs::perms(0755));
    const std::string folder = dir.Path("ro");
    const std::string path = folder + "/notes.sqlite";
    fs::create_directory(folder);
    MakeFirstVersionStore(path);
    // Taken after the store is made and before it is locked: the bytes to compare with at the end.
    const std::string before = Bytes(path);
    fs::permissions(path, fs::perms(0444));
    // The folder is closed as well as the file, because SQLite makes its journal, -wal and -shm
    // files beside the database and could otherwise create them.
    fs::permissions(folder, fs::perms(0555));
    // The store is opened within the child, after its user has changed, so the file modes apply to
    // it even when the tests run as root. Only text comes back through the pipe, so the results
    // are put into one string and checked by the parent.
    const auto out = InChild(true, [&] {
        SqliteUserStore store(path);
        std::ostringstream s;
        // Since C++17 the operands of << are evaluated from left to right, so Open() runs before
        // the reads. The expected text stands for the state, one runner note, no figures in the
        // list and none of the day (00), and a refused import (0).
        s << StateName(store.Open()) << "|" << store.RunnerNotesOf(kDay1).size() << "|"
          << store.Figures().size() << store.FiguresOf(kDay1).size() << "|"
          << store.PutFigures({{kDay1}, {{"S", 0, {V(kDay1, 5, 11, 3, 1)}}}});
        return s.str();
    });
    // Done before the skip and the checks, whatever the child did: until the folder can be written
    // again, the file in it cannot be deleted.
    fs::permissions(folder, fs::perms(0755));
    if (!out) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(*out, "ReadOnly|1|00|0");
    // EXPECT_EQ would print the bytes of both files on a failure.
    EXPECT_TRUE(Bytes(path) == before);
}

// The store holds one figure, then gets an import that would change it, empty its day and add a
// second figure, and that is refused at its last value. Afterwards the list, the values and the
// covered days must be as before, and the same import must succeed once the cause is gone.
TEST(SqliteFigures, AnImportFailingHalfWayChangesNothing) {
    TempDir dir;
    const std::string path = dir.Path("notes.sqlite");
    SqliteUserStore store(path);
    const FigureImport first{{kDay1}, {{"S", 0, {V(kDay1, 5, 11, 1, 1), V(kDay1, 5, 11, 2, 2)}}}};
    ASSERT_TRUE(store.PutFigures(first));
    // Kept whole, with the time of import, unlike in Listed(): the failed import may not touch
    // that either.
    const std::vector<FigureInfo> listed = store.Figures();
    const std::string shown = Shown(store.FiguresOf(kDay1));
    // Another program's trigger refuses the value 13: the import fails at its last value.
    RawDb other(path);
    // RAISE(ABORT) undoes only the statement that met it and leaves the transaction open, so the
    // rows inserted before it go away only if the store rolls back.
    ASSERT_TRUE(
        other.Exec("CREATE TRIGGER refuse BEFORE INSERT ON figure_values WHEN NEW.value = 13"
                   " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // S gets 1 decimal instead of 0 and kDay1 is covered without values, so a trace of this import
    // would show in the text for kDay1 as S/1 or as missing values.
    FigureImport second{{kDay1, kDay2}, {{"S", 1, {}}, {"T", 0, {}}}};
    // Keys stay distinct: the race grows by one after 18 horses, so horse = 17 gives race 1,
    // number 18, and horse = 18 gives race 2, number 1.
    for (int horse = 1; horse <= 2000; ++horse) {
        second.figures[0].values.push_back(V(kDay2, 5, 1 + horse / 18, 1 + horse % 18, 0.5));
        second.figures[1].values.push_back(V(kDay2, 5, 1 + horse / 18, 1 + horse % 18, 2));
    }
    // The last of 4000 values, in the second figure, so S is complete and T lacks one value when
    // the refusal comes.
    second.figures[1].values.back().value = 13;
    EXPECT_FALSE(store.PutFigures(second));
    // The user must be told that the earlier figures are unchanged, which the checks below then
    // confirm.
    EXPECT_NE(store.LastError().find("それまでの指数はそのままです"), std::string::npos)
        << store.LastError();
    EXPECT_EQ(store.Open(), StoreState::Ready);
    EXPECT_EQ(store.Figures(), listed);
    EXPECT_EQ(Shown(store.FiguresOf(kDay1)), shown);
    EXPECT_TRUE(store.FiguresOf(kDay2).empty());
    // Dropping the trigger needs the write lock, so this would also fail if the store still held
    // its transaction open.
    ASSERT_TRUE(other.Exec("DROP TRIGGER refuse"));
    EXPECT_TRUE(store.PutFigures(second)) << store.LastError();
    EXPECT_EQ(store.Figures().size(), 2u);
}

}  // namespace

// The day list's marks: what each day holds, counted over the store as the memory store counts
// it; a store of the first version counts its notes and no figures.
TEST(SqliteFigures, DaysWithNotesAndFiguresAreCountedAsTheMemoryStoreCountsThem) {
    // An import counts figures and not values: S has two values on kDay1 and counts once. The
    // notes differ in what they hold, so that marks, memos and race memos are counted apart.
    TempDir dir;
    SqliteUserStore sqlite(dir.Path("notes.sqlite"));
    MemoryUserStore memory;
    // On kDay1 two of three runners have a mark and two have a memo: B has only a memo, A only a
    // mark, C both.
    const std::vector<RunnerNote> runners = {
        {{kDay1, 5, 11, 1}, "A", Mark::Honmei, ""},
        {{kDay1, 5, 11, 2}, "B", Mark::None, "逃げ"},
        {{kDay1, 6, 1, 2}, "C", Mark::Keshi, "出遅れ"},
        {{kDay2, 5, 1, 1}, "D", Mark::Taikou, ""},
    };
    const std::vector<RaceNote> races = {{{kDay1, 5, 11}, "スロー"}, {{kDay3, 8, 12}, "重"}};
    const FigureImport figures{{kDay1, kDay2},
                               {{"S", 0, {V(kDay1, 5, 11, 1, 1), V(kDay1, 5, 11, 2, 2)}},
                                {"P", 0, {V(kDay2, 5, 1, 1, 3)}}}};
    // Both pointers are cast because a braced list in a range-for needs a single element type.
    for (UserStore* store : {static_cast<UserStore*>(&sqlite), static_cast<UserStore*>(&memory)}) {
        ASSERT_TRUE(store->PutNotes(runners, races)) << store->LastError();
        ASSERT_TRUE(store->PutFigures(figures)) << store->LastError();
        // A second import covering kDay2 again. It names only 上がり, so the value of P on that day
        // stays and the day counts two figures.
        ASSERT_TRUE(store->PutFigures(ManyValues())) << store->LastError();
    }
    // The counts are marks, runner memos, race memos and figures, in that order. kDay2 tells the
    // first two apart: D has a mark and no memo. kDay3 has no runner note but is still listed, for
    // its race memo and its figure.
    const std::map<std::string, DayNoteCounts> expected = {
        {kDay1, {2, 2, 1, 1}},  // S
        {kDay2, {1, 0, 0, 2}},  // P and 上がり
        {kDay3, {0, 0, 1, 1}},  // 上がり
    };
    EXPECT_EQ(sqlite.NoteCountsByDay(), expected);
    EXPECT_EQ(memory.NoteCountsByDay(), expected);

    const std::string old = dir.Path("old.sqlite");
    MakeFirstVersionStore(old);
    SqliteUserStore first(old);
    // The one runner note there has both a mark and a memo, and so counts in both places.
    EXPECT_EQ(first.NoteCountsByDay(),
              (std::map<std::string, DayNoteCounts>{{kDay1, {1, 1, 1, 0}}}));
}
