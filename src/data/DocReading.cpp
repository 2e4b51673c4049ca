#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "data/FieldConvert.h"
#include "data/FileError.h"
#include "data/NuvraDoc.h"

// A race day's files are well under a megabyte and the largest of a hundred days is about
// 20 MB. Anything larger is not a data file: refusing it keeps a mistaken choice (a video,
// a disk image) from filling the memory or freezing the window.
constexpr off_t kMaxDataFileBytes = 64 * 1024 * 1024;
// Every runner or programme line gives a record however short it is, so the line count is
// bounded too: 500,000 lines is ten times the hundred-day stress data.
constexpr std::size_t kMaxDataFileLines = 500000;

namespace {

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

  private:
    int fd_;
};

std::size_t CountLines(std::string_view image) {
    std::size_t lines = 0;
    const char* p = image.data();
    const char* end = p + image.size();
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', end - p));
        ++lines;
        if (!nl) break;
        p = nl + 1;
    }
    return lines;
}

}  // namespace

bool CNuvraDoc::ReadDataFile(const std::string& path, int type) {
    auto fail = [&](FileErrorCause cause) {
        notifier_.Notify(FileErrorMessage(cause, path), NotifyIcon::Exclamation);
        return false;
    };
    if (path.empty()) return fail(FileErrorCause::FileNotFound);
    if (path.find('\0') != std::string::npos) return fail(FileErrorCause::BadPath);

    // Non-blocking, so that a named pipe without a writer does not hang the open.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) return fail(CauseFromErrno(errno));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return fail(CauseFromErrno(errno));
    // Directories, pipes, sockets and devices are refused before anything is emptied.
    if (!S_ISREG(info.st_mode)) return fail(FileErrorCause::AccessDenied);
    if (info.st_size > kMaxDataFileBytes) return fail(FileErrorCause::TooLarge);

    if (info.st_size == 0) {
        ClearType(type);
        return true;
    }

    // The file may change while it is read: read at most one byte past the limit. The buffer
    // is not zero-filled first; only the bytes read are used.
    std::size_t capacity = static_cast<std::size_t>(info.st_size) + 1;
    std::unique_ptr<char[]> buffer(new char[capacity]);
    std::size_t used = 0;
    for (;;) {
        if (used == capacity) {
            if (capacity > static_cast<std::size_t>(kMaxDataFileBytes)) break;
            std::size_t grown = std::min<std::size_t>(capacity + 65536, kMaxDataFileBytes + 1);
            std::unique_ptr<char[]> bigger(new char[grown]);
            std::memcpy(bigger.get(), buffer.get(), used);
            buffer = std::move(bigger);
            capacity = grown;
        }
        ssize_t got = ::read(file.get(), buffer.get() + used, capacity - used);
        if (got < 0) {
            if (errno == EINTR) continue;
            int error = errno;
            ClearType(type);  // a file failing half-way leaves nothing of its type
            return fail(error == EAGAIN ? FileErrorCause::SharingViolation : CauseFromErrno(error));
        }
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    if (used > static_cast<std::size_t>(kMaxDataFileBytes)) {
        ClearType(type);
        return fail(FileErrorCause::TooLarge);
    }
    const std::string_view image(buffer.get(), used);
    if (CountLines(image) > kMaxDataFileLines) return fail(FileErrorCause::TooLarge);
    ClearType(type);
    ReadLines(image, type);
    return true;
}

void CNuvraDoc::ClearType(int type) {
    switch (type) {
        case kKya:
            runners.clear();
            runnerExtraTexts.clear();
            venueNames.clear();
            break;
        case kJo:
            infos.clear();
            break;
        case kTy:
            lateInfos.clear();
            break;
        case kOz:
            baseOdds.clear();
            break;
        case kBa:
            programs.clear();
            break;
        default:
            break;
    }
}

void CNuvraDoc::ReadLines(std::string_view image, int type) {
    if (type == kZea || type < 0 || type >= kFileTypeCount) return;  // read and dropped
    const char* p = image.data();
    const char* end = p + image.size();
    // Reserve once for every line, so the arrays hold no spare capacity after a large file.
    const std::size_t lines = CountLines(image);
    switch (type) {
        case kKya:
            runners.reserve(runners.size() + lines);
            if (kyaVariant == 2) runnerExtraTexts.reserve(runnerExtraTexts.size() + lines);
            break;
        case kJo:
            infos.reserve(infos.size() + lines);
            break;
        case kTy:
            lateInfos.reserve(lateInfos.size() + lines);
            break;
        case kOz:
            baseOdds.reserve(baseOdds.size() + lines);
            break;
        case kBa:
            programs.reserve(programs.size() + lines);
            break;
        default:
            break;
    }
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', end - p));
        const char* lineEnd = nl ? nl : end;
        const char* stop = lineEnd;
        if (nl && stop > p && stop[-1] == '\r') --stop;
        ParseLine(std::string_view(p, stop - p), type);
        if (!nl) break;
        p = nl + 1;
    }
}

void CNuvraDoc::ParseLine(std::string_view line, int type) {
    if (venueFilter) {
        const int venue =
            type == kBa ? ParseScaledField<2>(line, 0, 1) : ParseScaledField<2>(line, 0, 10) / 10;
        if (venue != *venueFilter) {
            if (type == kKya) RegisterVenue(ParseScaledField<2>(line, 0, 10));
            return;
        }
    }
    switch (type) {
        case kKya:
            ParseRunnerLine(line);
            break;
        case kJo:
            ParseInfoLine(line);
            break;
        case kTy:
            ParseLateInfoLine(line);
            break;
        case kOz:
            ParseBaseOddsLine(line);
            break;
        case kBa:
            ParseProgramLine(line);
            break;
        default:
            break;
    }
}
