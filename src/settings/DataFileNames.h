#pragma once

#include <string>
#include <string_view>

class CNuvraDoc;

// The name rules of the data files: "KYA990101.txt" is type prefix + yymmdd + extension.
// Paths are native (UTF-8).

// The base name (no directory, no extension) and the extension (with its dot) of a path.
std::string BaseName(std::string_view path);
std::string Extension(std::string_view path);

// The day's date of a runner file: characters 3 to 8 of its base name (what there is of them).
std::string DateFromRunnerPath(std::string_view path);

// The sibling data file of the same day: same folder, same date, same extension.
// Empty when path or prefix is empty.
std::string DeriveSiblingPath(std::string_view runnerPath, std::string_view prefix,
                              std::string_view runnerFileDate);

// True only for an existing regular file named exactly (no patterns, no folders).
bool FileExists(std::string_view path);

// The two-character name test of a data path against its type code ("KYA", "JO", ...),
// byte for byte. An empty path is refused.
bool AcceptDataFile(std::string_view path, std::string_view typeCode);

// On OK of the settings sheet: each candidate path in the order KYA, JO, TY, OZ, ZEA, BA is
// tested; an accepted one is enabled and stored, a refused one disabled and its stored path
// emptied (a refused runner path stays stored).
void ApplyCandidatePaths(CNuvraDoc& doc);

// Opens a day from its runner file as the settings page's search would find it: variant 2 when
// the name begins with "KYB", the day's JO, TY, OZ and BA files beside it, each enabled when
// found; ZEA is not used. Then LoadAll. Returns LoadAll's result (the runner file was read).
bool LoadDayFromRunnerFile(CNuvraDoc& doc, const std::string& runnerPath);
