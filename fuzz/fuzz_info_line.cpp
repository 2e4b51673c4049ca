/*
 * Feeds each input to ParseInfoLine, clearing kJo afterwards because runs share one document.
 */
#include "FuzzDoc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CNuvraDoc& doc = FuzzDoc();
    doc.ParseInfoLine(AsText(data, size));
    doc.ClearType(kJo);
    return 0;
}
