#pragma once

#include <string>
#include <string_view>

// The name rules of the data files: "KYA990101.txt" is type prefix + yymmdd + extension.
// Paths are native (UTF-8); only '/' separates folders.

// The file name with its extension (everything after the last '/').
std::string FileName(std::string_view path);
// The base name (no directory, no extension) and the extension (from the file name's last '.',
// dot included; empty when there is none).
std::string BaseName(std::string_view path);
std::string Extension(std::string_view path);

// The day's date of a runner file: characters 3 to 8 of its base name (what there is of them).
std::string DateFromRunnerPath(std::string_view path);

// The sibling data file of the same day: same folder, same date, same extension.
// Empty when path or prefix is empty.
std::string DeriveSiblingPath(std::string_view runnerPath, std::string_view prefix,
                              std::string_view runnerFileDate);

// True only for an existing regular file named exactly (no patterns, no folders), or for a
// member of an archive on the path ("day.zip/KYB261219.txt", data/DataArchive).
bool FileExists(std::string_view path);

// The two-character name test of a data path against its type code ("KYA", "JO", ...),
// byte for byte. An empty path is refused.
bool AcceptDataFile(std::string_view path, std::string_view typeCode);

// True when a browsed file name (with extension) begins with the prefix, byte for byte.
bool NameHasPrefix(std::string_view fileName, std::string_view prefix);

// True when a browsed JO or TY file name carries the runner file's date (its six characters
// after the two-letter prefix). Nothing matches an empty date: no runner file chosen yet.
bool NameHasDate(std::string_view fileName, std::string_view runnerFileDate);

// Whether what follows the date in a found file's name can be a data file's: nothing, a
// suffix ("b"), an extension (".txt"), or both; never a second extension ("KYB261219.txt.csv",
// a partial download's ".part"), an editor's backup ("KYB261219.txt~", ".orig") or the
// extension of what this program and spreadsheets write beside the data (.csv, .pdf,
// .sqlite ...). For finding days in folders and archives, not for a file the user names.
bool IsDataFileTail(std::string_view afterDate);

// The runner-file variant a chosen name gives: 1 for "KYA…", 2 for "KYB…", else current.
int VariantFromRunnerName(std::string_view fileName, int current);
