// The analysis form's cells: the table's values without their padding and dashes.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "data/Records.h"
#include "data/Sjis.h"
#include "items/TidyCells.h"

namespace {

struct TidyCase {
    int item;
    std::function<void(RunnerEntry&)> set;
    const char* text;  // UTF-8
    std::optional<double> number;
    const char* code = "";
};

TEST(TidyCells, MissingValuesAreEmptyAndNumbersPlain) {
    const std::int16_t M = kMissing;
    const TidyCase cases[] = {
        {0, [](RunnerEntry& e) { e.horseNumber = 120; }, "12", 12},
        {0, [=](RunnerEntry& e) { e.horseNumber = M; }, "", std::nullopt},
        {2, [](RunnerEntry& e) { e.baseWinOdds = 125; }, "12.5", 12.5},
        {2, [=](RunnerEntry& e) { e.baseWinOdds = M; }, "", std::nullopt},
        {5, [](RunnerEntry& e) { e.idm = -15; }, "-1.5", -1.5},
        {5, [](RunnerEntry& e) { e.idm = -5; }, "-0.5", -0.5},
        {5, [](RunnerEntry& e) { e.idm = 0; }, "0.0", 0},
        {5, [](RunnerEntry& e) { e.idm = 32767; }, "3276.7", 3276.7},
        // The forms that show dashes for negative values, or for 0 and below.
        {6, [](RunnerEntry& e) { e.jockeyIndex = -1; }, "", std::nullopt},
        {8, [](RunnerEntry& e) { e.popularityIndex = 37; }, "3", 3},
        {15, [](RunnerEntry& e) { e.baseWinRank = 0; }, "", std::nullopt},
        {36, [](RunnerEntry& e) { e.weightCarried = 5700; }, "57.0", 57},
        // The exact value where the table's one decimal would round it.
        {36, [](RunnerEntry& e) { e.weightCarried = 15; }, "0.15", 0.15},
        {36, [](RunnerEntry& e) { e.weightCarried = 5725; }, "57.25", 57.25},
        {36, [](RunnerEntry& e) { e.weightCarried = 5705; }, "57.05", 57.05},
        // A first run (初 in the table) has no number.
        {14, [=](RunnerEntry& e) { e.rotation = M; }, "", std::nullopt},
        {14, [](RunnerEntry& e) { e.rotation = 20; }, "2", 2},
        {14, [](RunnerEntry& e) { e.rotation = 9999; }, "999", 999},
        {14, [](RunnerEntry& e) { e.rotation = 10000; }, "", std::nullopt},
        // Codes: the text, and beside it the file's code.
        {12, [](RunnerEntry& e) { e.runningStyle = 10; }, "逃げ", 1, "1"},
        {12, [=](RunnerEntry& e) { e.runningStyle = M; }, "", std::nullopt, ""},
        // Codes no table lists, inside and outside the codes a field can hold.
        {12, [](RunnerEntry& e) { e.runningStyle = 15; }, "", 1, "1"},
        {12, [](RunnerEntry& e) { e.runningStyle = -10; }, "", -1, "-1"},
        {12, [](RunnerEntry& e) { e.runningStyle = 5000; }, "", 500, "500"},
        {17, [](RunnerEntry& e) { e.trainingArrow = -10; }, "", std::nullopt, ""},
        // 重適性 with no data (the table's ---): an empty text, the file's code beside it.
        {22, [](RunnerEntry& e) { e.heavyTrackCode = 10; }, "得意", 1, "1"},
        {22, [](RunnerEntry& e) { e.heavyTrackCode = 90; }, "", 9, "9"},
        {22, [](RunnerEntry& e) { e.heavyTrackCode = 0; }, "", 0, "0"},
        {22, [=](RunnerEntry& e) { e.heavyTrackCode = M; }, "", std::nullopt, ""},
        {13, [](RunnerEntry& e) { e.distanceAptitude = 40; }, "", 4, "4"},
        // Stored texts lose their padding, ASCII and full-width.
        {1,
         [](RunnerEntry& e) { e.horseName.Assign(ToSjis(std::string_view("ヨル キング  　 "))); },
         "ヨル キング", std::nullopt},
        {35, [](RunnerEntry& e) { e.jockeyName.Assign(ToSjis(std::string_view("　吉朋 "))); },
         "吉朋", std::nullopt},
        {35, [](RunnerEntry& e) { e.jockeyName.Assign("        "); }, "", std::nullopt},
    };
    for (const TidyCase& c : cases) {
        RunnerEntry e;
        c.set(e);
        EXPECT_EQ(TidyItemText(e, c.item), c.text) << "item " << c.item;
        EXPECT_EQ(TidyItemNumber(e, c.item), c.number) << "item " << c.item << " " << c.text;
        EXPECT_EQ(TidyItemCode(e, c.item), c.code) << "item " << c.item;
    }
    RunnerEntry e;
    EXPECT_EQ(TidyItemText(e, 56), "");
    EXPECT_EQ(TidyItemText(e, -1), "");
}

TEST(TidyCells, KindsOfItems) {
    EXPECT_TRUE(IsNumberItem(2));
    EXPECT_FALSE(IsNumberItem(1));
    EXPECT_FALSE(IsNumberItem(12));
    EXPECT_TRUE(IsCodeItem(12));
    EXPECT_TRUE(IsCodeItem(17));
    EXPECT_FALSE(IsCodeItem(35));
    EXPECT_EQ(TrimBlanks("\u3000 a b \u3000"), "a b");
    EXPECT_EQ(TrimBlanks("\u3000 \u3000"), "");
}

}  // namespace
