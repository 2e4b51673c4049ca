#pragma once

#include <vector>

#include "qt/FileChooserDlg.h"

class SettingsStore;

// The places a file dialog offers after home: the archive folders, then the recent days'
// folders, each named by its last part (a day's with its date).
std::vector<FilePlace> ArchivePlaces(SettingsStore& settings);
