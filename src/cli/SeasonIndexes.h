#pragma once

#include <string>
#include <vector>

// The season indexes that the words FOLDER|ARCHIVE|INDEX... name: each INDEX (a file that
// --export-db wrote) as it is, and for the folders and archives the user's index, brought up
// to date with them first (only the days that changed are read).
std::vector<std::string> SeasonIndexFiles(const std::vector<std::string>& words);

// Whether a word names an INDEX: an SQLite file, or an empty file that is neither a day's file
// nor an archive by its name (what --export-db holds the name with while it builds a new
// database, and leaves when it is killed), which the reader then names for what it is.
bool IsSeasonIndexWord(const std::string& word);
