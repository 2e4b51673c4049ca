#pragma once

#include <string>
#include <vector>

#include "document/RaceOdds.h"

// The odds of a loaded race as CSV rows of Shift-JIS fields: the header 券種,組番,ｵｯｽﾞ; then
// 単勝 and 複勝 rows for horses 1 .. Horses(); then every pair a < b in pair order under the
// window's quinella heading. Nothing but the header when the odds are not loaded.
std::vector<std::vector<std::string>> OddsCsvRows(const RaceOdds& odds);
