// The fan's notes as the document keeps them: where a mark belongs, a horse that changed its
// name, taking a change back, and a store that cannot take them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "data/Sjis.h"
#include "document/NuvraDoc.h"

namespace {

// Race 11 at 東京 (265311) and race 12 (265312), eight runners each, named "HORSE<n>" or as given.
std::string Runners(const std::string& nameOfFirst = "HORSE1") {
    // Gives sixteen lines, two races of eight. Each starts as kRunnerWidth blanks, and the
    // replacements put in exactly as many bytes as they take out, so the line keeps its width and
    // the fixed columns stay in place.
    std::string out;
    for (const char* race : {"265311", "265312"})
        for (int horse = 1; horse <= 8; ++horse) {
            char number[4];
            std::snprintf(number, sizeof number, "%02d", horse);
            std::string line(kRunnerWidth, ' ');
            // Ten bytes of key: venue "05", six digits of race and two of horse number, for
            // example 0526531103.
            line.replace(0, 10, std::string("05") + race + number);
            const std::string name = horse == 1 ? nameOfFirst : "HORSE" + std::to_string(horse);
            line.replace(18, name.size(), name);
            out += line + "\r\n";
        }
    return out;
}

// Gives each test a document with a user store and a counting view attached, one day's runners
// loaded and venue 5 chosen. Tests then change notes through the document and check both what it
// shows and what reached the store.
struct Notes : ::testing::Test, NewDocFixture {
    TempDir dir;
    MemoryUserStore store;
    CountingView view;

    void Read(const std::string& runners, const std::string& date = "261219") {
        // The date travels in the file name, because that is where the document takes the race
        // date from.
        const std::string path = dir.File("KYA" + date + ".txt", runners);
        doc.Day().fileEnabled[kKya] = true;
        // A failing ASSERT leaves only this helper, not the test that called it, so the test would
        // run on.
        ASSERT_TRUE(doc.ReadDataFile(path, kKya));
        // Choosing the venue also selects its first race: the tests work on race 11 without
        // calling ChooseRace.
        doc.ChooseVenue(Sjis("05:東京"));
    }
    void SetUp() override {
        doc.AddView(&view);
        doc.SetUserStore(&store);
        Read(Runners());
    }
    // The view is a member here while the document sits in a base class, so the view is destroyed
    // first. Removing it now keeps the document from holding a pointer to a dead view.
    void TearDown() override { doc.RemoveView(&view); }
};

TEST_F(Notes, AMarkBelongsToTheDateVenueRaceAndHorseNumber) {
    EXPECT_EQ(doc.RaceDate(), "2026-12-19");
    ASSERT_TRUE(doc.SetMark(2, Mark::Honmei));
    // Row 2 counts from zero and so is horse 3; race 11 is the last two digits of 265311, and the
    // venue is the plain 5.
    const RunnerKey key{"2026-12-19", 5, 11, 3};
    ASSERT_EQ(store.runners.count(key), 1u);
    EXPECT_EQ(store.runners[key].mark, Mark::Honmei);
    EXPECT_EQ(store.runners[key].horseName, "HORSE3");
    EXPECT_EQ(doc.MarkOf(2), Mark::Honmei);
    // The mark follows the horse, not the row: sorted the other way it is still horse 3's.
    doc.SortByItem(true, 0, true);
    // With eight rows reversed, horse 3 moves from row 2 to row 8 - 3 = 5, and row 2 now shows
    // horse 6, which has no mark.
    EXPECT_EQ(doc.MarkOf(5), Mark::Honmei);
    EXPECT_EQ(doc.MarkOf(2), Mark::None);
    // Another race of the day has its own.
    doc.ChooseRace("12R");
    for (int row = 0; row < 8; ++row) EXPECT_EQ(doc.MarkOf(row), Mark::None);
}

TEST_F(Notes, AChangeIsWrittenAtOnceAndTellsTheViews) {
    // Loading in SetUp may already have counted updates, so the test measures from the present
    // count.
    const int updates = view.updates;
    ASSERT_TRUE(doc.SetMark(0, Mark::Keshi));
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(view.updates, updates + 1);
    // The same mark again writes nothing.
    ASSERT_TRUE(doc.SetMark(0, Mark::Keshi));
    EXPECT_EQ(store.writes, 1);
    // A memo keeps the mark; no mark and no memo removes the note.
    ASSERT_TRUE(doc.SetHorseMemo(0, "重馬場○\n前走不利"));
    EXPECT_EQ(doc.MarkOf(0), Mark::Keshi);
    EXPECT_EQ(doc.HorseMemoOf(0), "重馬場○\n前走不利");
    ASSERT_TRUE(doc.SetMark(0, Mark::None));
    ASSERT_TRUE(doc.SetHorseMemo(0, ""));
    EXPECT_TRUE(store.runners.empty());
    ASSERT_TRUE(doc.SetRaceMemo("逃げ馬不在"));
    EXPECT_EQ(doc.RaceMemo(), "逃げ馬不在");
    EXPECT_EQ(store.races.size(), 1u);
}

TEST_F(Notes, UndoTakesBackTheChangesInTurn) {
    EXPECT_FALSE(doc.UndoNote());
    ASSERT_TRUE(doc.SetMark(0, Mark::Honmei));
    ASSERT_TRUE(doc.SetMark(0, Mark::Taikou));
    ASSERT_TRUE(doc.SetRaceMemo("memo"));
    // Changes come back newest first: the race memo, then Taikou to Honmei, then Honmei to no
    // mark. Horse and race notes share one history.
    ASSERT_TRUE(doc.UndoNote());
    EXPECT_EQ(doc.RaceMemo(), "");
    ASSERT_TRUE(doc.UndoNote());
    EXPECT_EQ(doc.MarkOf(0), Mark::Honmei);
    ASSERT_TRUE(doc.UndoNote());
    EXPECT_EQ(doc.MarkOf(0), Mark::None);
    // Undoing the first mark removes the record altogether instead of leaving an empty one behind.
    EXPECT_TRUE(store.runners.empty());
    EXPECT_FALSE(doc.CanUndoNote());
}

// One ◎ per race: ◎ on another horse moves it there, the first keeps its memo, and one undo
// brings both back; another race's ◎ stays. Turned off, a race may hold two.
TEST_F(Notes, OneHonmeiPerRaceMovesItAndOneUndoBringsBothBack) {
    doc.SetOneHonmeiPerRace(true);
    ASSERT_TRUE(doc.SetMark(0, Mark::Honmei));
    ASSERT_TRUE(doc.SetHorseMemo(0, "本命候補"));
    doc.ChooseRace("12R");
    ASSERT_TRUE(doc.SetMark(4, Mark::Honmei));
    doc.ChooseRace("11R");
    ASSERT_TRUE(doc.SetMark(2, Mark::Taikou));
    const int writes = store.writes;

    ASSERT_TRUE(doc.SetMark(2, Mark::Honmei));
    EXPECT_EQ(doc.MarkOf(0), Mark::None);
    EXPECT_EQ(doc.HorseMemoOf(0), "本命候補");
    EXPECT_EQ(doc.MarkOf(2), Mark::Honmei);
    EXPECT_EQ(store.runners[(RunnerKey{"2026-12-19", 5, 11, 1})].mark, Mark::None);
    EXPECT_EQ(store.runners[(RunnerKey{"2026-12-19", 5, 11, 3})].mark, Mark::Honmei);
    EXPECT_EQ(store.runners[(RunnerKey{"2026-12-19", 5, 12, 5})].mark, Mark::Honmei);
    EXPECT_EQ(store.writes, writes + 2);

    ASSERT_TRUE(doc.UndoNote());
    EXPECT_EQ(doc.MarkOf(0), Mark::Honmei);
    EXPECT_EQ(doc.HorseMemoOf(0), "本命候補");
    EXPECT_EQ(doc.MarkOf(2), Mark::Taikou);
    EXPECT_EQ(store.runners[(RunnerKey{"2026-12-19", 5, 11, 3})].mark, Mark::Taikou);
    // The next undo is the step before the move: ○ on horse 3.
    ASSERT_TRUE(doc.UndoNote());
    EXPECT_EQ(doc.MarkOf(2), Mark::None);
    EXPECT_EQ(doc.MarkOf(0), Mark::Honmei);

    // ◎ again on the horse that has it moves nothing.
    ASSERT_TRUE(doc.SetMark(0, Mark::Honmei));
    EXPECT_EQ(doc.MarkOf(0), Mark::Honmei);

    doc.SetOneHonmeiPerRace(false);
    ASSERT_TRUE(doc.SetMark(5, Mark::Honmei));
    EXPECT_EQ(doc.MarkOf(0), Mark::Honmei);
    EXPECT_EQ(doc.MarkOf(5), Mark::Honmei);
    ASSERT_TRUE(doc.UndoNote());
    EXPECT_EQ(doc.MarkOf(5), Mark::None);
    EXPECT_EQ(doc.MarkOf(0), Mark::Honmei);
}

// What another program wrote after the window read the day (an import, another window) stays
// when the window changes the other part, and shows; taking the change back takes back only
// the window's own.
TEST_F(Notes, AChangeKeepsWhatWasWrittenBehindTheWindowsBack) {
    const RunnerKey key{"2026-12-19", 5, 11, 1};
    ASSERT_TRUE(doc.SetMark(0, Mark::Honmei));
    store.runners[key].memo = "imported memo";
    ASSERT_TRUE(doc.SetMark(0, Mark::Taikou));
    EXPECT_EQ(store.runners[key].mark, Mark::Taikou);
    EXPECT_EQ(store.runners[key].memo, "imported memo");
    EXPECT_EQ(doc.HorseMemoOf(0), "imported memo");

    store.runners[key].mark = Mark::Tanana;
    const int updates = view.updates;
    ASSERT_TRUE(doc.SetHorseMemo(0, "window memo"));
    EXPECT_EQ(store.runners[key].mark, Mark::Tanana);
    EXPECT_EQ(store.runners[key].memo, "window memo");
    EXPECT_EQ(doc.MarkOf(0), Mark::Tanana);
    EXPECT_EQ(view.updates, updates + 1);

    store.runners[key].mark = Mark::Hoshi;
    ASSERT_TRUE(doc.UndoNote());
    EXPECT_EQ(store.runners[key].memo, "imported memo");
    EXPECT_EQ(store.runners[key].mark, Mark::Hoshi);
    EXPECT_EQ(doc.MarkOf(0), Mark::Hoshi);
    store.runners[key].memo = "";
    ASSERT_TRUE(doc.UndoNote());  // ○ back to ◎
    ASSERT_TRUE(doc.UndoNote());  // ◎ back to none: the note goes
    EXPECT_TRUE(store.runners.empty());
    EXPECT_EQ(doc.MarkOf(0), Mark::None);
}

// The note keeps the horse's code beside its name: eight digits, "" for a horse without one.
TEST_F(Notes, ANoteKeepsTheHorsesCode) {
    std::string runners = Runners();
    const char* codes[] = {"05100023", "  100024", "00000000"};  // horses 1 to 3 of race 11
    for (std::size_t h = 0; h < 3; ++h) runners.replace(h * (kRunnerWidth + 2) + 10, 8, codes[h]);
    Read(runners);
    ASSERT_TRUE(doc.SetMark(0, Mark::Honmei));
    ASSERT_TRUE(doc.SetHorseMemo(1, "逃げ"));
    ASSERT_TRUE(doc.SetMark(2, Mark::Keshi));
    ASSERT_TRUE(doc.SetHorseMemo(3, "差し"));  // a blank code
    const char* expected[] = {"05100023", "00100024", "", ""};
    for (int h = 1; h <= 4; ++h) {
        const RunnerKey key{"2026-12-19", 5, 11, h};
        ASSERT_EQ(store.runners.count(key), 1u) << h;
        EXPECT_EQ(store.runners[key].horseCode, expected[h - 1]) << h;
        EXPECT_EQ(store.runners[key].horseName, "HORSE" + std::to_string(h)) << h;
    }
    // Taken back, the note before it (none) has no code either.
    ASSERT_TRUE(doc.UndoNote());
    EXPECT_EQ(store.runners.count({"2026-12-19", 5, 11, 4}), 0u);
}

TEST_F(Notes, ACorrectedFileWithAnotherNameMakesTheMarkDoubtfulNotMoved) {
    ASSERT_TRUE(doc.SetMark(0, Mark::Honmei));
    EXPECT_FALSE(doc.NoteDoubtful(0));
    // Same date, venue, race and number, so the same key finds the note, but horse 1 now has
    // another name.
    Read(Runners("OTHER HORSE"));
    EXPECT_EQ(doc.MarkOf(0), Mark::Honmei);  // kept, and shown
    EXPECT_TRUE(doc.NoteDoubtful(0));
    // Reading the file must not rewrite the name kept with the note, since the difference between
    // the two names is what shows the doubt.
    EXPECT_EQ(store.runners.begin()->second.horseName, "HORSE1");
    // Marking it again takes the horse now there.
    ASSERT_TRUE(doc.SetMark(0, Mark::Tanana));
    EXPECT_FALSE(doc.NoteDoubtful(0));
}

TEST_F(Notes, NotesWrittenElsewhereShowAtTheNextRaceChangeOrReload) {
    // Put straight into the store behind the document's back, as another program would do it. The
    // document sees it once ChooseRace fetches the notes of race 12.
    store.runners[{"2026-12-19", 5, 12, 4}] = {{"2026-12-19", 5, 12, 4}, "HORSE4", Mark::Hoshi, ""};
    doc.ChooseRace("12R");
    EXPECT_EQ(doc.MarkOf(3), Mark::Hoshi);
    // Race 12 is already loaded, so this note stays unseen until ReloadNotes asks the store again.
    store.runners[{"2026-12-19", 5, 12, 5}] = {{"2026-12-19", 5, 12, 5}, "HORSE5", Mark::Chuui, ""};
    const int updates = view.updates;
    doc.ReloadNotes();
    EXPECT_EQ(doc.MarkOf(4), Mark::Chuui);
    EXPECT_EQ(view.updates, updates + 1);
    doc.ReloadNotes();  // nothing new: no redraw
    EXPECT_EQ(view.updates, updates + 1);
}

TEST_F(Notes, AFailedWriteSaysSoAndKeepsTheEarlierMark) {
    ASSERT_TRUE(doc.SetMark(1, Mark::Renka));
    store.failWrites = true;
    store.error = "ディスクがいっぱいです。";
    // Drops earlier messages so that the count below belongs to the failed write alone.
    notifier.messages.clear();
    EXPECT_FALSE(doc.SetMark(1, Mark::Keshi));
    EXPECT_EQ(doc.MarkOf(1), Mark::Renka);
    // Neither side moves on failure: document and store both still hold Renka.
    EXPECT_EQ(store.runners.begin()->second.mark, Mark::Renka);
    ASSERT_EQ(notifier.messages.size(), 1u);
    // The notifier receives Shift-JIS text, so it is converted before searching for the store's
    // own error text.
    EXPECT_NE(Utf8FromSjis(notifier.messages[0]).find("ディスクがいっぱいです"), std::string::npos);
}

struct StoreStates : ::testing::TestWithParam<StoreState> {};

TEST_P(StoreStates, AStoreThatCannotBeWrittenIsReportedOnceAndTheDayStillOpens) {
    NewDocFixture f;
    TempDir dir;
    MemoryUserStore store;
    // A note that exists beforehand separates the two states: a read-only store can still show it,
    // an unavailable one cannot.
    store.runners[{"2026-12-19", 5, 11, 1}] = {
        {"2026-12-19", 5, 11, 1}, "HORSE1", Mark::Honmei, ""};
    store.state = GetParam();
    f.doc.SetUserStore(&store);
    f.doc.Day().fileEnabled[kKya] = true;
    // The same day is opened twice, because the fault must be reported once and not at each load.
    for (int time = 0; time < 2; ++time) {
        ASSERT_TRUE(f.doc.ReadDataFile(dir.File("KYA261219.txt", Runners()), kKya));
        f.doc.ChooseVenue(Sjis("05:東京"));
    }
    EXPECT_EQ(f.doc.Rows().size(), 8u);
    EXPECT_EQ(f.notifier.messages.size(), 1u);
    EXPECT_FALSE(f.doc.NotesWritable());
    EXPECT_FALSE(f.doc.SetMark(1, Mark::Keshi));
    EXPECT_EQ(f.doc.MarkOf(1), Mark::None);
    // Read-only still shows what is there; an unavailable store shows nothing.
    EXPECT_EQ(f.doc.MarkOf(0), GetParam() == StoreState::ReadOnly ? Mark::Honmei : Mark::None);
}
INSTANTIATE_TEST_SUITE_P(Faults, StoreStates,
                         ::testing::Values(StoreState::ReadOnly, StoreState::Unavailable));

// "runners.txt" carries no date, and without a date a note has no complete key. SetMark therefore
// refuses, and does so without a message, unlike the store faults above.
TEST(NotesOfAnUndatedDay, AreNeitherReadNorWritten) {
    NewDocFixture f;
    TempDir dir;
    MemoryUserStore store;
    f.doc.SetUserStore(&store);
    f.doc.Day().fileEnabled[kKya] = true;
    ASSERT_TRUE(f.doc.ReadDataFile(dir.File("runners.txt", Runners()), kKya));
    f.doc.ChooseVenue(Sjis("05:東京"));
    EXPECT_EQ(f.doc.RaceDate(), "");
    EXPECT_FALSE(f.doc.SetMark(0, Mark::Honmei));
    EXPECT_TRUE(store.runners.empty());
    EXPECT_TRUE(f.notifier.messages.empty());
}

TEST(RaceDateOfRunnerFile, FromTheNameOfTheFile) {
    const struct {
        const char* path;
        const char* date;
    } cases[] = {
        {"/d/KYA261219.txt", "2026-12-19"},
        {"KYB990101.txt", "1999-01-01"},
        {"KYA700101.txt", "1970-01-01"},
        {"KYA691231.txt", "2069-12-31"},
        {"KYA000101.txt", "2000-01-01"},
        {"/d/KYA261219b.txt", "2026-12-19"},
        {"/261219/runners.txt", ""},
        {"/d/KYA261319.txt", ""},
        {"/d/KYA2612.txt", ""},
        {"/d/KYA26121x.txt", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(RaceDateOfRunnerFile(c.path), c.date) << c.path;
}

// A name has two digits of the year; the day's programme (BA), when it is of that day, has four.
TEST_F(Notes, TheDayTakesItsYearFromTheProgrammeOfThatDay) {
    const struct {
        const char* name;     // the runner file's date
        const char* program;  // the programme's date and time, "" for no BA file
        const char* date;
    } cases[] = {
        {"990101", "", "1999-01-01"},
        {"990101", "199901011540", "1999-01-01"},
        {"650101", "", "2065-01-01"},
        {"650101", "196501011540", "1965-01-01"},
        {"650101", "196501021540", "2065-01-01"},  // the programme of another day
        {"650101", "  6501011540", "2065-01-01"},  // no year in it
    };
    store.runners[{"1965-01-01", 5, 11, 1}] = {{"1965-01-01", 5, 11, 1}, "HORSE1", Mark::Renka, ""};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.program);
        doc.Day().programs.clear();
        Read(Runners(), c.name);
        if (*c.program) {
            std::string line(95, ' ');
            line.replace(0, 8, "05265311");
            line.replace(8, 12, c.program);
            const std::string path = dir.File(std::string("BA") + c.name + ".txt", line + "\r\n");
            ASSERT_TRUE(doc.ReadDataFile(path, kBa));
        }
        EXPECT_EQ(doc.RaceDate(), c.date);
        // The notes are the dated day's.
        EXPECT_EQ(doc.MarkOf(0), c.date == std::string("1965-01-01") ? Mark::Renka : Mark::None);
    }
}

TEST(Marks, SymbolsAndNumbersGoBothWays) {
    for (int n = 0; n < kMarkCount; ++n) {
        // Dereferenced without a check, so each number below kMarkCount must give a mark.
        const Mark mark = *MarkFromNumber(n);
        EXPECT_EQ(MarkFromSymbol(MarkSymbol(mark)), mark);
        EXPECT_EQ(Utf8FromSjis(MarkSymbolSjis(mark)), MarkSymbol(mark));
    }
    EXPECT_EQ(MarkFromSymbol(" ◎ "), Mark::Honmei);
    // A blank symbol is a valid answer, "no mark", whereas text that is no single known symbol
    // gives nullopt. Callers have to keep the two apart.
    EXPECT_EQ(MarkFromSymbol("\u3000"), Mark::None);
    EXPECT_EQ(MarkFromSymbol("◎○"), std::nullopt);
    EXPECT_EQ(MarkFromSymbol("x"), std::nullopt);
    EXPECT_EQ(MarkFromNumber(8), std::nullopt);
    EXPECT_EQ(MarkFromNumber(-1), std::nullopt);
}

}  // namespace
