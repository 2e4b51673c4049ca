/*
 * Maps venue codes to names through a table indexed by code - 1, and builds the zero-padded list
 * text from the same lookup.
 */
#include "data/Venues.h"

#include <array>

namespace {

constexpr std::array<const char*, 10> kVenueNames = {
    "札幌", "函館", "福島", "新潟", "東京", "中山", "中京", "京都", "阪神", "小倉",
};

}  // namespace

const char* VenueName(int code) {
    if (code < 1 || code > static_cast<int>(kVenueNames.size())) return nullptr;
    return kVenueNames[code - 1];
}

std::string VenueText(int code) {
    const char* name = VenueName(code);
    if (!name) return {};
    return (code < 10 ? "0" : "") + std::to_string(code) + ":" + name;
}
