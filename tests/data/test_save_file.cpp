// Writing a file whole or not at all: a full disk, targets that are not files, links and
// folders whose names are not UTF-8.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "CoreTestSupport.h"
#include "data/SaveFile.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary so that the bytes compare exactly. A file that cannot be opened gives an empty
// string, the same as an empty file.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Counts the direct entries of a folder, without "." and "..", so a temporary file left behind by
// a save shows up as one too many.
std::size_t EntryCount(const std::string& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
}

// Runs the three steps in order and stops at the first that fails, so Commit is not reached after
// a failed Write. The cause is read while the SaveFile still exists, and is optional.
bool Save(const std::string& path, const std::string& bytes, FileErrorCause* cause = nullptr) {
    SaveFile file(path);
    const bool ok = file.Open() && file.Write(bytes) && file.Commit();
    if (cause) *cause = file.Cause();
    return ok;
}

TEST(SaveFile, FullDiskKeepsTheOldFileAndSaysSo) {
    TempDir dir;
    const std::string path = dir.File("table.csv", "good,old\n");
    // Writes that stop at the limit half-way through, and one that cannot begin.
    for (long limit : {4096L, 0L}) {
        // The return codes tell the failures apart: 1 means the save succeeded in spite of the
        // limit, 2 that it failed with another cause, and 0 is the expected DiskFull. The 64 KiB
        // of data is sixteen times the larger limit.
        const int status = WithFileSizeLimit(limit, [&] {
            FileErrorCause cause = FileErrorCause::None;
            if (Save(path, std::string(64 * 1024, 'x'), &cause)) return 1;
            return cause == FileErrorCause::DiskFull ? 0 : 2;
        });
        EXPECT_EQ(status, 0) << limit;
        EXPECT_EQ(Contents(path), "good,old\n");
        // One entry means that the partly written output is gone and only the old file remains.
        EXPECT_EQ(EntryCount(dir.Root()), 1u);
    }
    EXPECT_EQ(SaveErrorTexts(FileErrorCause::DiskFull, 28).english, "the disk is full");
    // The same path can be saved normally afterwards, so the failed attempts left nothing in the
    // way.
    EXPECT_TRUE(Save(path, "new\n"));
    EXPECT_EQ(Contents(path), "new\n");
    EXPECT_EQ(EntryCount(dir.Root()), 1u);
}

TEST(SaveFile, RefusesWhatIsNotAFile) {
    TempDir dir;
    const std::string fifo = dir.Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string socketPath = dir.Path("sock");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // string::copy adds no terminator; the zeroed address and the one byte held back provide it.
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    fs::create_directory(dir.Path("folder"));
    // The link must report the cause of the FIFO it points to, which shows that the check follows
    // links.
    fs::create_symlink(fifo, dir.Path("to-fifo"));
    const struct {
        std::string path;
        FileErrorCause cause;
        const char* english;
    } cases[] = {
        {fifo, FileErrorCause::IsNamedPipe, "it is a named pipe (FIFO)"},
        {dir.Path("to-fifo"), FileErrorCause::IsNamedPipe, "it is a named pipe (FIFO)"},
        {socketPath, FileErrorCause::NotRegularFile, "it is not a regular file"},
        {dir.Path("folder"), FileErrorCause::IsFolder, "it is a folder"},
        {"/dev/null", FileErrorCause::IsDevice, "it is a device"},
    };
    for (const auto& c : cases) {
        SaveFile file(c.path);
        // Open alone has to refuse, before any byte is written; a plain blocking open of a FIFO
        // for writing would wait for a reader.
        EXPECT_FALSE(file.Open()) << c.path;
        EXPECT_EQ(file.Cause(), c.cause) << c.path;
        EXPECT_EQ(SaveErrorTexts(file.Cause(), file.Errno()).english, c.english);
    }
    ::close(sock);
    struct stat st;
    ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(fs::is_socket(socketPath));
    EXPECT_TRUE(fs::is_empty(dir.Path("folder")));
    // The four entries are the FIFO, the socket, the folder and the link, so the refused saves
    // neither removed nor added anything.
    EXPECT_EQ(EntryCount(dir.Root()), 4u);
}

TEST(SaveFile, LinkWritesItsTargetAndModeStays) {
    TempDir dir;
    fs::create_directory(dir.Path("real"));
    const std::string target = dir.File("real/out.csv", "old");
    ::chmod(target.c_str(), 0640);
    // The link's target is relative, so it has to be resolved against the folder that holds the
    // link, not the working directory.
    fs::create_symlink("real/out.csv", dir.Path("link.csv"));
    EXPECT_TRUE(Save(dir.Path("link.csv"), "new"));
    EXPECT_TRUE(fs::is_symlink(dir.Path("link.csv")));
    EXPECT_EQ(Contents(target), "new");
    // Mode 0640 is owner read and write plus group read; a replacement file created with default
    // permissions would usually differ.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(EntryCount(dir.Path("real")), 1u);
}

TEST(SaveFile, FolderNamedInOtherBytes) {
    TempDir dir;
    // The bytes 0xFF and 0xFE never occur in UTF-8, so a path passed through a text conversion
    // would change, each byte becoming U+FFFD, and name the second folder below.
    const std::string folder = dir.Path("n_\xff\xfe");
    fs::create_directory(folder);
    // A folder of the bytes' replacement characters must not be written instead.
    fs::create_directory(dir.Path("n_\xef\xbf\xbd\xef\xbf\xbd"));
    EXPECT_TRUE(Save(folder + "/out.pdf", "%PDF"));
    EXPECT_EQ(Contents(folder + "/out.pdf"), "%PDF");
    EXPECT_TRUE(fs::is_empty(dir.Path("n_\xef\xbf\xbd\xef\xbf\xbd")));
}

}  // namespace
