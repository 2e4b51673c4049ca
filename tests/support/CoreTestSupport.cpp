/*
 * Builds the fixed-width texts, runner rows and file-size limits that tests work with. Padded
 * feeds Line, Line feeds RunnerLines, and WriteDay stores such texts in a TempDir under names made
 * of type and date. WithFileSizeLimit forks first, so the limit set by LimitFileSize ends with the
 * child and the test process stays unrestricted.
 */
#include "CoreTestSupport.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "kebario-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name
    // afterwards.
    if (!::mkdtemp(pattern.data())) std::abort();  // no test can run without its folder
    root_ = pattern;
}

TempDir::~TempDir() {
    // With an error_code a failed removal does not throw, which would terminate the program from a
    // destructor.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

std::string TempDir::File(const std::string& name, const std::string& content) const {
    const std::string path = Path(name);
    // The temporary stream closes at the end of this statement, before the path is returned;
    // binary mode keeps CR LF unchanged.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

std::string TempDir::Path(const std::string& name) const {
    return (fs::path(root_) / name).string();
}

std::string Put(std::string line, std::size_t at, std::string_view text) {
    // Put("AB", 4, "XY") widens to 6 bytes and gives "AB  XY"; bytes already at the column are
    // overwritten, not shifted.
    if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
    return line;
}

std::string Padded(std::string_view head, std::size_t width) {
    std::string line(head);
    if (line.size() < width) line.resize(width, ' ');
    return line;
}

RunnerEntry TestRunner(int number, int bracket, std::int16_t baseWinOdds) {
    RunnerEntry e;
    e.venueCode = 50;
    e.raceCode = 261211;
    e.horseNumber = static_cast<std::int16_t>(number * 10);
    e.horseName.Assign(ToSjis(std::string_view("テストホース")));
    e.baseWinOdds = baseWinOdds;
    e.bracketNumber = static_cast<std::int16_t>(bracket);
    return e;
}

std::string Line(std::string_view head, std::size_t width) {
    return Padded(head, width) + "\r\n";
}

std::string RunnerLines(std::string_view venue, std::initializer_list<std::string_view> races,
                        int runners, std::size_t width) {
    std::string out;
    for (std::string_view race : races)
        for (int horse = 1; horse <= runners; ++horse) {
            char number[4];
            // The remainder keeps two digits: horse 100 becomes "00".
            std::snprintf(number, sizeof number, "%02d", horse % 100);
            out += Line(std::string(venue) + std::string(race) + number, width);
        }
    return out;
}

std::string WriteDay(const TempDir& dir, const DayFiles& day) {
    auto write = [&](const char* type, const std::string& text) {
        if (!text.empty()) dir.File(type + day.date + ".txt", text);
    };
    write("JO", day.info);
    write("TY", day.late);
    write("OZ", day.odds);
    write("BA", day.programme);
    return dir.File(day.runnerType + day.date + ".txt", day.runners);
}

void LimitFileSize(long maxFileBytes) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(maxFileBytes), static_cast<rlim_t>(maxFileBytes)};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

int WithFileSizeLimit(long maxFileBytes, const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        // _exit skips static destructors and stdio flushing, so output buffered before the fork is
        // not written twice. Only the low 8 bits of the result reach the parent: -1 arrives as
        // 255.
        LimitFileSize(maxFileBytes);
        ::_exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}
