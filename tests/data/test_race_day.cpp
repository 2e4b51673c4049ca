// The race sheet's labels of the data files a day was read from.
#include <gtest/gtest.h>

#include <cstdint>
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

namespace {

// A record array grows from the heap into its own mapping and is trimmed back, keeping every
// record; the mapping starts at a huge-page boundary and the last byte of its last record is
// writable (a mapping cut one page short would fault there).
TEST(RecordArray, KeepsItsRecordsAcrossTheHeapAndTheMapping) {
    RecordArray<InfoRecord> records;
    std::size_t count = 0;
    auto check = [&](const char* when) {
        ASSERT_EQ(records.size(), count) << when;
        for (std::size_t i = 0; i < count; ++i)
            ASSERT_EQ(records[i].raceCode, static_cast<std::int32_t>(i)) << when << ' ' << i;
    };
    auto grow = [&](std::size_t to) {
        for (; count < to; ++count) records.push_back({0, static_cast<std::int32_t>(count)});
    };
    grow(1000);  // from the heap
    check("small");
    const std::size_t mapped = 3 * 1024 * 1024 / sizeof(InfoRecord) + 1;
    grow(mapped);
    check("mapped");
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(records.data()) % (2 * 1024 * 1024), 0u);
    records.reserve(records.size() + 12345);  // an odd length, not a whole number of pages
    reinterpret_cast<volatile char*>(records.data() + records.capacity())[-1] = 1;
    check("reserved");
    records.resize(500);
    count = 500;
    records.shrink_to_fit();  // back to the heap
    check("trimmed");
    RecordArray<InfoRecord> copy = records;
    EXPECT_EQ(copy.size(), 500u);
    EXPECT_EQ(copy[499].raceCode, 499);
}

}  // namespace
