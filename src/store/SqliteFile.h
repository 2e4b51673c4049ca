#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

// What the first 100 bytes of an existing file say, read before SQLite sees it: SQLite would
// put its -wal and -shm files beside a file it cannot read, and switch a file it can to WAL.
// Every database the program opens (the user's store, the season database) is checked so.
struct SqliteHeader {
    // An SQLite file that is whole as far as its header tells: the magic, a page size that is
    // a power of two, and no fewer bytes than its pages (unless a WAL beside it holds them).
    bool sound = false;
    std::uint32_t applicationId = 0;  // PRAGMA application_id
};
SqliteHeader ReadSqliteHeader(const std::string& path, off_t size);

// Whether the path names a regular file whose header is a sound SQLite file's.
bool IsSqliteFile(const std::string& path);

// A URI naming the file for reading only; immutable: without any lock or -shm file, for a
// folder where those cannot be made.
std::string ReadOnlyUri(const std::string& path, bool immutable);
