/*
 * Checks the plain functions behind the venue and race lists and the steps to the next and
 * previous race. Venue and race texts come out of unordered maps, so their order has to come from
 * sorting the texts. Race labels are made from race codes, and the matching and key functions must
 * agree with the label maker for both codes and free text. Enabling a step and computing its
 * target position are separate functions, tested on the same cases.
 */
#include <gtest/gtest.h>

#include <climits>

#include "CoreTestSupport.h"
#include "data/Records.h"
#include "data/Sjis.h"
#include "race/RaceChoice.h"

namespace {

// The order comes from the texts, not from the map's keys. Leading zeros make text order equal
// code order, and both empty texts are kept.
TEST(RaceChoice, VenuesInCodeOrderEmptyFirst) {
    const std::unordered_map<int, std::string> venues = {
        {10, Sjis("10:小倉")}, {6, Sjis("06:中山")}, {0, ""}, {5, Sjis("05:東京")}, {12, ""}};
    EXPECT_EQ(VenueListOrder(venues), (std::vector<std::string>{"", "", Sjis("05:東京"),
                                                                Sjis("06:中山"), Sjis("10:小倉")}));
}

TEST(RaceChoice, RacesInNumberOrder) {
    std::unordered_map<std::string, std::string> labels;
    // Inserted out of order; the two-digit labels put 02R before 10R when compared as text.
    for (int n : {12, 3, 1, 10, 2, 11, 9})
        labels.emplace(RaceLabel(991200 + n), RaceLabel(991200 + n));
    EXPECT_EQ(RaceListOrder(labels),
              (std::vector<std::string>{"01R", "02R", "03R", "09R", "10R", "11R", "12R"}));
}

TEST(RaceChoice, ListOrderIgnoresCaseButNotTrailBytes) {
    EXPECT_TRUE(ListTextLess("", "0"));
    // Equal texts, also those that differ only in case, are not less in either direction, as a
    // sort's comparison requires.
    EXPECT_FALSE(ListTextLess("", ""));
    EXPECT_TRUE(ListTextLess("01r", "02R"));
    EXPECT_FALSE(ListTextLess("01r", "01R"));
    EXPECT_FALSE(ListTextLess("01R", "01r"));
    EXPECT_TRUE(ListTextLess("1R", "1R2"));
    // 0x83 0x41 (ア) and 0x83 0x61 (a trail byte 'a'): raw bytes decide, not folded letters.
    EXPECT_TRUE(ListTextLess("\x83\x41", "\x83\x61"));
    EXPECT_FALSE(ListTextLess("\x83\x61", "\x83\x41"));
}

TEST(RaceChoice, LabelMatchAgreesWithRaceLabel) {
    // INT_MIN is included because its negation does not fit in an int; the loop below adds small
    // codes of both signs.
    std::vector<std::int32_t> codes = {INT_MIN, INT_MIN + 1, INT_MAX, -100000, 991211, 1211, 100};
    for (std::int32_t c = -120; c <= 120; ++c) codes.push_back(c);
    for (std::int32_t c : codes) {
        const std::string label = RaceLabel(c);
        EXPECT_TRUE(RaceLabelMatches(c, label)) << c;
        // A label without its last character or with an extra zero in front must not match, so the
        // comparison covers the whole text.
        EXPECT_FALSE(RaceLabelMatches(c, label.substr(0, label.size() - 1))) << c;
        EXPECT_FALSE(RaceLabelMatches(c, "0" + label)) << c;
    }
    EXPECT_FALSE(RaceLabelMatches(991211, "11r"));
    EXPECT_FALSE(RaceLabelMatches(991211, "12R"));
    // The label of code 5 has no leading zero, unlike that of 991201, which is 01R.
    EXPECT_FALSE(RaceLabelMatches(5, "05R"));
}

// The key stands for the label: equal keys, equal labels, for codes and for any text.
TEST(RaceChoice, LabelKeyAgreesWithLabelMatch) {
    std::vector<std::int32_t> codes = {INT_MIN, INT_MIN + 1, INT_MAX, -100000, 991211, 1211, 100};
    for (std::int32_t c = -120; c <= 120; ++c) codes.push_back(c);
    // Real labels mixed with near misses, such as the wrong case, a sign before zero or a letter
    // in place of a digit.
    const std::vector<std::string> texts = {"",    "R",   "0R",  "-0R", "-5R", "5R",   "05R", "00R",
                                            "11R", "11r", "1R1", "a1R", "-aR", "-11R", "111R"};
    for (std::int32_t c : codes) {
        EXPECT_EQ(RaceLabelKey(c), RaceLabelKey(RaceLabel(c))) << c;
        for (const std::string& t : texts)
            EXPECT_EQ(RaceLabelKey(c) == RaceLabelKey(t), RaceLabelMatches(c, t)) << c << " " << t;
        // The other direction counts too: codes with different labels must have different keys, or
        // two races would be taken for one.
        for (std::int32_t d : {-105, -5, 5, 105, 11, 991211})
            EXPECT_EQ(RaceLabelKey(c) == RaceLabelKey(d), RaceLabel(c) == RaceLabel(d)) << c;
    }
    // Of these texts only 0R and 11R get a key of zero or more; the others get a negative one.
    for (const std::string_view t : {"0R", "11R", "", "-0R", "5r"})
        EXPECT_EQ(RaceLabelKey(t) >= 0, t == "0R" || t == "11R") << t;
}

TEST(RaceChoice, NextAndPreviousRace) {
    // The target positions stay within the list whatever the flags say: from 11 of 12, next stays
    // at 11, and from 0, previous stays at 0. Without a selection both stay at -1.
    // PreviousRaceEnabled is not given the count, so an empty list with position -1 still enables
    // it. With nothing loaded both flags are false, yet the positions are still computed.
    const struct {
        bool loaded;
        int count, pos;
        bool next, previous;
        int nextPos, previousPos;
    } cases[] = {
        {true, 12, 0, true, false, 1, 0},     // first race
        {true, 12, 5, true, true, 6, 4},      // in the middle
        {true, 12, 11, false, true, 11, 10},  // last race
        {true, 1, 0, false, false, 0, 0},     // the only race
        {true, 0, -1, false, true, -1, -1},   // empty list
        {true, 12, -1, true, true, -1, -1},   // no selection: enabled, moves nothing
        {false, 12, 5, false, false, 6, 4},   // nothing loaded
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NextRaceEnabled(c.loaded, c.count, c.pos), c.next) << c.count << "/" << c.pos;
        EXPECT_EQ(PreviousRaceEnabled(c.loaded, c.pos), c.previous) << c.count << "/" << c.pos;
        EXPECT_EQ(NextRacePosition(c.count, c.pos), c.nextPos);
        EXPECT_EQ(PreviousRacePosition(c.pos), c.previousPos);
    }
}

}  // namespace
