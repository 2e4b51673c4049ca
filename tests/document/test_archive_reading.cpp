// A data file read out of an archive: the same records as the plain file, the same checks,
// and the messages naming the path as it was given.
#include <gtest/gtest.h>

#include <string>

#include "ArchiveWriters.h"
#include "CoreTestSupport.h"
#include "data/FileError.h"

namespace {

// Writes ZIP and LZH archives to a temporary folder and reads their members through ReadDataFile,
// with the member's name added to the archive's path as if the archive were a folder. The first
// test reads the same runner lines from a plain file, a ZIP and an LZH, and compares the
// documents. The second starts each case from a good read and checks that a refused member leaves
// those records alone and gives one message.
TEST(ReadDataFile, AMemberReadsAsThePlainFile) {
    TempDir dir;
    const std::string runners = RunnerLines("05", {"265301", "265302"}, 12, kExtendedRunnerWidth);
    const std::string plain = dir.File("KYB261219.txt", runners);
    const std::string zip =
        dir.File("JRD261219.zip",
                 ZipArchive({{.name = "KYB261219.txt", .data = runners, .deflated = true}}));
    // The name is stored with a backslash but asked for below as /data/KYB261219.txt, so the
    // separator inside the archive must not matter.
    const std::string lzh =
        dir.File("1219.lzh", LzhArchive({{.name = "data\\KYB261219.txt", .data = runners}}));
    DocFixture expected;
    // Set before the read, and to the same value in the documents compared, so that the lines are
    // read under equal conditions.
    expected.doc.Day().kyaVariant = 2;
    ASSERT_TRUE(expected.doc.ReadDataFile(plain, kKya));
    // Fixes the expected count, so that the comparisons below cannot pass on two empty documents.
    ASSERT_EQ(expected.doc.Day().runners.size(), 24u);
    for (const std::string& path : {zip + "/KYB261219.txt", lzh + "/data/KYB261219.txt"}) {
        DocFixture f;
        f.doc.Day().kyaVariant = 2;
        ASSERT_TRUE(f.doc.ReadDataFile(path, kKya)) << path;
        EXPECT_TRUE(f.notifier.messages.empty()) << path;
        ASSERT_EQ(f.doc.Day().runners.size(), expected.doc.Day().runners.size()) << path;
        for (std::size_t i = 0; i < f.doc.Day().runners.size(); ++i) {
            EXPECT_EQ(f.doc.Day().runners[i].raceCode, expected.doc.Day().runners[i].raceCode);
            EXPECT_EQ(f.doc.Day().runners[i].horseNumber,
                      expected.doc.Day().runners[i].horseNumber);
        }
        EXPECT_EQ(f.doc.Day().runnerExtraTexts.size(), 24u) << path;
        // The notes' day is the runner file's, named inside the archive.
        EXPECT_EQ(f.doc.RaceDate(), "2026-12-19") << path;
    }
}

// A member that cannot be had is refused before anything is emptied, in the words of the
// plain file's causes, naming the whole path.
TEST(ReadDataFile, AMemberRefusedKeepsEarlierRecords) {
    TempDir dir;
    // big.txt holds 3 bytes but declares 65 MiB, and is refused as too large on the declared size.
    // bomb.txt does the reverse: it declares 3 bytes and inflates to 80 MiB, so the limit must
    // hold for the data that comes out too. crc.txt has a checksum that does not fit its data.
    const std::string zip = dir.File(
        "day.zip", ZipArchive({{.name = "KYA261219.txt", .data = "05\n"},
                               {.name = "../KYA261219.txt", .data = "05\n"},
                               {.name = "big.txt", .data = "05\n", .declaredSize = 65u << 20},
                               {.name = "crc.txt", .data = "05\n", .declaredCrc = 7},
                               {.name = "bomb.txt",
                                .deflated = true,
                                .compressed = DeflatedZeros(std::uint64_t{80} << 20),
                                .declaredSize = 3,
                                .declaredCrc = 0}}));
    const std::string notArchive = dir.File("text.zip", "05\n");
    struct Case {
        std::string path;
        FileErrorCause cause;
    } cases[] = {
        {zip + "/missing.txt", FileErrorCause::FileNotFound},
        {zip + "/", FileErrorCause::FileNotFound},
        {zip + "/../KYA261219.txt", FileErrorCause::BadPath},
        {zip + "/big.txt", FileErrorCause::TooLarge},
        {zip + "/bomb.txt", FileErrorCause::TooLarge},
        {zip + "/crc.txt", FileErrorCause::InvalidFile},
        {notArchive + "/KYA261219.txt", FileErrorCause::InvalidFile},
        {dir.Path("missing.zip/KYA261219.txt"), FileErrorCause::FileNotFound},
    };
    for (const auto& c : cases) {
        DocFixture f;
        // Gives the document one record and no message, so the single record and single message
        // expected below show that the refused read removed nothing and reported once.
        ASSERT_TRUE(f.doc.ReadDataFile(zip + "/KYA261219.txt", kKya));
        EXPECT_FALSE(f.doc.ReadDataFile(c.path, kKya)) << c.path;
        EXPECT_EQ(f.doc.Day().runners.size(), 1u) << c.path;
        ASSERT_EQ(f.notifier.messages.size(), 1u) << c.path;
        EXPECT_EQ(f.notifier.messages[0], FileErrorMessage(c.cause, c.path)) << c.path;
    }
}

}  // namespace
