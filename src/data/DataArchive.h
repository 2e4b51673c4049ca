#pragma once
// SCRATCH: the interface the archive reading will have; replaced by the real file at merge.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/FileError.h"

bool IsArchiveName(std::string_view name);
struct ArchivePath {
    std::string archive;
    std::string member;
    friend bool operator==(const ArchivePath&, const ArchivePath&) = default;
};
std::optional<ArchivePath> SplitArchivePath(std::string_view path);
struct ArchiveMember {
    std::string name;
    std::uint64_t size = 0;
    std::int64_t mtime = 0;
};
struct ArchiveListing {
    std::vector<ArchiveMember> members;
    std::vector<std::string> refused;
    std::string error;
};
ArchiveListing ListArchive(const std::string& archivePath);
int OpenArchiveMember(const ArchivePath& where, std::uint64_t maxBytes, FileErrorCause& cause);
constexpr std::uint64_t kMaxDataFileBytes = 64 * 1024 * 1024;
