#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class CNuvraDoc;

// What `kebario --sheet` hands to the sheet module: the loaded day, the file to write (a
// native path), the columns, and how to select the race of each page.
struct SheetJob {
    CNuvraDoc* doc = nullptr;
    std::string outPath;
    std::vector<int> columns;
    std::size_t pages = 0;
    std::function<void(std::size_t page)> selectPage;
};

// The export module's entry point (kebario_export.so): writes the PDF; 0 on success, 1 with a
// message on standard error when the file cannot be written.
using SheetEntry = int (*)(const SheetJob&);
constexpr const char* kSheetModule = "kebario_export.so";
constexpr const char* kSheetEntry = "KebarioWriteSheets";
