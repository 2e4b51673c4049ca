#pragma once

#include <string>
#include <vector>

class CNuvraDoc;
struct RaceProgram;

// The current race's programme record, or null when it has none.
const RaceProgram* CurrentRaceProgram(const CNuvraDoc& doc);

// The current race's fields for analysis, in UTF-8 and NFKC with their padding cut: 発走 (HH:MM),
// レース名, グレード, 距離 (m), コース, 条件 and 規定; seven empty texts when the race has no
// programme record.
std::vector<std::string> TidyRaceFields(const CNuvraDoc& doc);
