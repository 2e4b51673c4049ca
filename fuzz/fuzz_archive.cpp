// An archive as a download may bring it: listed, each member read, the runner file chosen.
#include <unistd.h>

#include <string>

#include "FuzzDoc.h"
#include "MemoryFile.h"
#include "data/DataArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file("kebario-fuzz-archive");
    static const std::string path = file.Path();
    if (!file.ok() || !file.Write(AsText(data, size))) return 0;
    const ArchiveListing listing = ListArchive(path);
    RunnerFileInListing(path, listing);
    std::size_t read = 0;
    for (const ArchiveMember& member : listing.members) {
        if (++read > 8) break;
        FileErrorCause cause = FileErrorCause::None;
        const int fd = OpenArchiveMember({path, member.name}, 1 << 20, cause);
        if (fd >= 0) ::close(fd);
        ArchiveHasMember({path, member.name});
    }
    return 0;
}
