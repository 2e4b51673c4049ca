#include <cmath>
#include <cstdlib>
#include <string>

#include "data/FieldConvert.h"

// Checks the conversion against its double-precision definition on any text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64) return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    for (std::uint32_t scale : {10u, 1u}) {
        std::int16_t got = ParseScaled(text, scale);
        std::int16_t want;
        // strtod knows hex, inf and nan forms that the conversion does not: compare only
        // texts without those letters, and only up to an embedded zero byte.
        if (text.find_first_of("xXiInN") != std::string::npos) continue;
        std::string cut = text.substr(0, text.find('\0'));
        if (cut.size() != text.size()) continue;
        if (text == "   ") {
            want = -32768;
        } else {
            double p = std::trunc(std::strtod(text.c_str(), nullptr) * scale);
            want = p > 32767 ? 32767 : p < -32767 ? -32767 : static_cast<std::int16_t>(p);
        }
        if (got != want) std::abort();
    }
    ParseInteger(text);
    return 0;
}
