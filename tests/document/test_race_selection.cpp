/*
 * Checks how a document turns a chosen venue and race label into its list of runner rows. Records
 * are put straight into the day's data, the choices are stored as texts, and SelectRace, called
 * directly or through ChooseVenue and ChooseRace, builds the rows from them. Order matters: race
 * labels are built from the venue read before them, and a selection works on the texts stored
 * last. Two further record lists are merged into the rows when their type is enabled. The outcome
 * is read back as rows, title, sort items, messages and the number of redraws.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "data/Sjis.h"
#include "document/NuvraDoc.h"

namespace {

// The runner type is enabled here because SelectRace leaves the title alone without it. The view
// is a member of this struct and so is destroyed before the document in the base class; the
// destructor therefore takes it off the document first.
struct Fixture : ::testing::Test, DocFixture {
    CountingView view;

    Fixture() {
        doc.AddView(&view);
        doc.Day().fileEnabled[kKya] = true;
    }
    ~Fixture() override { doc.RemoveView(&view); }

    // Runners 1..count of one race, horse numbers and codes x10 as the file holds them.
    void AddRace(int venue, std::int32_t raceCode, int count) {
        // Codes are stored times ten, so venue 5 becomes 50 and the third horse 30. The last two
        // digits of the race code are the race number, which also goes into the horse code: venue
        // 5, race 991211 and k = 3 give 500000 + 1100 + 3 = 501103.
        for (int k = 1; k <= count; ++k) {
            RunnerRecord r;
            r.venueCode = static_cast<std::int16_t>(venue * 10);
            r.raceCode = raceCode;
            r.horseNumber = static_cast<std::int16_t>(k * 10);
            r.horseCode = venue * 100000 + raceCode % 100 * 100 + k;
            doc.Day().runners.push_back(r);
        }
    }
    // Stores the two choices without selecting anything; the test calls SelectRace itself, so it
    // can check the result. The labels are rebuilt between the two reads because they depend on
    // the venue just stored.
    void Choose(const char* venueUtf8, const char* race) {
        doc.ReadVenueChoice(Sjis(venueUtf8));
        doc.BuildRaceLabels();
        doc.ReadRaceChoice(std::string(race));
    }
    std::vector<int> Brackets() const {
        std::vector<int> b;
        for (const auto& e : RowsOf(doc)) b.push_back(e.bracketNumber);
        return b;
    }
};

using RaceSelection = Fixture;

// Eight runners are loaded, so a selection that went through by mistake would leave 8 rows instead
// of 18. The first call has neither venue nor race, the second has a venue but still no race. A
// refusal also means no redraw.
TEST_F(RaceSelection, RefusesEmptySelectionAndKeepsRows) {
    AddRace(5, 991211, 8);
    ASSERT_EQ(RowsOf(doc).size(), 18u);  // the blank rows of a new document
    EXPECT_FALSE(doc.SelectRace());
    doc.ReadVenueChoice(Sjis("05:東京"));
    EXPECT_FALSE(doc.SelectRace());
    EXPECT_EQ(RowsOf(doc).size(), 18u);
    EXPECT_EQ(view.updates, 0);
}

// No selected entry (nullopt) is not the same as an empty text: nullopt leaves the stored choice
// as it was, while an empty string replaces it.
TEST_F(RaceSelection, ChoiceWithoutSelectedEntryKeepsText) {
    doc.ReadVenueChoice(Sjis("05:東京"));
    doc.ReadVenueChoice(std::nullopt);
    EXPECT_EQ(SelectedVenueTextOf(doc), Sjis("05:東京"));
    doc.ReadRaceChoice(std::string("03R"));
    doc.ReadRaceChoice(std::nullopt);
    EXPECT_EQ(SelectedRaceTextOf(doc), "03R");
}

// The label comes from the last two digits of the race code, so 991201 gives 01R and 991212 gives
// 12R. Race 991202 is run at venue 6 and must not add 02R to the list of venue 5.
TEST_F(RaceSelection, RaceLabelsBelongToTheSelectedVenueOnly) {
    AddRace(5, 991201, 6);
    AddRace(6, 991202, 6);
    AddRace(5, 991212, 6);
    AddRace(5, 991201, 2);  // a second run of the same race adds no label
    doc.ReadVenueChoice(Sjis("05:東京"));
    doc.BuildRaceLabels();
    ASSERT_EQ(RaceLabelsOf(doc).size(), 2u);
    EXPECT_EQ(RaceLabelsOf(doc).at("01R"), "01R");
    EXPECT_EQ(RaceLabelsOf(doc).at("12R"), "12R");
    // An empty text is a real choice that matches no venue, so rebuilding must drop the old labels
    // rather than keep them.
    doc.ReadVenueChoice(std::string());
    doc.BuildRaceLabels();
    EXPECT_TRUE(RaceLabelsOf(doc).empty());
}

// Rows are matched on venue and label, not on the whole race code. Race 991210 is 10R and stays
// out, while 991211 and 981211 are both 11R at venue 5, which gives 7 + 2 = 9 rows.
TEST_F(RaceSelection, TakesRowsOfVenueAndLabelInFileOrder) {
    AddRace(6, 991211, 7);  // same label, other venue
    AddRace(5, 991210, 7);
    AddRace(5, 991211, 7);
    AddRace(5, 981211, 2);  // another code with the same label belongs to the race too
    Choose("05:東京", "11R");
    ASSERT_TRUE(doc.SelectRace());
    ASSERT_EQ(RowsOf(doc).size(), 9u);
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(RowsOf(doc)[i].horseNumber, static_cast<int>(i + 1) * 10);
    // Row 7 is the first one after the seven runners of 991211, so the second code follows in file
    // order.
    EXPECT_EQ(RowsOf(doc)[7].raceCode, 981211);
    for (const auto& e : RowsOf(doc)) {
        EXPECT_EQ(e.venueCode, 50);
        // Neither information type is enabled here, so the merged fields keep the value that marks
        // them as missing.
        EXPECT_EQ(e.winOddsJo, kMissing);
        EXPECT_EQ(e.idmTy, kMissing);
    }
    EXPECT_EQ(view.updates, 1);
    EXPECT_TRUE(notifier.messages.empty());
}

// Three separate blocks make up 11R at venue 5, giving 3 + 2 + 2 = 7 rows. They are neither
// grouped by race code nor stripped of repeated horse numbers.
TEST_F(RaceSelection, ARaceSplitAcrossTheFileKeepsFileOrderAndItsLastRecord) {
    AddRace(5, 991211, 3);
    AddRace(5, 991210, 6);
    AddRace(5, 981211, 2);
    AddRace(6, 991211, 6);
    AddRace(5, 991211, 2);  // the first race again, further down
    doc.Day().infos.push_back({50, 991211, 10, 1});
    doc.Day().infos.push_back({50, 991210, 10, 7});
    doc.Day().infos.push_back({50, 981211, 10, 2});
    doc.Day().infos.push_back({60, 991211, 10, 8});
    doc.Day().infos.push_back({50, 991211, 10, 3});  // the last of horse 1 in any 11R
    doc.Day().fileEnabled[kJo] = true;
    Choose("05:東京", "11R");
    ASSERT_TRUE(doc.SelectRace());
    std::vector<std::pair<std::int32_t, int>> rows;
    for (const auto& e : RowsOf(doc)) rows.emplace_back(e.raceCode, e.horseNumber);
    EXPECT_EQ(rows, (std::vector<std::pair<std::int32_t, int>>{{991211, 10},
                                                               {991211, 20},
                                                               {991211, 30},
                                                               {981211, 10},
                                                               {981211, 20},
                                                               {991211, 10},
                                                               {991211, 20}}));
    // Rows 0, 3 and 5 all carry horse number 10. The values 1, 2 and 3 reach them in turn and the
    // last one stays, even on the row of race 981211; 7 belongs to 10R and 8 to venue 6.
    for (int i : {0, 3, 5}) EXPECT_EQ(RowsOf(doc)[i].winOddsJo, 3) << i;
    for (int i : {1, 2, 4, 6}) EXPECT_EQ(RowsOf(doc)[i].winOddsJo, kMissing) << i;
}

struct BracketCase {
    int runners;
    std::vector<int> brackets;
};

// Up to 8 runners get a bracket each. Beyond that the extra runners go to the highest brackets
// first: 12 runners put a second horse in brackets 5 to 8, and 17 and 18 put a third in 8, then in
// 7. At 23 only bracket 1 still has two (2 + 7 x 3). From 24 on, no brackets are given and no
// message appears.
TEST_F(RaceSelection, BracketsFollowTheRunnerCount) {
    const int m = kMissing;
    const BracketCase cases[] = {
        {6, {1, 2, 3, 4, 5, 6}},
        {7, {1, 2, 3, 4, 5, 6, 7}},
        {8, {1, 2, 3, 4, 5, 6, 7, 8}},
        {9, {1, 2, 3, 4, 5, 6, 7, 8, 8}},
        {12, {1, 2, 3, 4, 5, 5, 6, 6, 7, 7, 8, 8}},
        {15, {1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8}},
        {16, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8}},
        {17, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 8}},
        {18, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 7, 8, 8, 8}},
        {23, {1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8}},
        {24, std::vector<int>(24, m)},
        {30, std::vector<int>(30, m)},
    };
    for (const auto& c : cases) {
        // The runner list must be emptied for each case, since AddRace appends and the same race
        // code would otherwise grow from case to case.
        doc.Day().runners.clear();
        AddRace(5, 991211, c.runners);
        Choose("05:東京", "11R");
        ASSERT_TRUE(doc.SelectRace());
        EXPECT_EQ(Brackets(), c.brackets) << c.runners << " runners";
    }
    EXPECT_TRUE(notifier.messages.empty());
}

// The race code is read as digits padded to six: 991211 splits into 99, 1, 2 and 11. Being a
// number it loses leading zeros, so 1211 stands for 001211 and gives year 00, and 14305 stands for
// 014305 and gives year 01, meeting 4, day 3.
TEST_F(RaceSelection, TitleFromRaceCodeVenueAndLabel) {
    const struct {
        const char* venue;
        std::int32_t raceCode;
        const char* race;
        const char* title;
    } cases[] = {
        {"05:東京", 991211, "11R", "99年1回 東京2日- 11R"},
        {"05:東京", 1211, "11R", "00年1回 東京2日- 11R"},
        {"10:小倉", 14305, "05R", "01年4回 小倉3日- 05R"},
    };
    for (const auto& c : cases) {
        doc.Day().runners.clear();
        // The venue number is taken from the two ASCII digits that open the text, so "10:小倉" gives
        // 0 + 1 * 10 = 10.
        AddRace(c.venue[1] - '0' + (c.venue[0] - '0') * 10, c.raceCode, 10);
        Choose(c.venue, c.race);
        ASSERT_TRUE(doc.SelectRace());
        EXPECT_EQ(TitleTextOf(doc), Sjis(c.title));
        EXPECT_EQ(doc.GetTitle(), Sjis(c.title));
    }
}

// The flag decides only about the title: with the runner type disabled the selection still
// succeeds and fills the rows from the records in memory.
TEST_F(RaceSelection, TitleKeptWhenRunnerFileDisabled) {
    TitleTextOf(doc) = "before";
    doc.Day().fileEnabled[kKya] = false;
    AddRace(5, 991211, 8);
    Choose("05:東京", "11R");
    ASSERT_TRUE(doc.SelectRace());
    EXPECT_EQ(TitleTextOf(doc), "before");
    EXPECT_EQ(doc.GetTitle(), "before");
    EXPECT_EQ(RowsOf(doc).back().bracketNumber, 8);  // brackets do not depend on the flag
}

// Six rows are the least a list may have. With five the message is shown and brackets and title
// are skipped, yet SelectRace returns true because the rows were replaced.
TEST_F(RaceSelection, FewerThanSixRowsShowListErrorAndKeepPreviousTitle) {
    AddRace(5, 991211, 8);
    AddRace(5, 991212, 5);
    Choose("05:東京", "11R");
    ASSERT_TRUE(doc.SelectRace());
    const std::string previous = TitleTextOf(doc);
    // Set after the first selection, so that the values checked at the end can only come from the
    // second one.
    SortItemsOf(doc) = {5, 0, 0};

    // Horse number 30 is the third runner, so the value 42 is expected in row 2.
    doc.Day().infos.push_back({50, 991212, 30, 42});
    doc.Day().fileEnabled[kJo] = true;
    doc.ReadRaceChoice(std::string("12R"));
    ASSERT_TRUE(doc.SelectRace());
    ASSERT_EQ(notifier.messages, std::vector<std::string>{"ListError"});
    EXPECT_EQ(notifier.icons[0], NotifyIcon::Exclamation);
    EXPECT_EQ(RowsOf(doc).size(), 5u);
    for (const auto& e : RowsOf(doc)) EXPECT_EQ(e.bracketNumber, kMissing);
    EXPECT_EQ(TitleTextOf(doc), previous);
    EXPECT_EQ(doc.GetTitle(), previous);
    // The rest of the selection still happens.
    EXPECT_EQ(RowsOf(doc)[2].winOddsJo, 42);
    EXPECT_EQ(SortItemsOf(doc),
              (std::array<std::int16_t, 3>{kNoSortItem, kNoSortItem, kNoSortItem}));
    // One redraw for each of the two selections; the message does not suppress the second.
    EXPECT_EQ(view.updates, 2);
}

TEST_F(RaceSelection, MergesInformationThenLateInformationLaterRecordWins) {
    AddRace(5, 991211, 6);
    // Another race and another venue with the same horse number must not leak in.
    doc.Day().infos.push_back({50, 991210, 10, 111});
    doc.Day().infos.push_back({60, 991211, 10, 222});
    // Each field gets its own value, so two fields swapped in the merge would show up.
    doc.Day().infos.push_back({50, 991211, 10, 10, 20, 30, 40, 50, 60, 70, 80, 90});
    doc.Day().infos.push_back({50, 991211, 30, 300});
    doc.Day().infos.push_back({50, 991211, 30, 333});   // same horse again: this one wins
    doc.Day().infos.push_back({50, 991211, 990, 999});  // no such runner
    doc.Day().lateInfos.push_back({50, 991211, 10, 1, 2, 3, 4, 5, 6, 7});
    doc.Day().lateInfos.push_back({50, 991211, 20, 8, 8, 8, 8, 8, 8, 8});
    // The later record replaces the earlier one for horse 20, as it does in the information list.
    doc.Day().lateInfos.push_back({50, 991211, 20, 9, 9, 9, 9, 9, 9, 9});
    doc.Day().fileEnabled[kJo] = doc.Day().fileEnabled[kTy] = true;
    Choose("05:東京", "11R");
    ASSERT_TRUE(doc.SelectRace());

    const RunnerEntry& h1 = RowsOf(doc)[0];
    EXPECT_EQ(std::vector<int>({h1.winOddsJo, h1.placeOddsJo, h1.cidTraining, h1.cidStable,
                                h1.cidRaw, h1.cid, h1.lsIndex, h1.lsRating, h1.em}),
              std::vector<int>({10, 20, 30, 40, 50, 60, 70, 80, 90}));
    EXPECT_EQ(std::vector<int>({h1.idmTy, h1.jockeyIndexTy, h1.infoIndexTy, h1.oddsIndexTy,
                                h1.paddockIndexTy, h1.totalIndexTy, h1.equipmentChangeTy}),
              std::vector<int>({1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(RowsOf(doc)[1].winOddsJo, kMissing);  // late record only
    EXPECT_EQ(RowsOf(doc)[1].idmTy, 9);
    EXPECT_EQ(RowsOf(doc)[2].winOddsJo, 333);
    EXPECT_EQ(RowsOf(doc)[2].idmTy, kMissing);  // information record only
    EXPECT_EQ(RowsOf(doc)[5].winOddsJo, kMissing);
    EXPECT_EQ(RowsOf(doc)[5].equipmentChangeTy, kMissing);
}

// The second race shares label and horse numbers with the first, so a record for either code fills
// both rows of that horse. For horse 20 the value 2 comes later in the list and wins on rows 1 and
// 7. The late records are listed with horse 60 before horse 50, so their order need not follow the
// rows.
TEST_F(RaceSelection, RowsSharingAHorseNumberAllTakeTheRecord) {
    AddRace(5, 991211, 6);
    AddRace(5, 981211, 6);  // another day's 11R: its horse numbers repeat
    doc.Day().infos.push_back({50, 981211, 20, 1});
    doc.Day().infos.push_back({50, 991211, 20, 2});
    doc.Day().lateInfos.push_back({50, 991211, 60, 5});
    doc.Day().lateInfos.push_back({50, 991211, 50, 6});
    doc.Day().fileEnabled[kJo] = doc.Day().fileEnabled[kTy] = true;
    Choose("05:東京", "11R");
    ASSERT_TRUE(doc.SelectRace());
    ASSERT_EQ(RowsOf(doc).size(), 12u);
    for (int i : {1, 7}) EXPECT_EQ(RowsOf(doc)[i].winOddsJo, 2) << i;
    for (int i : {5, 11}) EXPECT_EQ(RowsOf(doc)[i].idmTy, 5) << i;
    for (int i : {4, 10}) EXPECT_EQ(RowsOf(doc)[i].idmTy, 6) << i;
    for (int i : {0, 2, 3, 6, 8, 9}) {
        EXPECT_EQ(RowsOf(doc)[i].winOddsJo, kMissing) << i;
        EXPECT_EQ(RowsOf(doc)[i].idmTy, kMissing) << i;
    }
}

TEST_F(RaceSelection, NoMergeWhenTypeDisabledOrEmpty) {
    AddRace(5, 991211, 6);
    doc.Day().infos.push_back({50, 991211, 10, 100});
    doc.Day().lateInfos.push_back({50, 991211, 10, 200});
    Choose("05:東京", "11R");
    ASSERT_TRUE(doc.SelectRace());  // both flags off
    EXPECT_EQ(RowsOf(doc)[0].winOddsJo, kMissing);
    EXPECT_EQ(RowsOf(doc)[0].idmTy, kMissing);

    // The stored choices are still valid, so SelectRace can simply be called again. An enabled
    // type whose list is empty must leave its fields missing.
    doc.Day().fileEnabled[kJo] = doc.Day().fileEnabled[kTy] = true;
    doc.Day().lateInfos.clear();
    ASSERT_TRUE(doc.SelectRace());
    EXPECT_EQ(RowsOf(doc)[0].winOddsJo, 100);
    EXPECT_EQ(RowsOf(doc)[0].idmTy, kMissing);
}

TEST_F(RaceSelection, ResetsSortItems) {
    AddRace(5, 991211, 6);
    SortItemsOf(doc) = {5, -32768, 3};
    Choose("05:東京", "11R");
    ASSERT_TRUE(doc.SelectRace());
    EXPECT_EQ(SortItemsOf(doc),
              (std::array<std::int16_t, 3>{kNoSortItem, kNoSortItem, kNoSortItem}));
}

// The venue and race texts survive the loss of the runners, so the selection is still accepted and
// ends with no rows. The one message comes from this second selection, as six rows were enough for
// the first. Without a row the current race code is the largest 32-bit value.
TEST_F(RaceSelection, EmptyRunnerDataKeepsTextsAndWarnsOnce) {
    AddRace(5, 991211, 6);
    Choose("05:東京", "11R");
    ASSERT_TRUE(doc.SelectRace());
    doc.Day().runners.clear();
    doc.BuildRaceLabels();
    EXPECT_TRUE(RaceLabelsOf(doc).empty());
    ASSERT_TRUE(doc.SelectRace());
    EXPECT_TRUE(RowsOf(doc).empty());
    EXPECT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(doc.GetCurrentRaceCode(), 2147483647);
}

// The venue list's choice starts at the venue's first race in list order, also when the
// previous race number exists there and when the venue is the current one again.
TEST_F(RaceSelection, ChooseVenueSelectsItsFirstRace) {
    AddRace(5, 991212, 8);
    // 01R comes after 12R in the data, so picking it proves that the first race is taken from the
    // sorted labels and not from the records.
    AddRace(5, 991201, 7);
    AddRace(6, 991203, 9);
    AddRace(6, 991212, 10);
    EXPECT_TRUE(doc.ChooseVenue(Sjis("05:東京")));
    EXPECT_EQ(SelectedRaceTextOf(doc), "01R");
    EXPECT_EQ(RowsOf(doc).size(), 7u);
    EXPECT_TRUE(doc.ChooseRace(std::string("12R")));
    EXPECT_EQ(RowsOf(doc).size(), 8u);
    // Venue 6 also has a 12R, with 10 runners; nine rows show that 03R was taken instead of the
    // race number chosen before.
    EXPECT_TRUE(doc.ChooseVenue(Sjis("06:中山")));
    EXPECT_EQ(SelectedRaceTextOf(doc), "03R");
    EXPECT_EQ(RowsOf(doc).size(), 9u);
    EXPECT_EQ(view.updates, 3);
    EXPECT_TRUE(doc.ChooseVenue(std::nullopt));  // an empty list keeps the venue
    EXPECT_EQ(SelectedVenueTextOf(doc), Sjis("06:中山"));
    // The call without an entry selected again and redrew, although the venue did not change.
    EXPECT_EQ(view.updates, 4);
}

// Choosing the venue already selected 01R, so choosing 01R again must do nothing: a new selection
// would reset the sort items and redraw.
TEST_F(RaceSelection, ChooseRaceIgnoresNoneAndTheCurrentRace) {
    AddRace(5, 991201, 6);
    AddRace(5, 991202, 8);
    doc.ChooseVenue(Sjis("05:東京"));
    SortItemsOf(doc) = {5, kNoSortItem, kNoSortItem};
    const int updates = view.updates;
    EXPECT_FALSE(doc.ChooseRace(std::string("01R")));
    EXPECT_FALSE(doc.ChooseRace(std::nullopt));
    EXPECT_EQ(view.updates, updates);
    EXPECT_EQ(SortItemsOf(doc)[0], 5);  // the sort of the shown race stays
    EXPECT_TRUE(doc.ChooseRace(std::string("02R")));
    EXPECT_EQ(RowsOf(doc).size(), 8u);
}

// A venue code outside 1..10 has an empty venue text: its race list is empty and the rows of
// the race shown before stay.
TEST_F(RaceSelection, ChoosingTheEmptyVenueKeepsTheRows) {
    AddRace(5, 991201, 6);
    // Nine runners against six would give it away if the empty venue text matched these records.
    AddRace(12, 991201, 9);
    doc.ChooseVenue(Sjis("05:東京"));
    EXPECT_FALSE(doc.ChooseVenue(std::string()));
    EXPECT_TRUE(RaceLabelsOf(doc).empty());
    EXPECT_EQ(RowsOf(doc).size(), 6u);
}

}  // namespace
