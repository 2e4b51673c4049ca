#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/FileError.h"

// The data service's downloads are ZIP and LZH archives of a day's files. They are read in
// place: a data path may run through an archive as through a folder,
// "/dl/JRD261219.zip/KYB261219.txt", "/dl/1219.lzh/data/KYB261219.txt". libarchive is loaded
// at the first archive read (data/ArchiveLibrary).

// True for a file name that ends in .zip, .lzh or .lha, in any case.
bool IsArchiveName(std::string_view name);

// Where a data path runs through an archive: the archive's own path and the member's name in it.
struct ArchivePath {
    std::string archive;
    std::string member;  // '/'-separated, as stored in the archive
    friend bool operator==(const ArchivePath&, const ArchivePath&) = default;
};
// The archive part of `path`: the shortest leading part, ending before a '/', whose name is an
// archive's (IsArchiveName) and which is an existing regular file; none for a path that runs
// through no archive (a plain file, or one that does not exist).
std::optional<ArchivePath> SplitArchivePath(std::string_view path);

// A member as the listing finds it: regular files only.
struct ArchiveMember {
    std::string name;        // inside the archive, '/'-separated, as stored
    std::uint64_t size = 0;  // uncompressed, as the archive's header says
    std::int64_t mtime = 0;  // seconds since the epoch; 0 when the archive gives none
};
// What an archive holds. refused: the names of members left out, with why, one text each in
// UTF-8 ("../x.txt: 外へ出るﾊﾟｽです"): a name with a ".." part or an absolute one, one larger
// than a data file may be (the reading frame's limit), an encrypted one. error: empty when the
// archive was read to its end; else libarchive's words (damaged, not an archive, unreadable) or
// the program's (too many members, too much to inflate), and the members found before are
// still listed. At most kMaxArchiveMembers entries are looked at.
struct ArchiveListing {
    std::vector<ArchiveMember> members;
    std::vector<std::string> refused;
    std::string error;
};
ArchiveListing ListArchive(const std::string& archivePath);

inline constexpr std::size_t kMaxArchiveMembers = 100000;

// The member's bytes in a memory file (memfd_create, MFD_CLOEXEC), positioned at its start; -1
// with the cause set when it cannot be had: FileNotFound (no such member, or no archive there),
// TooLarge (more than maxBytes once inflated: a bomb is stopped at maxBytes, never held whole),
// BadPath (a ".." or absolute member name), InvalidFile (a damaged archive or member),
// FileChanged (the archive's size or modification time changed while the member was read),
// NoArchiveLibrary (libarchive cannot be loaded), or the system's cause (CauseFromErrno)
// otherwise. The caller closes the descriptor.
int OpenArchiveMember(const ArchivePath& where, std::uint64_t maxBytes, FileErrorCause& cause);

// True when the archive holds a regular member of that name (a "." part or a doubled '/' in
// either name does not count); a member with a ".." part or an absolute name is never found.
bool ArchiveHasMember(const ArchivePath& where);

// The member path ("archive/member") of the runner file of the earliest date the archive
// holds, KYB taken over KYA for the same date; none when it holds no runner file.
std::optional<std::string> RunnerFileInArchive(const std::string& archivePath);
// The same from a listing already made of the archive at archivePath.
std::optional<std::string> RunnerFileInListing(const std::string& archivePath,
                                               const ArchiveListing& listing);
