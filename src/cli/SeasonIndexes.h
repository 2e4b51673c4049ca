#pragma once

#include <string>
#include <vector>

// The season indexes that the words FOLDER|ARCHIVE|INDEX... name: each INDEX (a file that
// --export-db wrote) as it is, and for the folders and archives the user's index, brought up
// to date with them first (only the days that changed are read).
std::vector<std::string> SeasonIndexFiles(const std::vector<std::string>& words);
