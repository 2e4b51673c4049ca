// SCRATCH: replaced by the real archive reading at merge.
#include "data/DataArchive.h"
bool IsArchiveName(std::string_view name) { return name.ends_with(".zip") || name.ends_with(".lzh"); }
std::optional<ArchivePath> SplitArchivePath(std::string_view) { return std::nullopt; }
ArchiveListing ListArchive(const std::string&) { return {{}, {}, "scratch"}; }
int OpenArchiveMember(const ArchivePath&, std::uint64_t, FileErrorCause& cause) { cause = FileErrorCause::FileNotFound; return -1; }
