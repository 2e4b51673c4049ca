#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/BilingualText.h"
#include "data/FileTypes.h"

// The fan's archive: the days that his archive folders hold, found by the files' names (type
// prefix and yymmdd, as the settings sheet reads names) in the folders, their sub-folders and
// the ZIP and LZH archives among them. Nothing is read but names, sizes and times.

// A data file of a day: a plain file, or a member of an archive named as if the archive were
// a folder ("/dl/JRD261219.zip/KYB261219.txt").
struct DayFile {
    std::string path;
    std::uint64_t size = 0;
    std::int64_t mtime = 0;  // seconds since the epoch
    std::string archive;     // the archive that holds it; empty for a plain file
    friend bool operator==(const DayFile&, const DayFile&) = default;
};

// What a file's name makes of it: the type (KYA and KYB both the runner file) and the date.
struct DayFileName {
    FileType type = kKya;
    bool kyb = false;  // a runner file of the second variant
    std::string date;  // 2026-12-19
};
// None for a name that is no day's data file (ZEA files are not used either).
std::optional<DayFileName> ParseDayFileName(std::string_view fileName);

// The files of one date. Where the folders hold two copies of a file (a plain file and an
// archive member, or two folders), the newer is taken and `notes` says so; a KYB is taken over
// a KYA of the same date.
struct ArchiveDay {
    std::string date;                                          // 2026-12-19
    std::array<std::optional<DayFile>, kFileTypeCount> files;  // by FileType; kZea never
    bool kyb = false;                                          // the runner file is a KYB
    std::vector<std::string> notes;                            // UTF-8, one line each

    const DayFile* Runner() const { return files[kKya] ? &*files[kKya] : nullptr; }
    // "KYB JO TY OZ BA": the types there, in that order.
    std::string TypesText() const;
};

// An archive met on the way, with the day files it holds.
struct ArchiveFile {
    std::string path;
    std::uint64_t size = 0;
    std::int64_t mtime = 0;
    std::vector<DayFile> files;
};

struct ArchiveScanOptions {
    int maxDepth = 8;  // sub-folders below a named folder
    // The day files of an archive listed before, when its size and time are still those seen
    // then (the index remembers them); none: the archive is listed again.
    std::function<std::optional<std::vector<DayFile>>(const std::string& path, std::uint64_t size,
                                                      std::int64_t mtime)>
        knownArchive;
};

// What a walk found: the days, oldest first (only dates that have a runner file count as
// days; the others are in `orphans`), and what was passed over on the way.
struct ArchiveScan {
    std::vector<ArchiveDay> days;
    std::vector<std::string> orphans;  // dates with files but no runner file
    std::vector<ArchiveFile> archives;
    int unreadableFolders = 0;
    int loops = 0;    // folders reached again (a symbolic link back up)
    int tooDeep = 0;  // folders past the depth limit, not entered
    // Archives that could not be read whole, members refused, roots not found.
    std::vector<BilingualText> messages;
    std::vector<std::string> roots;  // as given
    // Roots, folders and archives not read whole (missing, unreadable, past the depth limit,
    // damaged): what they held may still be there.
    std::vector<std::string> passedOver;

    const ArchiveDay* Find(std::string_view date) const;
    // Whether a path lies in what was walked: under a root, and under nothing passed over.
    bool Covers(std::string_view path) const;
};

// Walks the roots (folders, archives or data files) in the order given.
ArchiveScan ScanArchive(const std::vector<std::string>& roots,
                        const ArchiveScanOptions& options = {});
