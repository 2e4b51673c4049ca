/*
 * Writes small files into a temporary folder, runs them through ReadDataFile on a document
 * fixture, and compares the records and notifier messages that result. KYA lines show up in
 * runners, one record per line, while JO lines reach infos only at the right length, so the two
 * lists reveal how the bytes were split. The fixture's document keeps its records between calls,
 * which lets the tests tell a refused file (old records stay) from one that fails half-way
 * (records gone). The last two tests check the error texts and the errno mapping on their own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "CoreTestSupport.h"
#include "data/FileError.h"

namespace {

// Builds a JO line of exactly 89 bytes without a line end; the horse number goes in as two digits
// at offset 8, so horse 1 is "01" and is read back as 10, since the parsed value is scaled by ten.
std::string JoLine(int horse) {
    std::string line(89, ' ');
    line = Put(line, 0, "05");
    line = Put(line, 2, "265311");
    char h[3];
    std::snprintf(h, sizeof h, "%02d", horse);
    return Put(line, 8, h);
}

TEST(ReadDataFile, SplitsLinesAtLfAndCrLf) {
    struct Case {
        const char* name;
        std::string content;
        std::size_t lines;
    } cases[] = {
        {"lf", "a\nb\nc\n", 3},
        {"crlf", "a\r\nb\r\nc\r\n", 3},
        {"last line without end", "a\r\nb\r\nc", 3},
        {"empty lines reach the parser", "\n\r\n\n", 3},
        {"single byte", "x", 1},
        {"lone cr stays in the line", "a\rb\n", 1},
    };
    TempDir dir;
    for (const auto& c : cases) {
        DocFixture f;
        ASSERT_TRUE(f.doc.ReadDataFile(dir.File("KYA.txt", c.content), kKya)) << c.name;
        EXPECT_EQ(f.doc.runners.size(), c.lines) << c.name;
    }
    DocFixture f;
    f.doc.ReadDataFile(dir.File("KYA.txt", "a\rb\n"), kKya);
    // The three bytes a, CR, b form one line that is far too short for the fields, yet it gives a
    // record with a zero code and no message rather than an error.
    EXPECT_EQ(f.doc.runners[0].raceCode, 0);
    EXPECT_TRUE(f.notifier.messages.empty());
}

TEST(ReadDataFile, JoLinesMustBe89BytesWithoutTheLineEnd) {
    TempDir dir;
    DocFixture f;
    std::string content = JoLine(1) + "\r\n" + JoLine(2) + "\n" + JoLine(3) + " \r\n" +
                          JoLine(4).substr(0, 88) + "\r\n" + JoLine(5);
    ASSERT_TRUE(f.doc.ReadDataFile(dir.File("JO.txt", content), kJo));
    ASSERT_EQ(f.doc.infos.size(), 3u);
    EXPECT_EQ(f.doc.infos[0].horseNumber, 10);
    EXPECT_EQ(f.doc.infos[1].horseNumber, 20);
    EXPECT_EQ(f.doc.infos[2].horseNumber, 50);
}

TEST(ReadDataFile, EmptyFileEmptiesItsTypeAndSucceeds) {
    TempDir dir;
    DocFixture f;
    f.doc.ReadDataFile(dir.File("KYA.txt", "05\n06\n"), kKya);
    ASSERT_EQ(f.doc.runners.size(), 2u);
    EXPECT_TRUE(f.doc.ReadDataFile(dir.File("empty.txt", ""), kKya));
    EXPECT_TRUE(f.doc.runners.empty());
    // The venue names go together with the runners, so nothing from the two earlier lines outlives
    // the empty file.
    EXPECT_TRUE(f.doc.venueNames.empty());
}

TEST(ReadDataFile, ZeaIsReadThroughAndDropped) {
    TempDir dir;
    DocFixture f;
    f.doc.ReadDataFile(dir.File("KYA.txt", "05\n"), kKya);
    EXPECT_TRUE(f.doc.ReadDataFile(dir.File("ZEA.txt", "05\n06\n"), kZea));
    // The runner loaded from the KYA file is still the only one: the two ZEA lines neither add
    // records nor clear those of another type.
    EXPECT_EQ(f.doc.runners.size(), 1u);
}

// Failures that are found before anything is emptied keep the earlier records of the type.
TEST(ReadDataFile, RefusedFilesKeepEarlierRecords) {
    TempDir dir;
    // Opening a FIFO for reading normally blocks until a writer appears, and nothing here opens
    // the other end, so a reader that did not refuse it would hang the test.
    std::string fifo = dir.Path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string big = dir.Path("big.txt");
    {
        std::ofstream(big, std::ios::binary) << "x";
        // The file has an apparent size of 65 MiB but takes almost no disk space, so the size
        // check can be tested without writing that much.
        ASSERT_EQ(::truncate(big.c_str(), 65LL * 1024 * 1024), 0);  // sparse
    }
    std::string unreadable = dir.File("locked.txt", "05\n");
    ::chmod(unreadable.c_str(), 0);
    struct Case {
        std::string path;
        FileErrorCause cause;
    } cases[] = {
        {dir.Path("missing.txt"), FileErrorCause::FileNotFound},
        {dir.Path("missing/KYA.txt"), FileErrorCause::FileNotFound},
        {dir.Path(""), FileErrorCause::AccessDenied},  // the folder itself
        {fifo, FileErrorCause::AccessDenied},
        {"/dev/zero", FileErrorCause::AccessDenied},
        {big, FileErrorCause::TooLarge},
        {"", FileErrorCause::FileNotFound},
    };
    for (const auto& c : cases) {
        // A fresh fixture per case keeps the message count at exactly one, and the one-line KYA
        // file gives it a record that the refusal must leave alone.
        DocFixture f;
        f.doc.ReadDataFile(dir.File("KYA.txt", "05\n"), kKya);
        EXPECT_FALSE(f.doc.ReadDataFile(c.path, kKya)) << c.path;
        EXPECT_EQ(f.doc.runners.size(), 1u) << c.path;
        ASSERT_EQ(f.notifier.messages.size(), 1u) << c.path;
        EXPECT_EQ(f.notifier.messages[0], FileErrorMessage(c.cause, c.path)) << c.path;
        EXPECT_EQ(f.notifier.icons[0], NotifyIcon::Exclamation);
    }
    if (::geteuid() != 0) {  // root reads anything
        DocFixture f;
        EXPECT_FALSE(f.doc.ReadDataFile(unreadable, kKya));
        EXPECT_EQ(f.notifier.messages.at(0),
                  FileErrorMessage(FileErrorCause::AccessDenied, unreadable));
    }
}

// Too many lines are found while reading: like any failure half-way, the type is left empty.
TEST(ReadDataFile, TooManyLinesEmptyTheType) {
    TempDir dir;
    DocFixture f;
    f.doc.ReadDataFile(dir.File("KYA.txt", "05\n"), kKya);
    // Each LF alone is an empty line and still makes a record, so 500001 bytes are 500001 lines,
    // one over the limit; the 500000 lines below are the largest count accepted.
    std::string many = dir.File("lines.txt", std::string(500001, '\n'));
    EXPECT_FALSE(f.doc.ReadDataFile(many, kKya));
    EXPECT_TRUE(f.doc.runners.empty());
    ASSERT_EQ(f.notifier.messages.size(), 1u);
    EXPECT_EQ(f.notifier.messages[0], FileErrorMessage(FileErrorCause::TooLarge, many));
    EXPECT_TRUE(f.doc.ReadDataFile(dir.File("ok.txt", std::string(500000, '\n')), kKya));
    EXPECT_EQ(f.doc.runners.size(), 500000u);
}

// Lines longer than the read buffer, and line ends split across it, arrive whole.
TEST(ReadDataFile, LongLinesAcrossTheBuffer) {
    TempDir dir;
    DocFixture f;
    // The second line ends in a CR at the very end of the file, with no LF to follow; its venue
    // must still be read as 60.
    std::string content = "05" + std::string(300000, 'x') + "\r\n06\r";
    ASSERT_TRUE(f.doc.ReadDataFile(dir.File("KYA.txt", content), kKya));
    ASSERT_EQ(f.doc.runners.size(), 2u);
    EXPECT_EQ(f.doc.runners[0].venueCode, 50);
    // The name field takes 36 bytes from the long run of x, and the rest of the line is ignored.
    EXPECT_EQ(f.doc.runners[0].horseName.view(), std::string(36, 'x'));
    EXPECT_EQ(f.doc.runners[1].venueCode, 60);

    // A JO line whose CR is the last byte of the eighth 64 KiB read and whose LF is the
    // first of the ninth: still 89 bytes.
    std::string jo = std::string(524196, 'z') + "\r\n";
    jo += JoLine(1) + "\r\n" + JoLine(2);
    ASSERT_EQ(jo.find('\r', 524196 + 2), 524287u);
    ASSERT_TRUE(f.doc.ReadDataFile(dir.File("JO.txt", jo), kJo));
    EXPECT_EQ(f.doc.infos.size(), 2u);
}

TEST(FileErrorMessage, NamesThePathAndCutsAt127Bytes) {
    EXPECT_EQ(FileErrorMessage(FileErrorCause::FileNotFound, "/d/KYA990101.txt"),
              Sjis("/d/KYA990101.txt が見つかりませんでした。"));
    EXPECT_EQ(FileErrorMessage(FileErrorCause::FileNotFound, ""),
              Sjis("無題のﾌｧｲﾙ が見つかりませんでした。"));
    EXPECT_EQ(FileErrorMessage(FileErrorCause::None, "x"), Sjis("ｴﾗｰはありませんでした。"));
    // 70 double-byte characters: the cut at 127 bytes must not split one.
    std::string path = "/";
    for (int i = 0; i < 70; ++i) path += "競";
    // Each character is two bytes in Shift-JIS, so the prefix decides where the cut falls: after
    // "/" 63 characters fit exactly (1 + 126 = 127), after "/x" only 62 do (2 + 124 = 126),
    // because byte 127 would be a lone lead byte.
    for (int odd = 0; odd < 2; ++odd) {
        std::string p = odd ? "/x" + path.substr(1) : path;
        std::string m = FileErrorMessage(FileErrorCause::AccessDenied, p);
        EXPECT_LE(m.size(), 127u);
        EXPECT_GE(m.size(), 126u);
        EXPECT_EQ(Utf8FromSjis(m).find("\xEF\xBF\xBD"), std::string::npos);  // no broken char
        // The round trip through UTF-8 must give back the same bytes, which also catches damage
        // that leaves no replacement character.
        EXPECT_EQ(Sjis(Utf8FromSjis(m).c_str()), m);
    }
}

TEST(CauseFromErrno, MapsTheCommonErrors) {
    EXPECT_EQ(CauseFromErrno(ENOENT), FileErrorCause::FileNotFound);
    EXPECT_EQ(CauseFromErrno(EACCES), FileErrorCause::AccessDenied);
    EXPECT_EQ(CauseFromErrno(EISDIR), FileErrorCause::AccessDenied);
    EXPECT_EQ(CauseFromErrno(EMFILE), FileErrorCause::TooManyOpenFiles);
    EXPECT_EQ(CauseFromErrno(ENAMETOOLONG), FileErrorCause::BadPath);
    EXPECT_EQ(CauseFromErrno(EIO), FileErrorCause::HardIo);
    // EPROTO stands for the codes without a mapping of their own, which fall back to Generic.
    EXPECT_EQ(CauseFromErrno(EPROTO), FileErrorCause::Generic);
}

}  // namespace
