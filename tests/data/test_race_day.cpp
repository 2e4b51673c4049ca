// The race sheet's labels of the data files a day was read from.
#include <gtest/gtest.h>

#include <string>

#include "data/FileTypes.h"
#include "data/RaceDay.h"

namespace {

TEST(RaceDay, DataFileLabels) {
    RaceDay day;
    day.dataPaths[PathSlot::Kya] = "/home/u/race/KYA990101.txt";
    day.dataPaths[PathSlot::Jo] = "/home/u/race/JO990101.txt";
    day.dataPaths[PathSlot::Ty] = "TY990101.txt";
    day.dataPaths[PathSlot::Oz] = "/d/OZ990101.txt";
    day.dataPaths[PathSlot::Ba] = "/d/BA990101.txt";
    day.dataPaths[PathSlot::Zea] = "/d/ZEA990101.txt";
    day.fileEnabled.fill(true);
    const struct {
        int type;
        const char* shortLabel;
        const char* longLabel;
    } cases[] = {
        {1, "KYA990101.txt", "/home/u/race/KYA990101.txt"},
        {2, "JO990101.txt", "/home/u/race/JO990101.txt"},
        {3, "TY990101.txt", "TY990101.txt"},
        {4, "OZ990101.txt", "/d/OZ990101.txt"},
        {5, "BA990101.txt", "/d/BA990101.txt"},
        {6, "ZEA990101.txt", "/d/ZEA990101.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataFileLabel(day, c.type, true), c.shortLabel);
        EXPECT_EQ(DataFileLabel(day, c.type, false), c.longLabel);
    }
    EXPECT_EQ(DataFileLabel(day, 0, false), "");
    EXPECT_EQ(DataFileLabel(day, 7, true), "");

    day.fileEnabled[kOz] = false;
    EXPECT_EQ(DataFileLabel(day, 4, false), "");
    EXPECT_EQ(DataFileLabel(day, 5, false), "/d/BA990101.txt");

    // A cut never starts inside a UTF-8 character of the path.
    day.dataPaths[PathSlot::Ba] = "/d/レース/BA.txt";  // 12 bytes back is inside "ー"
    EXPECT_EQ(DataFileLabel(day, 5, true), "ス/BA.txt");
}

}  // namespace
