#include <unistd.h>

#include <cstdio>
#include <string>

#include "FuzzDoc.h"

// The first byte picks the file type; the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = [] {
        char name[] = "/tmp/kebario-fuzz-XXXXXX";
        int fd = ::mkstemp(name);
        if (fd >= 0) ::close(fd);
        return std::string(name);
    }();
    int type = size > 0 ? data[0] % 7 : 0;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size > 1) std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
    CNuvraDoc& doc = FuzzDoc();
    doc.kyaVariant = 2;
    doc.ReadDataFile(path, type);
    return 0;
}
