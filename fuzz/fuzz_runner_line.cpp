#include "FuzzDoc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CNuvraDoc& doc = FuzzDoc();
    // Both variants, and whatever else the store may hold.
    doc.Day().kyaVariant = size > 0 ? static_cast<std::int16_t>(data[0] % 4) : 1;
    doc.ParseRunnerLine(AsText(data, size));
    doc.ClearType(kKya);
    return 0;
}
