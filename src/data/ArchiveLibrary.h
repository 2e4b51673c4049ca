#pragma once

#include <archive.h>
#include <archive_entry.h>

// The functions of libarchive the program calls (each archive_<name>).
#define KEBARIO_ARCHIVE_FUNCTIONS(X)      \
    X(read_new)                           \
    X(read_free)                          \
    X(read_support_format_zip)            \
    X(read_support_format_zip_streamable) \
    X(read_support_format_lha)            \
    X(read_open_fd)                       \
    X(read_next_header)                   \
    X(read_data_block)                    \
    X(error_string)                       \
    X(entry_pathname)                     \
    X(entry_pathname_utf8)                \
    X(entry_filetype)                     \
    X(entry_size)                         \
    X(entry_size_is_set)                  \
    X(entry_mtime)                        \
    X(entry_mtime_is_set)                 \
    X(entry_is_encrypted)

// libarchive, loaded when an archive is first read rather than when the program starts: a
// headless command on plain files, and a window that shows such a day, start without it.
struct ArchiveLibrary {
#define KEBARIO_ARCHIVE_POINTER(name) decltype(&::archive_##name) name = nullptr;
    KEBARIO_ARCHIVE_FUNCTIONS(KEBARIO_ARCHIVE_POINTER)
#undef KEBARIO_ARCHIVE_POINTER
};

// The loaded library, or null when it cannot be loaded (then no archive is read).
const ArchiveLibrary* LibArchive();
