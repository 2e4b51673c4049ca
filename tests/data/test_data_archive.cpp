// Archives read in place: the listing, a member's bytes, the causes of failure, the bounds
// that keep a hostile archive from filling the memory, and the names through an archive.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <thread>

#include "ArchiveWriters.h"
#include "CoreTestSupport.h"
#include "data/DataArchive.h"
#include "data/FileNames.h"
#include "data/ReadingLimits.h"

namespace {

namespace fs = std::filesystem;

// The bytes of a member, or the cause it could not be had for.
struct Opened {
    // The cause stays None on success, and bytes stays empty on failure. Empty bytes alone do not
    // tell an empty member from a refused one, so failures are checked by their cause.
    FileErrorCause cause = FileErrorCause::None;
    std::string bytes;
};

Opened Open(const std::string& archive, const std::string& member,
            std::uint64_t maxBytes = kMaxDataFileBytes) {
    Opened result;
    // A negative descriptor means failure, with the reason written to result.cause. Otherwise the
    // descriptor belongs to the caller, who reads it to the end and closes it.
    const int fd = OpenArchiveMember({archive, member}, maxBytes, result.cause);
    if (fd < 0) return result;
    char buffer[4096];
    // One read may return less than the buffer holds, so exactly n bytes are appended and the loop
    // runs until nothing more comes.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) result.bytes.append(buffer, n);
    ::close(fd);
    return result;
}

// The order of the listing is kept, so the comparisons in the tests check the order of the members
// as well as their names.
std::vector<std::string> Names(const ArchiveListing& listing) {
    std::vector<std::string> names;
    for (const ArchiveMember& m : listing.members) names.push_back(m.name);
    return names;
}

// 2026-12-19 10:00:00 local time, as an MS-DOS header holds it.
std::int64_t HeaderTime() {
    std::tm tm{};
    // tm counts years from 1900 and months from 0, so 11 is December. With tm_isdst at -1, mktime
    // works out for itself whether daylight saving time applies on that date.
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 11;
    tm.tm_mday = 19;
    tm.tm_hour = 10;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// The sizes matter below: this text has 30 bytes (two lines of 13 characters, each with CR and
// LF), and the next one has 11.
const std::string kRunners = "runner line 1\r\nrunner line 2\r\n";
const std::string kInfo = "info line\r\n";

TEST(ArchiveNames, ZipLzhAndLhaInAnyCase) {
    for (const char* yes : {"a.zip", "JRD261219.ZIP", "1219.lzh", "x.LzH", "y.lha", "/dl/d.zip"})
        EXPECT_TRUE(IsArchiveName(yes)) << yes;
    // Only the last extension counts, and it needs its dot: "a.zip.txt" is a text file, and a bare
    // "zip" or "lzh" is no archive.
    for (const char* no : {"KYB261219.txt", "zip", "a.zip.txt", "a.zi", "", "a.7z", "lzh"})
        EXPECT_FALSE(IsArchiveName(no)) << no;
}

TEST(ArchiveNames, SplitAtTheFirstArchiveThatIsAFile) {
    TempDir dir;
    dir.File("day.zip", ZipArchive({{"KYB261219.txt", kRunners}}));
    dir.File("plain.txt", "x");
    // A real directory with an archive's name, holding a real archive, shows that the split asks
    // the file system and does not go by the name alone.
    fs::create_directories(dir.Path("folder.zip"));
    dir.File("folder.zip/inner.lzh", LzhArchive({{"KYB261219.txt", kRunners}}));
    const std::string root = dir.Root();
    struct Case {
        std::string path;
        // Without a value the path leads to no archive member: the archive itself, a missing
        // archive, or a file whose name is not an archive's.
        std::optional<ArchivePath> split;
    } cases[] = {
        {root + "/day.zip/KYB261219.txt", ArchivePath{root + "/day.zip", "KYB261219.txt"}},
        {root + "/day.zip/data/KYB261219.txt",
         ArchivePath{root + "/day.zip", "data/KYB261219.txt"}},
        {root + "/day.zip//KYB261219.txt", ArchivePath{root + "/day.zip", "KYB261219.txt"}},
        // A folder with an archive's name is passed through.
        {root + "/folder.zip/inner.lzh/KYB261219.txt",
         ArchivePath{root + "/folder.zip/inner.lzh", "KYB261219.txt"}},
        {root + "/day.zip", std::nullopt},
        {root + "/missing.zip/KYB261219.txt", std::nullopt},
        {root + "/plain.txt", std::nullopt},
        {root + "/plain.txt/KYB261219.txt", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitArchivePath(c.path), c.split) << c.path;
}

TEST(ArchiveListing, RefusedMembersLeaveTheRestListed) {
    TempDir dir;
    // big.txt holds five bytes but declares 65 MiB, so its refusal rests on the header's size and
    // not on what is inside. The order of the members matters, since the refusals are compared in
    // it.
    const std::string zip =
        dir.File("day.zip", ZipArchive({
                                {"../outside.txt", "x"},
                                {"KYB261219.txt", kRunners},
                                {.name = "data", .folder = true},
                                {"/etc/absolute.txt", "x"},
                                {.name = "big.txt", .data = "small", .declaredSize = 65u << 20},
                                {.name = "data/JO261219.txt", .data = kInfo, .deflated = true},
                                {.name = "secret.txt", .data = "x", .encrypted = true},
                            }));
    const ArchiveListing listing = ListArchive(zip);
    // Refused members are no error of the archive: error stays empty, and they are reported in a
    // list of their own with their reasons. The folder entry appears in neither list.
    EXPECT_EQ(listing.error, "");
    EXPECT_EQ(Names(listing), (std::vector<std::string>{"KYB261219.txt", "data/JO261219.txt"}));
    ASSERT_EQ(listing.members.size(), 2u);
    EXPECT_EQ(listing.members[0].size, kRunners.size());
    // This member is stored deflated, so its size must be that of the content, 11 bytes, and not
    // that of the compressed data.
    EXPECT_EQ(listing.members[1].size, kInfo.size());
    EXPECT_EQ(listing.members[0].mtime, HeaderTime());
    EXPECT_EQ(listing.refused,
              (std::vector<std::string>{
                  "../outside.txt: 外へ出るﾊﾟｽです", "/etc/absolute.txt: 外へ出るﾊﾟｽです",
                  "big.txt: ﾃﾞｰﾀﾌｧｲﾙとしては大きすぎます", "secret.txt: 暗号化されています"}));
    EXPECT_EQ(Open(zip, "secret.txt").cause, FileErrorCause::InvalidFile);
}

TEST(ArchiveListing, LzhMembersWithTheirFolders) {
    TempDir dir;
    // The second name is written with a backslash, and both the listing and the opening of the
    // member use a forward slash.
    const std::string lzh = dir.File(
        "1219.lzh", LzhArchive({{"KYB261219.txt", kRunners}, {"data\\JO261219.txt", kInfo}}));
    const ArchiveListing listing = ListArchive(lzh);
    EXPECT_EQ(listing.error, "");
    EXPECT_EQ(Names(listing), (std::vector<std::string>{"KYB261219.txt", "data/JO261219.txt"}));
    ASSERT_EQ(listing.members.size(), 2u);
    EXPECT_EQ(listing.members[1].size, kInfo.size());
    EXPECT_EQ(listing.members[0].mtime, HeaderTime());
    EXPECT_EQ(Open(lzh, "data/JO261219.txt").bytes, kInfo);
    EXPECT_EQ(Open(lzh, "KYB261219.txt").bytes, kRunners);
}

// A download broken off: what was read before the break is listed, and the listing says why
// it stopped. Neither a damaged archive nor a file that is none is taken for an empty one.
TEST(ArchiveListing, DamageKeepsWhatCameBefore) {
    TempDir dir;
    const std::vector<ZipMember> members = {{"KYB261219.txt", kRunners},
                                            {"JO261219.txt", kInfo},
                                            {"TY261219.txt", std::string(500, 'y')}};
    // The name first occurs in the member's local header, ahead of the central directory. A ZIP
    // local header has its name at byte 30, so going back ten bytes cuts at byte 20, with the two
    // members before it whole.
    const std::string whole = ZipArchive(members);
    // Cut inside the third member's header.
    const std::size_t cut = whole.find("TY261219.txt") - 10;
    const std::string broken = dir.File("broken.zip", TruncatedZip(members, cut));
    const ArchiveListing listing = ListArchive(broken);
    EXPECT_EQ(Names(listing), (std::vector<std::string>{"KYB261219.txt", "JO261219.txt"}));
    // Members and an error come together here, so a caller that looks only at the members would
    // take a broken archive for a complete one.
    EXPECT_NE(listing.error, "");
    EXPECT_EQ(Open(broken, "JO261219.txt").bytes, kInfo);
    // The cause is InvalidFile and not FileNotFound: past the break it cannot be known whether the
    // member was there.
    EXPECT_EQ(Open(broken, "TY261219.txt").cause, FileErrorCause::InvalidFile);

    const std::string text = dir.File("text.zip", "not an archive at all\r\n");
    EXPECT_TRUE(ListArchive(text).members.empty());
    EXPECT_NE(ListArchive(text).error, "");
    EXPECT_EQ(Open(text, "KYB261219.txt").cause, FileErrorCause::InvalidFile);
    EXPECT_NE(ListArchive(dir.Path("missing.zip")).error, "");
}

// A ZIP written as a stream whose end record is lost: libarchive reads it front to back, the
// sizes are not in the local headers, so each member is inflated to reach the next, and no
// further than the pass's bound.
std::string WithoutEndRecord(std::string zip) {
    // A ZIP end record without a comment is 22 bytes long and stands last. The archive must
    // therefore have no comment and at least that length, or the subtraction would wrap round.
    zip.resize(zip.size() - 22);
    return zip;
}

TEST(ArchiveListing, MembersWithoutSizesAreMeasuredWithinABound) {
    TempDir dir;
    const std::string streamed = dir.File(
        "streamed.zip",
        WithoutEndRecord(ZipArchive(
            {{.name = "KYB261219.txt", .data = kRunners, .deflated = true, .streamed = true},
             {.name = "JO261219.txt", .data = kInfo, .deflated = true, .streamed = true}})));
    const ArchiveListing listing = ListArchive(streamed);
    EXPECT_EQ(Names(listing), (std::vector<std::string>{"KYB261219.txt", "JO261219.txt"}));
    ASSERT_EQ(listing.members.size(), 2u);
    // The sizes come from inflating the members, since the local headers do not give them: 30 and
    // 11 bytes.
    EXPECT_EQ(listing.members[0].size, kRunners.size());
    EXPECT_EQ(listing.members[1].size, kInfo.size());
    EXPECT_EQ(Open(streamed, "JO261219.txt").bytes, kInfo);

    // 130 MiB of zeros in front, sound but past the bound: the rest is not reached.
    const std::uint64_t zeros = std::uint64_t{130} << 20;
    // The declared size (136,314,880 bytes) and the checksum are the true ones, so only the bound
    // can stop the pass. With a wrong value in either, the test would also succeed for a damaged
    // member.
    const std::string bomb =
        dir.File("bomb.zip", WithoutEndRecord(ZipArchive(
                                 {{.name = "zeros.txt",
                                   .deflated = true,
                                   .compressed = DeflatedZeros(zeros),
                                   .declaredSize = static_cast<std::uint32_t>(zeros),
                                   .declaredCrc = Crc32OfZeros(zeros),
                                   .streamed = true},
                                  {.name = "KYB261219.txt", .data = kRunners, .streamed = true}})));
    const ArchiveListing cut = ListArchive(bomb);
    // The member that ran past the bound is not listed either, as its size was not measured to the
    // end.
    EXPECT_TRUE(cut.members.empty());
    EXPECT_NE(cut.error, "");
    // The search stopped before this member, so the answer is that the archive cannot be read
    // through, not that the member is absent.
    EXPECT_EQ(Open(bomb, "KYB261219.txt").cause, FileErrorCause::InvalidFile);
}

TEST(ArchiveMembers, CausesOfAMemberThatCannotBeHad) {
    TempDir dir;
    // Each bad member breaks one thing: crc.txt has sound data under a wrong checksum, garbled.txt
    // cannot be inflated, and long.txt holds 11 bytes where its header says 10. The good members
    // beside them must still open.
    const std::string zip =
        dir.File("day.zip", ZipArchive({
                                {"KYB261219.txt", kRunners},
                                {"../outside.txt", "x"},
                                {.name = "big.txt", .data = "small", .declaredSize = 65u << 20},
                                {.name = "crc.txt", .data = kInfo, .declaredCrc = 12345},
                                {.name = "deflated.txt", .data = kInfo, .deflated = true},
                                // Deflated bytes that are no deflate stream.
                                {.name = "garbled.txt",
                                 .data = kInfo,
                                 .deflated = true,
                                 .compressed = "\xff\xff\xff\xff"},
                                {.name = "long.txt",
                                 .data = kInfo,
                                 .declaredSize = static_cast<std::uint32_t>(kInfo.size() - 1)},
                            }));
    const std::string lzh =
        dir.File("day.lzh", LzhArchive({{.name = "crc.txt", .data = kInfo, .declaredCrc = 1}}));
    struct Case {
        std::string archive;
        std::string member;
        // The bound is inclusive: the 30 bytes of KYB261219.txt open with a bound of 30 and are
        // TooLarge with 29.
        std::uint64_t maxBytes;
        // A leading "./" is accepted, but ".." gives BadPath even where it would lead back inside,
        // as in data/../KYB261219.txt, and even where a member has that very name. An empty member
        // name and a missing archive are both FileNotFound.
        FileErrorCause cause;
    } cases[] = {
        {zip, "KYB261219.txt", kMaxDataFileBytes, FileErrorCause::None},
        {zip, "./KYB261219.txt", kMaxDataFileBytes, FileErrorCause::None},
        {zip, "deflated.txt", kMaxDataFileBytes, FileErrorCause::None},
        {zip, "KYB261219.txt", kRunners.size(), FileErrorCause::None},
        {zip, "KYB261219.txt", kRunners.size() - 1, FileErrorCause::TooLarge},
        {zip, "missing.txt", kMaxDataFileBytes, FileErrorCause::FileNotFound},
        {zip, "", kMaxDataFileBytes, FileErrorCause::FileNotFound},
        {dir.Path("missing.zip"), "KYB261219.txt", kMaxDataFileBytes, FileErrorCause::FileNotFound},
        {zip, "../outside.txt", kMaxDataFileBytes, FileErrorCause::BadPath},
        {zip, "data/../KYB261219.txt", kMaxDataFileBytes, FileErrorCause::BadPath},
        {zip, "/KYB261219.txt", kMaxDataFileBytes, FileErrorCause::BadPath},
        {zip, "big.txt", kMaxDataFileBytes, FileErrorCause::TooLarge},
        {zip, "crc.txt", kMaxDataFileBytes, FileErrorCause::InvalidFile},
        {zip, "garbled.txt", kMaxDataFileBytes, FileErrorCause::InvalidFile},
        {zip, "long.txt", kMaxDataFileBytes, FileErrorCause::InvalidFile},
        {lzh, "crc.txt", kMaxDataFileBytes, FileErrorCause::InvalidFile},
    };
    for (const Case& c : cases) {
        const Opened opened = Open(c.archive, c.member, c.maxBytes);
        EXPECT_EQ(opened.cause, c.cause) << c.archive << " " << c.member;
        if (c.cause == FileErrorCause::None) {
            // Only deflated.txt among the members that open holds kInfo; the others are spellings
            // or bounds of the same runner file.
            EXPECT_EQ(opened.bytes, c.member.ends_with("deflated.txt") ? kInfo : kRunners)
                << c.member;
        }
    }
}

// A member whose header says 100 bytes and that inflates to a gigabyte is stopped at the
// bound: the memory file never holds more (past the file size limit set here the write would
// end the process), and the rest is never inflated.
TEST(ArchiveMembers, AnInflateBombIsStoppedAtTheBound) {
    TempDir dir;
    // The header's 100 bytes pass a check of the declared size, so the bound has to be kept while
    // inflating.
    const std::string zip =
        dir.File("bomb.zip", ZipArchive({{.name = "KYB261219.txt",
                                          .deflated = true,
                                          .compressed = DeflatedZeros(std::uint64_t{1} << 30),
                                          .declaredSize = 100,
                                          .declaredCrc = 0}}));
    // The limit is set in a child process because it would hold for every later write of the test
    // program, and because going past it ends the process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // An ignored signal would be inherited, and the write would then fail with an error
        // instead of ending the child. The default action makes an overrun visible to the parent.
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{kMaxDataFileBytes, kMaxDataFileBytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        FileErrorCause cause = FileErrorCause::None;
        // The child reports through its exit status alone: 0 if the member was refused as
        // TooLarge, 1 otherwise. Leaving with _exit skips the exit handlers and the buffered
        // output copied from the parent.
        const int fd = OpenArchiveMember({zip, "KYB261219.txt"}, kMaxDataFileBytes, cause);
        ::_exit(fd < 0 && cause == FileErrorCause::TooLarge ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status has a meaning only if the child ended by itself, so this is required first.
    // A child stopped by the file size limit is reported with its signal.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// An archive written anew while a member is read out of it holds part of the old and part of
// the new: the member is refused, as a plain file that changes while it is read is.
TEST(ArchiveMembers, AnArchiveChangedWhileReadIsRefused) {
    TempDir dir;
    const std::uint64_t zeros = std::uint64_t{16} << 20;  // long enough to be read for a while
    const std::string zip =
        dir.File("day.zip", ZipArchive({{.name = "KYB261219.txt",
                                         .deflated = true,
                                         .compressed = DeflatedZeros(zeros),
                                         .declaredSize = static_cast<std::uint32_t>(zeros),
                                         .declaredCrc = Crc32OfZeros(zeros)}}));
    // Read undisturbed, the same archive gives all 16 MiB, so the refusal below comes from the
    // change and not from the size or the content.
    ASSERT_EQ(Open(zip, "KYB261219.txt").bytes.size(), zeros);
    std::atomic<bool> done = false;
    // The thread changes only the file's times, about once a millisecond, while the bytes stay the
    // same. The change must therefore be noticed from the times.
    std::thread touch([&] {
        while (!done) {
            ::utimensat(AT_FDCWD, zip.c_str(), nullptr, 0);  // now, to the nanosecond
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    FileErrorCause cause = FileErrorCause::None;
    const int fd = OpenArchiveMember({zip, "KYB261219.txt"}, kMaxDataFileBytes, cause);
    // The flag has to be set before the join, or the loop would not end. No fatal assertion may
    // stand between the start of the thread and the join: returning with a thread still joinable
    // ends the program.
    done = true;
    touch.join();
    if (fd >= 0) ::close(fd);
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(cause, FileErrorCause::FileChanged);
}

TEST(ArchiveMembers, TooManyMembersAreListedUpToTheBound) {
    TempDir dir;
    // There is one member more than the bound. The names count from 0, so the last one is the
    // bound itself written as text, and it is the one that drops out.
    std::vector<ZipMember> members(kMaxArchiveMembers + 1);
    for (std::size_t i = 0; i < members.size(); ++i) members[i].name = std::to_string(i);
    const std::string zip = dir.File("many.zip", ZipArchive(members));
    const ArchiveListing listing = ListArchive(zip);
    EXPECT_EQ(listing.members.size(), kMaxArchiveMembers);
    EXPECT_NE(listing.error, "");
    // A member behind the bound is InvalidFile and not FileNotFound, as the search ended before
    // reaching it.
    EXPECT_EQ(Open(zip, std::to_string(kMaxArchiveMembers)).cause, FileErrorCause::InvalidFile);
}

TEST(ArchiveMembers, FileExistsThroughAnArchive) {
    TempDir dir;
    // The entry ../JO261219.txt is really in the archive, so the two cases that ask for
    // JO261219.txt show that a refused name cannot be reached by either spelling.
    const std::string zip = dir.File(
        "day.zip", ZipArchive({{"KYB261219.txt", kRunners},
                               {"../JO261219.txt", kInfo},
                               {.name = "data", .folder = true},
                               {"data/TY261219.txt", kInfo},
                               {.name = "big.txt", .data = "x", .declaredSize = 65u << 20}}));
    struct Case {
        std::string path;
        bool exists;
    } cases[] = {
        {zip, true},  // the archive itself is a plain file
        {zip + "/KYB261219.txt", true},
        {zip + "/data/TY261219.txt", true},
        {zip + "/./data//TY261219.txt", true},
        {zip + "/big.txt", true},  // there, if too large to read
        {zip + "/JO261219.txt", false},
        {zip + "/../JO261219.txt", false},
        {zip + "/data", false},
        {zip + "/OZ261219.txt", false},
        {dir.Path("missing.zip/KYB261219.txt"), false},
    };
    for (const Case& c : cases) EXPECT_EQ(FileExists(c.path), c.exists) << c.path;
    // An archive written anew is searched anew.
    dir.File("day.zip", ZipArchive({{"OZ261219.txt", kInfo}}));
    // The path is the same as before the rewrite, so a listing kept from the calls above would
    // still find the old member.
    EXPECT_FALSE(FileExists(zip + "/KYB261219.txt"));
    EXPECT_TRUE(FileExists(zip + "/OZ261219.txt"));
}

TEST(ArchiveMembers, RunnerFileOfTheEarliestDayKybFirst) {
    TempDir dir;
    struct Case {
        std::vector<std::string> names;
        // The date decides first and the kind second: KYA of the 19th goes before KYB of the 20th,
        // while on the same day KYB goes before KYA. The folder does not count, so
        // data/KYB261218.txt wins by its earlier date.
        std::optional<std::string> runner;
    } cases[] = {
        {{"JO261219.txt", "KYA261219.txt", "KYB261219.txt"}, "KYB261219.txt"},
        {{"KYB261220.txt", "KYA261219.txt"}, "KYA261219.txt"},
        {{"KYB261220.txt", "data/KYB261218.txt"}, "data/KYB261218.txt"},
        {{"KYBXXXXXX.txt", "KYA261219.txt"}, "KYA261219.txt"},  // no date in the name
        // A table saved beside the day, an editor's backup: no runner files.
        {{"KYB261219.txt.csv", "KYB261219.txt"}, "KYB261219.txt"},
        {{"KYB261218.txt~", "KYB261218.csv", "KYA261219.txt"}, "KYA261219.txt"},
        {{"KYB261219.txt.csv"}, std::nullopt},
        {{"JO261219.txt", "TY261219.txt"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<ZipMember> members;
        // All members hold the same bytes, so the choice can rest on nothing but their names.
        for (const std::string& name : c.names) members.push_back({name, kRunners});
        // Each case writes over the same day.zip, so an answer kept from the case before would
        // show up as a wrong name.
        const std::string zip = dir.File("day.zip", ZipArchive(members));
        std::optional<std::string> expected;
        // The result is the archive's path, a slash and the member's name, the same form that
        // SplitArchivePath takes apart.
        if (c.runner) expected = zip + "/" + *c.runner;
        EXPECT_EQ(RunnerFileInArchive(zip), expected) << ::testing::PrintToString(c.names);
    }
    // An archive that cannot be opened gives no runner file, the same answer as one that holds
    // none.
    EXPECT_EQ(RunnerFileInArchive(dir.Path("missing.zip")), std::nullopt);
}

}  // namespace
