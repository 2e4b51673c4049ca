#include <string>

#include "FuzzDoc.h"

// Odds lines count only at exactly 955 bytes, a length the fuzzer seldom makes by itself:
// the input is also tried cut or padded with blanks to that length.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CNuvraDoc& doc = FuzzDoc();
    std::string_view text = AsText(data, size);
    doc.ParseBaseOddsLine(text);
    std::string line(text.substr(0, 955));
    line.resize(955, ' ');
    doc.ParseBaseOddsLine(line);
    doc.ClearType(kOz);
    return 0;
}
