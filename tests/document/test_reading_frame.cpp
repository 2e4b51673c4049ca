/*
 * Exercises ReadDataFile against real files, folders, pipes and sockets in a temporary folder,
 * along with the messages and causes that belong to a failure. A test writes bytes to disk, reads
 * them into a document under a type code, then looks at that type's records and at what the
 * notifier was told. Two kinds of failure are kept apart: those found before anything is emptied
 * leave the earlier records in place, those found half-way leave the type empty. A hook that runs
 * after a read lets a test alter the file while it is being read.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

#include "CoreTestSupport.h"
#include "data/FileError.h"

namespace {

// Builds one JO line of 89 bytes without a line end, blank after the first ten. The horse number
// takes two digits at offset 8, and the reader stores it times ten, so JoLine(1) yields 10. The
// buffer holds two digits and the terminator, so horse must stay between 0 and 99.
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
        EXPECT_EQ(f.doc.Day().runners.size(), c.lines) << c.name;
    }
    DocFixture f;
    f.doc.ReadDataFile(dir.File("KYA.txt", "a\rb\n"), kKya);
    // A line without usable codes still becomes a record, with race code 0, and raises no message.
    EXPECT_EQ(f.doc.Day().runners[0].raceCode, 0);
    EXPECT_TRUE(f.notifier.messages.empty());
}

TEST(ReadDataFile, JoLinesMustBe89BytesWithoutTheLineEnd) {
    TempDir dir;
    DocFixture f;
    std::string content = JoLine(1) + "\r\n" + JoLine(2) + "\n" + JoLine(3) + " \r\n" +
                          JoLine(4).substr(0, 88) + "\r\n" + JoLine(5);
    ASSERT_TRUE(f.doc.ReadDataFile(dir.File("JO.txt", content), kJo));
    ASSERT_EQ(f.doc.Day().infos.size(), 3u);
    EXPECT_EQ(f.doc.Day().infos[0].horseNumber, 10);
    EXPECT_EQ(f.doc.Day().infos[1].horseNumber, 20);
    EXPECT_EQ(f.doc.Day().infos[2].horseNumber, 50);
}

TEST(ReadDataFile, EmptyFileEmptiesItsTypeAndSucceeds) {
    TempDir dir;
    DocFixture f;
    f.doc.ReadDataFile(dir.File("KYA.txt", "05\n06\n"), kKya);
    ASSERT_EQ(f.doc.Day().runners.size(), 2u);
    EXPECT_TRUE(f.doc.ReadDataFile(dir.File("empty.txt", ""), kKya));
    EXPECT_TRUE(f.doc.Day().runners.empty());
    EXPECT_TRUE(f.doc.Day().venueNames.empty());
}

TEST(ReadDataFile, ZeaIsReadThroughAndDropped) {
    TempDir dir;
    DocFixture f;
    f.doc.ReadDataFile(dir.File("KYA.txt", "05\n"), kKya);
    EXPECT_TRUE(f.doc.ReadDataFile(dir.File("ZEA.txt", "05\n06\n"), kZea));
    EXPECT_EQ(f.doc.Day().runners.size(), 1u);
}

// Failures that are found before anything is emptied keep the earlier records of the type.
TEST(ReadDataFile, RefusedFilesKeepEarlierRecords) {
    TempDir dir;
    std::string fifo = dir.Path("pipe");
    // Opening a pipe for reading normally waits for a writer, and none comes here, so a reader
    // that opened it that way before looking at the kind of file would hang this test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string big = dir.Path("big.txt");
    {
        std::ofstream(big, std::ios::binary) << "x";
        // Stretching the file gives it a size of 65 MiB with one byte written, so it is refused
        // for its size before the records are touched.
        ASSERT_EQ(::truncate(big.c_str(), 65LL * 1024 * 1024), 0);  // sparse
    }
    std::string unreadable = dir.File("locked.txt", "05\n");
    ::chmod(unreadable.c_str(), 0);
    std::string lockedFolder = dir.Path("locked");
    ::mkdir(lockedFolder.c_str(), 0);
    std::string socket = dir.Path("socket");
    int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a fixed array and copy() adds no terminator. The strict comparison leaves at
    // least one byte over, which the zeroed address already holds as the closing zero.
    ASSERT_LT(socket.size(), sizeof address.sun_path);
    socket.copy(address.sun_path, socket.size());
    // bind() creates the socket's entry in the folder, and closing the descriptor does not remove
    // it, so the path is still there for the case below.
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(s);
    struct Case {
        std::string path;
        FileErrorCause cause;
    } cases[] = {
        {dir.Path("missing.txt"), FileErrorCause::FileNotFound},
        {dir.Path("missing/KYA.txt"), FileErrorCause::FileNotFound},
        {dir.Path(""), FileErrorCause::IsFolder},  // the folder itself
        {fifo, FileErrorCause::IsNamedPipe},
        {"/dev/zero", FileErrorCause::IsDevice},
        {socket, FileErrorCause::NotRegularFile},
        {big, FileErrorCause::TooLarge},
        {"", FileErrorCause::FileNotFound},
    };
    for (const auto& c : cases) {
        DocFixture f;
        // One record is loaded first, so that a refusal that emptied the type would show as 0
        // instead of 1.
        f.doc.ReadDataFile(dir.File("KYA.txt", "05\n"), kKya);
        EXPECT_FALSE(f.doc.ReadDataFile(c.path, kKya)) << c.path;
        EXPECT_EQ(f.doc.Day().runners.size(), 1u) << c.path;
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
    // A folder that cannot be opened is still a folder.
    DocFixture f;
    // This needs no check for root: whether or not the user may open the folder, the cause is the
    // same.
    EXPECT_FALSE(f.doc.ReadDataFile(lockedFolder, kKya));
    EXPECT_EQ(f.notifier.messages.at(0), FileErrorMessage(FileErrorCause::IsFolder, lockedFolder));
    ::chmod(lockedFolder.c_str(), 0700);
}

// Too many lines are found while reading: like any failure half-way, the type is left empty.
TEST(ReadDataFile, TooManyLinesEmptyTheType) {
    TempDir dir;
    DocFixture f;
    f.doc.ReadDataFile(dir.File("KYA.txt", "05\n"), kKya);
    // The limit is 500,000 lines: one more fails, and exactly that many load below. Blank lines
    // count like any others.
    std::string many = dir.File("lines.txt", std::string(500001, '\n'));
    EXPECT_FALSE(f.doc.ReadDataFile(many, kKya));
    EXPECT_TRUE(f.doc.Day().runners.empty());
    ASSERT_EQ(f.notifier.messages.size(), 1u);
    EXPECT_EQ(f.notifier.messages[0], FileErrorMessage(FileErrorCause::TooLarge, many));
    EXPECT_TRUE(f.doc.ReadDataFile(dir.File("ok.txt", std::string(500000, '\n')), kKya));
    EXPECT_EQ(f.doc.Day().runners.size(), 500000u);
}

// A file written while it is read fails half-way, however it changed; a growing file is not
// followed past the size it had when it was opened.
TEST(ReadDataFile, FileChangedWhileReadEmptiesTheType) {
    TempDir dir;
    std::string day;
    // Each line is 2 + 97 + 1 = 100 bytes. The file needs several 64 KiB reads, so a change after
    // the first one falls in the middle.
    for (int i = 0; i < 3000; ++i) day += "05" + std::string(97, 'x') + "\n";  // 300,000 bytes
    const std::string more(64 * 1024, '\n');
    struct Case {
        const char* name;
        // One case captures `more`, which a plain function pointer could not hold. bytesRead is
        // the total so far, and call counts the reads from 0.
        std::function<void(const std::string& path, std::size_t bytesRead, int call)> change;
        bool loads;
    } cases[] = {
        {"unchanged", [](const std::string&, std::size_t, int) {}, true},
        {"grows at every read, the writer ahead of the reader",
         [&](const std::string& path, std::size_t, int) {
             // The temporary stream closes at the end of the statement, so the new bytes are in
             // the file before the next read. Each append is as large as a read, so a reader that
             // simply went on to the end would keep finding more.
             std::ofstream(path, std::ios::binary | std::ios::app) << more;
         },
         false},
        {"shrinks after the first read",
         [](const std::string& path, std::size_t, int call) {
             if (call == 0) {
                 // After a first read of 65,536 bytes the file has only 34,464 left to give, so
                 // the reader meets the end far short of 300,000.
                 ASSERT_EQ(::truncate(path.c_str(), 100000), 0);
             }
         },
         false},
        {"grows after the last read",
         [](const std::string& path, std::size_t bytesRead, int) {
             // All the bytes of the opening size are in by now, so only a look at the file after
             // the last read can notice this change.
             if (bytesRead == 300000)
                 std::ofstream(path, std::ios::binary | std::ios::app) << "06\n";
         },
         false},
    };
    for (const auto& c : cases) {
        DocFixture f;
        f.doc.ReadDataFile(dir.File("KYA.txt", "05\n"), kKya);
        // Written anew for each case, because the case before may have changed it.
        const std::string path = dir.File("KYA261219.txt", day);
        int calls = 0;
        std::size_t mostRead = 0;
        AfterEachReadOf(f.doc) = [&](std::size_t bytesRead) {
            mostRead = bytesRead;
            c.change(path, bytesRead, calls++);
        };
        EXPECT_EQ(f.doc.ReadDataFile(path, kKya), c.loads) << c.name;
        // For 300,000 bytes the bound is 365,536: one read past the opening size and no more.
        EXPECT_LE(mostRead, day.size() + 64 * 1024) << c.name;
        if (c.loads) {
            EXPECT_EQ(f.doc.Day().runners.size(), 3000u) << c.name;
            EXPECT_TRUE(f.notifier.messages.empty()) << c.name;
            continue;
        }
        EXPECT_TRUE(f.doc.Day().runners.empty()) << c.name;
        EXPECT_TRUE(f.doc.Day().venueNames.empty()) << c.name;
        ASSERT_EQ(f.notifier.messages.size(), 1u) << c.name;
        EXPECT_EQ(f.notifier.messages[0], FileErrorMessage(FileErrorCause::FileChanged, path));
        // The comparison above builds its text with the same function, so the wording itself is
        // pinned here.
        EXPECT_EQ(Utf8FromSjis(f.notifier.messages[0]),
                  path + " は読みこみ中に変更されました。もう一度読みこんで下さい。");
    }
}

// Lines longer than the read buffer, and line ends split across it, arrive whole.
TEST(ReadDataFile, LongLinesAcrossTheBuffer) {
    TempDir dir;
    DocFixture f;
    std::string content = "05" + std::string(300000, 'x') + "\r\n06\r";
    ASSERT_TRUE(f.doc.ReadDataFile(dir.File("KYA.txt", content), kKya));
    ASSERT_EQ(f.doc.Day().runners.size(), 2u);
    EXPECT_EQ(f.doc.Day().runners[0].venueCode, 50);
    EXPECT_EQ(f.doc.Day().runners[0].horseName.view(), std::string(36, 'x'));
    EXPECT_EQ(f.doc.Day().runners[1].venueCode, 60);

    // A JO line whose CR is the last byte of the eighth 64 KiB read and whose LF is the
    // first of the ninth: still 89 bytes.
    std::string jo = std::string(524196, 'z') + "\r\n";
    // The long line and its line end take 524,198 bytes, so the CR after the next 89 stands at
    // 524,287, the last place before 8 x 65,536 = 524,288. The long line itself is no record
    // because of its length. If that CR were left in the JO line, it would have 90 bytes and be
    // dropped, leaving one record instead of two.
    jo += JoLine(1) + "\r\n" + JoLine(2);
    ASSERT_EQ(jo.find('\r', 524196 + 2), 524287u);
    ASSERT_TRUE(f.doc.ReadDataFile(dir.File("JO.txt", jo), kJo));
    EXPECT_EQ(f.doc.Day().infos.size(), 2u);
}

// A run that shows nothing of a file's records does not keep them, but reads the file through
// all the same: it succeeds, or fails with its message, exactly where a full reading does.
TEST(ReadDataFile, RecordsNotKeptAreStillChecked) {
    TempDir dir;
    // For JO these blank lines are no records at all, yet the file must fail: the limit counts
    // lines, not records.
    const std::string many = dir.File("lines.txt", std::string(500001, '\n'));
    const std::string fifo = dir.Path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Type {
        int type;
        std::string line;
        std::function<std::size_t(const RaceDay&)> records;
    } types[] = {
        {kOz, "05265311" + std::string(947, '1'),
         [](const RaceDay& d) { return d.baseOdds.size(); }},
        {kJo, JoLine(1), [](const RaceDay& d) { return d.infos.size(); }},
    };
    for (const auto& t : types) {
        const std::string good = dir.File("good.txt", t.line + "\n" + t.line + "\n");
        std::string day;
        for (int i = 0; i < 3000; ++i) day += t.line + "\n";
        const std::string changing = dir.File("changing.txt", day);
        struct Case {
            std::string path;
            bool loads;
            FileErrorCause cause;
        } cases[] = {
            {good, true, FileErrorCause::None},
            {many, false, FileErrorCause::TooLarge},
            {fifo, false, FileErrorCause::IsNamedPipe},
            {changing, false, FileErrorCause::FileChanged},
        };
        for (const auto& c : cases) {
            for (bool kept : {true, false}) {
                DocFixture f;
                f.doc.SetRecordsKept(t.type, kept);
                if (c.path == changing)
                    AfterEachReadOf(f.doc) = [&](std::size_t) {
                        // One added byte per read is enough to make the file differ from what was
                        // opened. The bytes stay in the file for the next pass, which must fail in
                        // the same way.
                        std::ofstream(changing, std::ios::binary | std::ios::app) << "\n";
                    };
                const std::string name = c.path + (kept ? " kept" : " checked");
                EXPECT_EQ(f.doc.ReadDataFile(c.path, t.type), c.loads) << name;
                // The conditional takes `c.loads && kept` as its condition: a good file read
                // without keeping succeeds and still leaves 0 records.
                EXPECT_EQ(t.records(f.doc.Day()), c.loads && kept ? 2u : 0u) << name;
                if (c.loads) {
                    EXPECT_TRUE(f.notifier.messages.empty()) << name;
                    continue;
                }
                ASSERT_EQ(f.notifier.messages.size(), 1u) << name;
                EXPECT_EQ(f.notifier.messages[0], FileErrorMessage(c.cause, c.path)) << name;
            }
        }
    }
}

TEST(FileErrorMessage, NamesTheWholePathAndTheCause) {
    const struct {
        FileErrorCause cause;
        // Raw bytes in no guaranteed encoding: one case below mixes a Shift-JIS part, a part that
        // is neither encoding and a UTF-8 part in a single path.
        std::string path;
        std::string utf8;
    } cases[] = {
        {FileErrorCause::FileNotFound, "/d/KYA990101.txt",
         "/d/KYA990101.txt が見つかりませんでした。"},
        {FileErrorCause::FileNotFound, "", "無題のﾌｧｲﾙ が見つかりませんでした。"},
        {FileErrorCause::None, "x", "ｴﾗｰはありませんでした。"},
        {FileErrorCause::IsFolder, "/d", "/d はﾌｫﾙﾀﾞです。ﾃﾞｰﾀﾌｧｲﾙを選択して下さい。"},
        {FileErrorCause::IsNamedPipe, "/p", "/p は名前付きﾊﾟｲﾌﾟです。ﾃﾞｰﾀﾌｧｲﾙを選択して下さい。"},
        {FileErrorCause::IsDevice, "/dev/zero",
         "/dev/zero はﾃﾞﾊﾞｲｽです。ﾃﾞｰﾀﾌｧｲﾙを選択して下さい。"},
        {FileErrorCause::NotRegularFile, "/s",
         "/s は通常のﾌｧｲﾙではありません。ﾃﾞｰﾀﾌｧｲﾙを選択して下さい。"},
        // A part that is not UTF-8 reads as Shift-JIS where it decodes, as U+FFFD where
        // neither does; the characters after it stay.
        {FileErrorCause::IsFolder, "/d/x\xFF/KYA261219.txt",
         "/d/x\uFFFD/KYA261219.txt はﾌｫﾙﾀﾞです。ﾃﾞｰﾀﾌｧｲﾙを選択して下さい。"},
        {FileErrorCause::FileNotFound, "/\x8B\xA3\x94\x6E/\xFF\xFE/競",
         "/競馬/\uFFFD\uFFFD/競 が見つかりませんでした。"},
        {FileErrorCause::FileNotFound, "/\x8B\xA3\x94\x6E\x8B",
         "/競馬\uFFFD が見つかりませんでした。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8FromSjis(FileErrorMessage(c.cause, c.path)), c.utf8) << c.utf8;
    // A long path keeps the reason after it: nothing is cut.
    std::string kanji = "/";
    for (int i = 0; i < 70; ++i) kanji += "競";
    for (const std::string& path : {kanji, "/" + std::string(300, 'x') + "/KYA261219.txt"})
        EXPECT_EQ(Utf8FromSjis(FileErrorMessage(FileErrorCause::AccessDenied, path)),
                  path + " へのｱｸｾｽは拒否されました。");
}

TEST(CauseFromErrno, MapsTheCommonErrors) {
    EXPECT_EQ(CauseFromErrno(ENOENT), FileErrorCause::FileNotFound);
    EXPECT_EQ(CauseFromErrno(EACCES), FileErrorCause::AccessDenied);
    EXPECT_EQ(CauseFromErrno(EISDIR), FileErrorCause::IsFolder);
    EXPECT_EQ(CauseFromErrno(EMFILE), FileErrorCause::TooManyOpenFiles);
    EXPECT_EQ(CauseFromErrno(ENAMETOOLONG), FileErrorCause::BadPath);
    EXPECT_EQ(CauseFromErrno(EIO), FileErrorCause::HardIo);
    // EPROTO has no cause of its own here and falls to Generic.
    EXPECT_EQ(CauseFromErrno(EPROTO), FileErrorCause::Generic);
}

}  // namespace
