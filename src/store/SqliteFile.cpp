/*
 * Judges by header and size whether a file is a whole SQLite database, and builds the URI that
 * opens one read-only.
 */
#include "store/SqliteFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>

namespace {

std::uint32_t BigEndian(const unsigned char* p, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
    return value;
}

}  // namespace

// A file shorter than its header's page count is cut (SQLite calls it malformed too).
SqliteHeader ReadSqliteHeader(const std::string& path, off_t size) {
    SqliteHeader result;
    unsigned char header[100];
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return result;
    const ssize_t got = ::pread(fd, header, sizeof header, 0);
    ::close(fd);
    if (got != static_cast<ssize_t>(sizeof header) ||
        std::memcmp(header, "SQLite format 3", 16) != 0)
        return result;
    std::uint32_t pageSize = BigEndian(header + 16, 2);
    // The two-byte field cannot hold 65536, so the format writes 1 for it; the size must be a
    // power of two from 512 up.
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return result;
    const std::uint32_t pages = BigEndian(header + 28, 4);
    // The page count is current only when the header's change counter equals the one noted beside
    // the version; older writers leave it stale.
    const bool pagesValid = pages != 0 && BigEndian(header + 92, 4) == BigEndian(header + 24, 4);
    std::error_code ec;
    // Ten pages of 4096 need 40960 bytes, so 36864 means a cut file, unless a -wal beside it may
    // hold the missing pages.
    if (pagesValid && static_cast<std::uint64_t>(size) < std::uint64_t{pages} * pageSize &&
        !std::filesystem::exists(path + "-wal", ec))
        return result;
    result.sound = true;
    result.applicationId = BigEndian(header + 68, 4);
    return result;
}

bool IsSqliteFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ReadSqliteHeader(path, st.st_size).sound;
}

std::string ReadOnlyUri(const std::string& path, bool immutable) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    // Other bytes are escaped, since a ? or # in a name would end the path: "a b?" becomes
    // "a%20b%3F".
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("-._~/", c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
}
