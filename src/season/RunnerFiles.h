#pragma once

#include <string>
#include <string_view>
#include <vector>

// The days a fan names by their runner files or by the folders that hold them.

// A runner file's name: KYA or KYB, then the date (KYB261219.txt), as the settings page finds
// them.
bool IsRunnerFileName(std::string_view name);

// The words as files: a word that is a folder stands for the runner files in it (not in its
// sub-folders), in the order of their names; any other word is taken as a file as it is.
std::vector<std::string> RunnerFilesOf(const std::vector<std::string>& words);
