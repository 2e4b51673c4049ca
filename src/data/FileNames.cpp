/*
 * Takes data file names apart by position and builds or tests names from the parts. The path
 * functions share two helpers that return views into the caller's text: SplitFolder cuts at the
 * last '/', and SplitExtension then cuts the file name at its last dot. Apart from FileExists,
 * which asks the file system and then a possible archive, the functions work on the text alone.
 */
#include "data/FileNames.h"

#include <sys/stat.h>

#include <cerrno>
#include <utility>

#include "data/DataArchive.h"

namespace {

// Folder part with its trailing '/', and the file name.
std::pair<std::string_view, std::string_view> SplitFolder(std::string_view path) {
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return {std::string_view(), path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// Expects a name without its folder, or a dot in a folder name would be taken for the extension's.
// ".txt" gives an empty base, and "a.txt.csv" gives "a.txt" and ".csv".
std::pair<std::string_view, std::string_view> SplitExtension(std::string_view fileName) {
    const auto dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return {fileName, std::string_view()};
    return {fileName.substr(0, dot), fileName.substr(dot)};
}

}  // namespace

std::string FileName(std::string_view path) {
    return std::string(SplitFolder(path).second);
}

std::string BaseName(std::string_view path) {
    return std::string(SplitExtension(SplitFolder(path).second).first);
}

std::string Extension(std::string_view path) {
    return std::string(SplitExtension(SplitFolder(path).second).second);
}

std::string DateFromRunnerPath(std::string_view path) {
    const std::string base = BaseName(path);
    // Without this, substr would throw for a base shorter than three characters. A short name
    // gives a short date: "KYA99" yields "99".
    if (base.size() <= 3) return {};
    return base.substr(3, 6);
}

// With "/d/KYA990101b.txt", "JO" and "990101" the result is "/d/JO990101b.txt". The date is used
// as passed, not compared with the one in the path.
std::string DeriveSiblingPath(std::string_view runnerPath, std::string_view prefix,
                              std::string_view runnerFileDate) {
    if (runnerPath.empty() || prefix.empty()) return {};
    const auto [folder, fileName] = SplitFolder(runnerPath);
    const auto [base, extension] = SplitExtension(fileName);
    std::string result;
    result.reserve(runnerPath.size() + prefix.size() + runnerFileDate.size());
    result.append(folder).append(prefix).append(runnerFileDate);
    // A suffix after the date ("KYA990101b") goes to the sibling too.
    if (base.size() > 9) result.append(base.substr(9));
    result.append(extension);
    return result;
}

bool IsDataFileTail(std::string_view afterDate) {
    // An editor's backup ("KYB261219.txt~") is an older copy, however new its time.
    if (afterDate.ends_with('~')) return false;
    // Searches from the front, unlike SplitExtension, so ".txt.csv" leaves "txt.csv" and its
    // second dot is seen below.
    const std::size_t dot = afterDate.find('.');
    if (dot == std::string_view::npos) return true;
    const std::string_view extension = afterDate.substr(dot + 1);
    if (extension.find('.') != std::string_view::npos) return false;
    std::string lower(extension);
    // Folds ASCII letters only, so ".CSV" is refused like ".csv" whatever the locale.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    static constexpr std::string_view kNotData[] = {"csv",  "tsv", "pdf",  "png",  "sqlite",
                                                    "db",   "xls", "xlsx", "ods",  "json",
                                                    "html", "bak", "tmp",  "part", "orig"};
    for (std::string_view other : kNotData)
        if (lower == other) return false;
    return true;
}

bool FileExists(std::string_view path) {
    // c_str() would end at an embedded NUL, and stat would then test a shorter path than the one
    // given.
    if (path.empty() || path.find('\0') != std::string_view::npos) return false;
    // Named exactly: a pattern or a folder is not a data file.
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file counts. For "day.zip/KYB261219.txt"
    // it fails with ENOTDIR when day.zip is a file, which leads on to the archive lookup.
    if (::stat(std::string(path).c_str(), &info) == 0) return S_ISREG(info.st_mode);
    // A member of an archive is looked for only where no plain file could be.
    if (errno != ENOENT && errno != ENOTDIR) return false;
    const std::optional<ArchivePath> where = SplitArchivePath(path);
    return where && ArchiveHasMember(*where);
}

bool AcceptDataFile(std::string_view path, std::string_view typeCode) {
    if (path.empty() || typeCode.size() < 2) return false;
    const std::string base = BaseName(path);
    // Just two characters are compared, so type code "KYA" accepts a KYB file too.
    return base.size() >= 2 && base.compare(0, 2, typeCode.substr(0, 2)) == 0;
}

bool NameHasPrefix(std::string_view fileName, std::string_view prefix) {
    return fileName.starts_with(prefix);
}

bool NameHasDate(std::string_view fileName, std::string_view runnerFileDate) {
    if (runnerFileDate.empty() || fileName.size() < 2) return false;
    // Fits two-letter prefixes only: "JO990101.txt" gives "990101", but "KYA990101.txt" gives
    // "A99010".
    return fileName.substr(2, 6) == runnerFileDate;
}

int VariantFromRunnerName(std::string_view fileName, int current) {
    if (fileName.starts_with("KYA")) return 1;
    if (fileName.starts_with("KYB")) return 2;
    return current;
}
