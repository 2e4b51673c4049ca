#pragma once

#include <cstdint>
#include <string>

namespace gen {

// The season's first day, a Saturday; the days are the Saturdays and Sundays from it.
constexpr int kSeasonYear = 2027, kSeasonMonth = 1, kSeasonDay = 9;

// days race days (1 to 1000) into outDir, one set of six files a day, kept as a fan keeps them
// (plain, in year/month folders, in ZIP or LZH archives) or, with plain, all as plain files.
// Prints the one-line summary.
void WriteSeason(const std::string& outDir, long days, bool plain, std::uint64_t seed);

}  // namespace gen
