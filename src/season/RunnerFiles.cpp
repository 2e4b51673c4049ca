/*
 * Turns the words a user gives into runner files, looking one level into folders and sorting by
 * path what each folder holds.
 */
#include "season/RunnerFiles.h"

#include <algorithm>
#include <filesystem>

#include "data/FileNames.h"

bool IsRunnerFileName(std::string_view name) {
    return (NameHasPrefix(name, "KYA") || NameHasPrefix(name, "KYB")) &&
           !DateFromRunnerPath(name).empty();
}

std::vector<std::string> RunnerFilesOf(const std::vector<std::string>& words) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (const std::string& word : words) {
        std::error_code error;
        // A missing path sets `error` and is no folder, so it is passed on as a file.
        if (!fs::is_directory(word, error)) {
            files.push_back(word);
            continue;
        }
        std::vector<std::string> found;
        // A folder that cannot be opened gives an empty range and adds nothing.
        for (const fs::directory_entry& entry : fs::directory_iterator(word, error))
            if (entry.is_regular_file(error) && IsRunnerFileName(entry.path().filename().string()))
                found.push_back(entry.path().string());
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}
