#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "DocTestAccess.h"
#include "data/Records.h"
#include "data/Sjis.h"
#include "document/NuvraDoc.h"

// A full disk for a test: runs body in a child process whose files cannot grow beyond
// maxFileBytes (RLIMIT_FSIZE, SIGXFSZ ignored, so a write past it fails with EFBIG); the
// child's exit status, -1 when it did not end normally.
int WithFileSizeLimit(long maxFileBytes, const std::function<int()>& body);
// The same limit for a program started by QProcess (its child modifier) or after fork.
void LimitFileSize(long maxFileBytes);

// A temporary folder removed at the end of the test.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Writes `content` to the file `name` in the folder and returns its path.
    std::string File(const std::string& name, const std::string& content) const;
    std::string Path(const std::string& name) const;
    const std::string& Root() const { return root_; }

  private:
    std::string root_;
};

// A view that counts the document's update calls.
struct CountingView : DocView {
    int updates = 0;
    void OnUpdate(DocChange) override { ++updates; }
};

// A document with an in-memory store and a recorded notifier, as constructed.
struct DocFixture {
    MemorySettingsStore store;
    RecordingNotifier notifier;
    CNuvraDoc doc{store, notifier};
};

// The same after the new-document step, as the program starts it.
struct NewDocFixture : DocFixture {
    NewDocFixture() { doc.OnNewDocument(); }
};

inline std::string Sjis(const char* utf8) {
    return ToSjis(std::string_view(utf8));
}

// A runner of race 261211 at venue 50 named "テストホース", horse number `number` (held as
// number * 10), in `bracket`, at base win odds `baseWinOdds` (tenths).
RunnerEntry TestRunner(int number, int bracket, std::int16_t baseWinOdds);

// `line` widened with blanks as needed and `text` written at column `at`.
std::string Put(std::string line, std::size_t at, std::string_view text);

// `head` followed by blanks up to `width` bytes.
std::string Padded(std::string_view head, std::size_t width);

// The widths of the lines the readers take.
inline constexpr std::size_t kRunnerWidth = 168;          // the basic runner file
inline constexpr std::size_t kExtendedRunnerWidth = 330;  // the second runner-file variant
inline constexpr std::size_t kInfoWidth = 89;             // JO
inline constexpr std::size_t kLateWidth = 78;             // TY
inline constexpr std::size_t kOddsWidth = 955;            // OZ
inline constexpr std::size_t kProgrammeWidth = 94;        // BA

// A line as the service writes it: `head`, blanks up to `width`, CR LF.
std::string Line(std::string_view head, std::size_t width);

// Runner lines of `runners` horses (numbered from 01) for each race code of the venue, in order.
std::string RunnerLines(std::string_view venue, std::initializer_list<std::string_view> races,
                        int runners, std::size_t width = kRunnerWidth);

// The files of one day, each named <type><date>.txt; besides the runner file, an empty text
// writes no file.
struct DayFiles {
    std::string date = "261219";
    std::string runnerType = "KYA";  // "KYB" names the second variant
    std::string runners{};
    std::string info{};       // JO
    std::string late{};       // TY
    std::string odds{};       // OZ
    std::string programme{};  // BA
};

// Writes the day into `dir` and returns the runner file's path.
std::string WriteDay(const TempDir& dir, const DayFiles& day);
