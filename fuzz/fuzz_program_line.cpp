/*
 * Fuzzes ParseProgramLine, clearing kBa each run since FuzzDoc() empties only on runner count.
 */
#include "FuzzDoc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CNuvraDoc& doc = FuzzDoc();
    doc.ParseProgramLine(AsText(data, size));
    doc.ClearType(kBa);
    return 0;
}
