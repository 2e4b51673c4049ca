// The day's races across its venues in post-time order, the next and previous start, finding
// a horse by part of its name, and the marks of every race.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "data/Sjis.h"
#include "document/DayRaces.h"
#include "document/NuvraDoc.h"

namespace {

// Builds one race day at two venues out of fixed-width records and checks the views that span the
// venues. The fixture writes the two tables below as a runner file and a programme file and reads
// both into the document. The tests then ask that document for the races by post time, the
// neighbouring start, horses by part of a name, and the marks. Named turns a race entry into the
// short text that the expectations compare.
struct Runner {
    const char* venue;
    const char* race;  // the race code
    int horse;
    const char* name;  // UTF-8
};

// 東京 and 中山 with staggered starts; 中山 12R goes before 東京 12R, and 中山 3R has no
// programme record.
constexpr Runner kRunners[] = {
    {"05", "265301", 1, "サクラボーイ"},   {"05", "265301", 2, "ミズフラワー"},
    {"05", "265302", 1, "ロイヤルフィア"}, {"05", "265312", 1, "サクラハナコ"},
    {"05", "265312", 2, "Kaze Runner"},    {"06", "265401", 1, "ナカヤマサクラ"},
    {"06", "265402", 1, "アオイソラ"},     {"06", "265412", 1, "ホシノヒカリ"},
    {"06", "265403", 1, "ミナミカゼ"},
};
// Venue, race code and post time as hours and minutes. 1610 stands before 1550 on purpose for the
// sort to have work to do, and 265403 is absent, which leaves 中山 3R without a time.
constexpr const char* kProgrammes[][3] = {
    {"05", "265301", "1000"}, {"06", "265401", "1025"}, {"05", "265302", "1050"},
    {"06", "265402", "1115"}, {"05", "265312", "1610"}, {"06", "265412", "1550"},
};

struct DayRaces : ::testing::Test, NewDocFixture {
    TempDir dir;
    MemoryUserStore store;

    void SetUp() override {
        std::string runners;
        for (const Runner& r : kRunners) {
            char number[4];
            std::snprintf(number, sizeof number, "%02d", r.horse);
            // The record starts as blanks and the fields are written over them in place, which
            // keeps its width. Venue, race code and two-digit number fill the first 10 bytes, as
            // in 0526530101, and the name starts at byte 18 in Shift-JIS, where サクラボーイ takes 12
            // bytes.
            std::string line(kRunnerWidth, ' ');
            line.replace(0, 10, std::string(r.venue) + r.race + number);
            line.replace(18, Sjis(r.name).size(), Sjis(r.name));
            runners += line + "\r\n";
        }
        std::string programmes;
        for (const auto& p : kProgrammes)
            programmes += Line(std::string(p[0]) + p[1] + "20261219" + p[2], kProgrammeWidth);
        doc.SetUserStore(&store);
        doc.Day().fileEnabled[kKya] = true;
        ASSERT_TRUE(doc.ReadDataFile(dir.File("KYA261219.txt", runners), kKya));
        doc.Day().fileEnabled[kBa] = true;
        ASSERT_TRUE(doc.ReadDataFile(dir.File("BA261219.txt", programmes), kBa));
    }

    // The venue text is held in Shift-JIS and has to be converted before it can be compared with
    // the UTF-8 literals. A result looks like "05:東京 01R".
    static std::string Named(const DayRaceEntry& race) {
        return Utf8FromSjis(race.venueText) + " " + race.raceLabel;
    }
};

TEST_F(DayRaces, FollowThePostTimesAcrossTheVenues) {
    std::vector<std::string> shown;
    for (const DayRaceEntry& race : DayRacesByPostTime(doc))
        shown.push_back(Named(race) + " " + race.postTime);
    // A race without a post time goes after all the timed ones, and its empty time leaves the
    // trailing space in the last text.
    EXPECT_EQ(shown,
              (std::vector<std::string>{"05:東京 01R 10:00", "06:中山 01R 10:25",
                                        "05:東京 02R 10:50", "06:中山 02R 11:15",
                                        "06:中山 12R 15:50", "05:東京 12R 16:10", "06:中山 03R "}));
}

TEST_F(DayRaces, TheNextAndPreviousStart) {
    const std::vector<DayRaceEntry> races = DayRacesByPostTime(doc);
    struct Case {
        const char* venue;
        const char* race;
        int step;
        const char* expected;  // null: none
    } cases[] = {
        {"05:東京", "01R", 1, "06:中山 01R"},  {"06:中山", "02R", 1, "06:中山 12R"},
        {"06:中山", "12R", 1, "05:東京 12R"},  {"05:東京", "12R", 1, "06:中山 03R"},
        {"06:中山", "03R", 1, nullptr},  // the last of the day
        {"05:東京", "12R", -1, "06:中山 12R"}, {"05:東京", "01R", -1, nullptr},
        {"05:東京", "11R", 1, nullptr},  // not a race of the day
    };
    for (const Case& c : cases) {
        // The answer is an index into the same list, so a step can cross to the other venue or
        // skip race numbers: after 中山 02R at 11:15 comes 中山 12R at 15:50. It is empty past either
        // end and for a race that is not in the list.
        const std::optional<std::size_t> at =
            NeighbourPostRace(races, Sjis(c.venue), c.race, c.step);
        SCOPED_TRACE(std::string(c.venue) + " " + c.race + " " + std::to_string(c.step));
        if (!c.expected) {
            EXPECT_FALSE(at);
            continue;
        }
        ASSERT_TRUE(at);
        EXPECT_EQ(Named(races[*at]), c.expected);
    }
}

TEST_F(DayRaces, AHorseIsFoundByPartOfItsName) {
    struct Case {
        const char* part;
        std::vector<std::string> expected;  // "venue race number name", in post-time order
    } cases[] = {
        {"サクラ",
         {"05:東京 01R 1 サクラボーイ", "06:中山 01R 1 ナカヤマサクラ",
          "05:東京 12R 1 サクラハナコ"}},
        {"さくら",
         {"05:東京 01R 1 サクラボーイ", "06:中山 01R 1 ナカヤマサクラ",
          "05:東京 12R 1 サクラハナコ"}},
        {" フィア ", {"05:東京 02R 1 ロイヤルフィア"}},
        {"kaze", {"05:東京 12R 2 Kaze Runner"}},
        {"カゼ", {"06:中山 03R 1 ミナミカゼ"}},
        {"ディープ", {}},
        {"", {}},
        {"\u3000 ", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> found;
        for (const HorseMatch& m : FindHorses(doc, c.part))
            found.push_back(Named(m.race) + " " + std::to_string(m.horse) + " " + m.name);
        EXPECT_EQ(found, c.expected) << c.part;
    }
}

TEST_F(DayRaces, EveryRaceWithItsMarksAndMemo) {
    // No race is chosen here: the marks below land on 東京 01R, the venue's first.
    doc.ChooseVenue(Sjis("05:東京"));
    // SetMark takes a row counted from 0, not a horse number.
    ASSERT_TRUE(doc.SetMark(1, Mark::Honmei));  // horse 2
    ASSERT_TRUE(doc.SetMark(0, Mark::Keshi));
    ASSERT_TRUE(doc.SetRaceMemo("逃げ馬有利"));
    doc.ChooseVenue(Sjis("06:中山"));
    doc.ChooseRace("12R");
    ASSERT_TRUE(doc.SetMark(0, Mark::Tanana));

    const std::vector<RaceMarks> marks = DayMarks(doc);
    // All seven races are listed, with or without marks, in post-time order. That puts 中山 12R at
    // index 4, ahead of 東京 12R.
    ASSERT_EQ(marks.size(), 7u);
    EXPECT_EQ(Named(marks[0].race), "05:東京 01R");
    ASSERT_EQ(marks[0].horses.size(), 2u);
    // The marks stand in their own order and not by horse number: horse 2 with Honmei comes before
    // horse 1 with Keshi.
    EXPECT_EQ(marks[0].horses[0].mark, Mark::Honmei);
    EXPECT_EQ(marks[0].horses[0].horse, 2);
    EXPECT_EQ(marks[0].horses[0].name, "ミズフラワー");
    EXPECT_EQ(marks[0].horses[1].mark, Mark::Keshi);
    EXPECT_EQ(marks[0].memo, "逃げ馬有利");
    EXPECT_EQ(Named(marks[4].race), "06:中山 12R");
    ASSERT_EQ(marks[4].horses.size(), 1u);
    EXPECT_EQ(marks[4].horses[0].name, "ホシノヒカリ");
    for (std::size_t i : {1u, 2u, 3u, 5u, 6u}) {
        EXPECT_TRUE(marks[i].horses.empty());
        EXPECT_TRUE(marks[i].memo.empty());
    }
}

}  // namespace
