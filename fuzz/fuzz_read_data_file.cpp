#include <string>

#include "FuzzDoc.h"
#include "MemoryFile.h"

// The first byte picks the file type; the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file("kebario-fuzz");
    static const std::string path = file.Path();
    if (!file.ok()) return 0;
    int type = size > 0 ? data[0] % 7 : 0;
    if (!file.Write(size > 1 ? AsText(data + 1, size - 1) : std::string_view())) return 0;
    CNuvraDoc& doc = FuzzDoc();
    doc.Day().kyaVariant = 2;
    doc.ReadDataFile(path, type);
    return 0;
}
