// A file of the open day read again (ReloadDataFile): where the user was stays, and a file that
// cannot be read leaves the day as it was, without a word.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "data/Sjis.h"
#include "data/UserStore.h"
#include "document/NuvraDoc.h"
#include "race/SortDescription.h"

namespace {

// Writes a runner file and a just-before file into a temporary folder, opens them as one day, then
// changes or damages a file under the same path and calls ReloadDataFile. The day remembers the
// paths, so a test hands over just the file type. The fixture opens venue 05 at race 02R and
// registers the counting view last. The checks compare the returned DataReload with the state left
// behind: rows, sort, marks, redraws and messages.
constexpr int kHorseNumberItem = 0;
constexpr int kTyIdmItem = 49;

// A runner of 東京 (05) race `race`, horse `horse`, named HORSE<n>.
std::string RunnerLine(const char* race, int horse) {
    char head[16];
    // The key is venue, race code and horse in ten bytes, e.g. "0526530204"; the name starts at
    // byte 18, so what lies between stays blank.
    std::snprintf(head, sizeof head, "05%s%02d", race, horse);
    std::string line = Put(Padded(head, kRunnerWidth), 18, "HORSE" + std::to_string(horse));
    return line + "\r\n";
}

// Races 265301 to 265303 of eight runners, or those given.
std::string Runners(std::vector<const char*> races = {"265301", "265302", "265303"},
                    int runners = 8) {
    std::string out;
    for (const char* race : races)
        for (int horse = 1; horse <= runners; ++horse) out += RunnerLine(race, horse);
    return out;
}

// The just-before lines of race 265302, one IDM (tenths) per horse.
std::string Late(const std::vector<int>& idms) {
    std::string out;
    for (std::size_t k = 0; k < idms.size(); ++k) {
        char text[32];
        // Values are given in tenths and written with one decimal in five columns: 610 becomes "
        // 61.0". The horse number is the place in the list plus one, so the order of idms is that
        // of the horses.
        std::snprintf(text, sizeof text, "05265302%02d%5.1f", int(k + 1), idms[k] / 10.0);
        out += Line(text, kLateWidth);
    }
    return out;
}

std::vector<int> Horses(const CNuvraDoc& doc) {
    std::vector<int> horses;
    // A row holds its horse number times ten, so 40 is horse 4. The result is the order on screen,
    // which is how these tests see a sort.
    for (const RunnerEntry& row : doc.Rows()) horses.push_back(row.horseNumber / 10);
    return horses;
}

struct Reload : ::testing::Test, NewDocFixture {
    TempDir dir;
    CountingView view;
    MemoryUserStore notes;
    std::string runnerPath, latePath;
    const std::vector<int> idms = {500, 520, 480, 610, 530, 470, 590, 505};

    void SetUp() override {
        runnerPath = dir.File("KYA261219.txt", Runners());
        latePath = dir.File("TY261219.txt", Late(idms));
        // ReloadDataFile takes no path: it reads what stands here, which is why the tests can
        // rewrite a file under its old name and reload by type alone.
        doc.Day().dataPaths[PathSlot::Kya] = runnerPath;
        doc.Day().dataPaths[PathSlot::Ty] = latePath;
        doc.Day().fileEnabled[kKya] = true;
        doc.Day().fileEnabled[kTy] = true;
        doc.SetUserStore(&notes);
        ASSERT_TRUE(doc.LoadAll());
        doc.ChooseVenue(Sjis("05:東京"));
        doc.ChooseRace(std::string("02R"));
        // Added after the load and the choices, so their redraws are not counted.
        doc.AddView(&view);
    }
    // The view is a member of this fixture and is destroyed before the base that holds the
    // document, so the document must let go of it first.
    void TearDown() override { doc.RemoveView(&view); }
};

TEST_F(Reload, KeepsTheRaceAndItsSortWithTheNewValues) {
    doc.ApplySort(SortDescription::ByItem(kTyIdmItem, true));
    // With true the highest IDM comes first: 610, 590, 530, 520, 505, 500, 480, 470.
    EXPECT_EQ(Horses(doc), (std::vector<int>{4, 7, 5, 2, 8, 1, 3, 6}));
    ASSERT_TRUE(doc.SetMark(0, Mark::Honmei));  // horse 4
    // The sort and the mark may have redrawn already; from here the count is the reload's own.
    view.updates = 0;

    // Horse 1 is now the best, horse 4 the worst.
    dir.File("TY261219.txt", Late({650, 520, 480, 400, 530, 470, 590, 505}));
    const DataReload reload = doc.ReloadDataFile(kTy);
    EXPECT_TRUE(reload.read);
    EXPECT_TRUE(reload.sameRace);
    EXPECT_EQ(doc.SelectedVenueText(), Sjis("05:東京"));
    EXPECT_EQ(doc.SelectedRaceText(), "02R");
    EXPECT_EQ(doc.SortItems()[0], kTyIdmItem);
    EXPECT_EQ(Horses(doc), (std::vector<int>{1, 7, 5, 2, 8, 3, 6, 4}));
    EXPECT_EQ(doc.Rows()[0].idmTy, 650);
    // The mark is the horse's, wherever it now stands.
    EXPECT_EQ(doc.MarkOf(7), Mark::Honmei);
    // The reload keeps the undo history too: the mark set before it can still be taken back.
    EXPECT_TRUE(doc.CanUndoNote());
    // One redraw for the whole reload, though records, race and sort are all set up anew.
    EXPECT_EQ(view.updates, 1);
    EXPECT_TRUE(notifier.messages.empty());
}

// The expected order is the one found before the reload, not a written list. The second pass
// reloads the other file on top of the first pass's result, so a drift in either shows.
TEST_F(Reload, AnUnchangedFileGivesTheSameOrderTiesIncluded) {
    // Every IDM the same after the first sort: the order of ties comes from the sorts before.
    doc.ApplySort(SortDescription::ByItem(kTyIdmItem, false));
    doc.ApplySort(SortDescription::ByItem(kHorseNumberItem, true));
    SortDescription twoLevels;
    twoLevels.levels[0] = {kSortLevelNone, true};
    twoLevels.levels[1] = {kTyIdmItem, true};
    doc.ApplySort(twoLevels);
    const std::vector<int> before = Horses(doc);
    const auto items = doc.SortItems();
    for (int type : {int(kKya), int(kTy)}) {
        const DataReload reload = doc.ReloadDataFile(type);
        EXPECT_TRUE(reload.read && reload.sameRace) << type;
        EXPECT_EQ(Horses(doc), before) << type;
        EXPECT_EQ(doc.SortItems(), items) << type;
    }
}

// Each case damages the just-before file in its own way and expects the old records, order and
// screen. The failure is told in the returned DataReload alone; the notifier must stay silent.
TEST_F(Reload, AFileThatCannotBeReadLeavesTheDayAsItWas) {
    const std::vector<int> horses = Horses(doc);
    const std::size_t records = doc.Day().lateInfos.size();
    struct Case {
        const char* what;
        std::function<void()> damage;
        FileErrorCause cause;
        // Tells a file that was read but held no record (cause None) from one that could not be
        // read, where the cause says why.
        bool noRecords;
    } cases[] = {
        {"removed", [&] { std::filesystem::remove(latePath); }, FileErrorCause::FileNotFound,
         false},
        {"a folder in its place",
         [&] {
             std::filesystem::remove(latePath);
             std::filesystem::create_directory(latePath);
         },
         FileErrorCause::IsFolder, false},
        {"emptied", [&] { dir.File("TY261219.txt", ""); }, FileErrorCause::None, true},
        {"blank lines only", [&] { dir.File("TY261219.txt", "\r\n\r\n"); }, FileErrorCause::None,
         true},
        {"written while read",
         [&] {
             // The new content is valid and differs from the old, so taking it by mistake would
             // show: horse 4 would have 400 instead of 610.
             dir.File("TY261219.txt", Late({650, 520, 480, 400, 530, 470, 590, 505}));
             // The hook appends to the file after each read, so it grows while the reload is still
             // at work, and that must be noticed as FileChanged.
             AfterEachReadOf(doc) = [&](std::size_t) {
                 std::FILE* f = std::fopen(latePath.c_str(), "ab");
                 std::fputs("more", f);
                 std::fclose(f);
             };
         },
         FileErrorCause::FileChanged, false},
    };
    for (const Case& c : cases) {
        // The case before may have left a folder under this name, so remove_all is used; it also
        // accepts a path that is already gone. Then each case starts from the intact file.
        std::filesystem::remove_all(latePath);
        dir.File("TY261219.txt", Late(idms));
        c.damage();
        view.updates = 0;
        const DataReload reload = doc.ReloadDataFile(kTy);
        // Taken out at once, or the hook would go on appending during later reloads. It also
        // refers to the locals of this test.
        AfterEachReadOf(doc) = nullptr;
        EXPECT_FALSE(reload.read) << c.what;
        EXPECT_EQ(reload.cause, c.cause) << c.what;
        EXPECT_EQ(reload.noRecords, c.noRecords) << c.what;
        EXPECT_EQ(doc.Day().lateInfos.size(), records) << c.what;
        EXPECT_EQ(doc.Day().lateInfos[3].idm, 610) << c.what;
        EXPECT_EQ(Horses(doc), horses) << c.what;
        EXPECT_EQ(view.updates, 0) << c.what;
    }
    EXPECT_TRUE(notifier.messages.empty());
    // The runner file too: the races stay choosable.
    std::filesystem::remove(runnerPath);
    EXPECT_EQ(doc.ReloadDataFile(kKya).cause, FileErrorCause::FileNotFound);
    // Three races of eight runners, all still in memory although their file is gone.
    EXPECT_EQ(doc.Day().runners.size(), 24u);
    doc.ChooseRace(std::string("03R"));
    EXPECT_EQ(doc.Rows().size(), 8u);
}

TEST_F(Reload, ARaceGoneFallsBackAsALoadWould) {
    // A sort is set first so that its loss can be seen after the fallback.
    doc.ApplySort(SortDescription::ByItem(kHorseNumberItem, true));
    // Race 02R is gone: the venue's first race.
    dir.File("KYA261219.txt", Runners({"265303", "265301"}));
    DataReload reload = doc.ReloadDataFile(kKya);
    EXPECT_TRUE(reload.read);
    EXPECT_FALSE(reload.sameRace);
    // 265303 stands first in the file, yet 01R is chosen: the first race goes by its number, not
    // by its place in the file.
    EXPECT_EQ(doc.SelectedRaceText(), "01R");
    EXPECT_EQ(Horses(doc), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));  // no sort
    EXPECT_EQ(doc.SortItems()[0], kNoSortItem);

    // The venue is gone: the first venue's first race.
    std::string nakayama;
    for (int horse = 1; horse <= 6; ++horse) {
        char head[16];
        // Venue 06 and race code 265405, whose last two digits give 05R. With six runners instead
        // of eight, the row count also shows that the new file is in use.
        std::snprintf(head, sizeof head, "06265405%02d", horse);
        nakayama += Line(head, kRunnerWidth);
    }
    dir.File("KYA261219.txt", nakayama);
    reload = doc.ReloadDataFile(kKya);
    EXPECT_TRUE(reload.read);
    EXPECT_FALSE(reload.sameRace);
    EXPECT_EQ(doc.SelectedVenueText(), Sjis("06:中山"));
    EXPECT_EQ(doc.SelectedRaceText(), "05R");
    EXPECT_EQ(doc.Rows().size(), 6u);
    EXPECT_TRUE(notifier.messages.empty());
}

TEST_F(Reload, OnlyATypeInUse) {
    // The fixture turns on just the runner and just-before files. The last two values lie one step
    // outside the range of types at either end and must be refused like a type not in use.
    for (int type : {int(kJo), int(kOz), int(kZea), int(kBa), -1, kFileTypeCount}) {
        const DataReload reload = doc.ReloadDataFile(type);
        EXPECT_FALSE(reload.read) << type;
        EXPECT_EQ(reload.cause, FileErrorCause::FileNotFound) << type;
    }
    EXPECT_EQ(view.updates, 0);
}

}  // namespace
