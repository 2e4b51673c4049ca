#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include "data/DataArchive.h"
#include "data/FieldConvert.h"
#include "data/FileError.h"
#include "data/ReadingLimits.h"
#include "document/NuvraDoc.h"
#include "race/RaceChoice.h"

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

// Splits text at LF and CR LF; a last line without a line end is delivered too, and a final
// line end gives no extra empty line. Returns the bytes of a trailing partial line, or
// everything when `partial` is false and nothing follows.
template <typename Deliver>
std::size_t SplitLines(std::string_view text, bool final, Deliver&& deliver) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', end - p));
        if (!nl) {
            if (!final) return static_cast<std::size_t>(end - p);
            deliver(std::string_view(p, end - p));
            return 0;
        }
        const char* stop = nl > p && nl[-1] == '\r' ? nl - 1 : nl;
        deliver(std::string_view(p, stop - p));
        p = nl + 1;
    }
    return 0;
}

}  // namespace

// Reads a file through one buffer and hands out its lines whole, however long. It reads no
// more than the size the file had when it was opened (and one buffer): a file that grows
// meanwhile is not followed.
struct LineSource {
    LineSource(int fd, std::size_t expectedSize,
               const std::function<void(std::size_t)>* afterEachRead_)
        : fd(fd), expectedSize(expectedSize), afterEachRead_(afterEachRead_) {}

    template <typename Deliver>
    bool ForEachLine(Deliver&& handOut) {
        auto deliver = [&](std::string_view line) {
            if (stop) return;
            bytesDelivered += line.size() + 2;
            handOut(line);
        };
        constexpr std::size_t kChunk = 64 * 1024;
        std::unique_ptr<char[]> buffer(new char[kChunk]);
        std::string carry;  // the start of a line that runs past the buffer
        for (;;) {
            if (stop) return true;
            ssize_t got = ::read(fd, buffer.get(), kChunk);
            if (got < 0) {
                if (errno == EINTR) continue;
                error = errno == EAGAIN ? EBUSY : errno;
                return false;
            }
            bytesRead += static_cast<std::size_t>(got);
            if (afterEachRead_ && *afterEachRead_) (*afterEachRead_)(bytesRead);
            if (bytesRead > expectedSize) {
                grew = true;
                return true;
            }
            std::string_view chunk(buffer.get(), static_cast<std::size_t>(got));
            if (got == 0) {
                if (!carry.empty()) SplitLines(carry, true, deliver);
                return true;
            }
            if (!carry.empty()) {
                // Complete the carried line with this chunk's first line end.
                const char* nl =
                    static_cast<const char*>(std::memchr(chunk.data(), '\n', chunk.size()));
                if (!nl) {
                    if (carry.size() + chunk.size() > static_cast<std::size_t>(kMaxDataFileBytes))
                        return error = EFBIG, false;
                    carry.append(chunk);
                    continue;
                }
                carry.append(chunk.data(), nl - chunk.data() + 1);
                SplitLines(carry, true, deliver);
                carry.clear();
                chunk.remove_prefix(static_cast<std::size_t>(nl - chunk.data() + 1));
            }
            std::size_t rest = SplitLines(chunk, false, deliver);
            carry.assign(chunk.data() + chunk.size() - rest, rest);
        }
    }

    int fd;
    std::size_t expectedSize;
    const std::function<void(std::size_t)>* afterEachRead_;
    int error = 0;
    bool stop = false;  // set by the consumer: no further line is wanted
    bool grew = false;  // more than expectedSize bytes were there to read
    std::size_t bytesRead = 0;
    std::size_t bytesDelivered = 0;  // approximate: the line bytes handed out so far
};

bool CNuvraDoc::ReadDataFile(const std::string& path, int type) {
    const FileErrorCause cause = ReadFileOfType(path, type);
    if (cause != FileErrorCause::None) {
        notifier_.Notify(FileErrorMessage(cause, path), NotifyIcon::Exclamation);
        return false;
    }
    if (type == kKya) TakeRunnerFileDate(path, false);
    if (type == kBa) TakeProgramYear();
    return true;
}

void CNuvraDoc::TakeRunnerFileDate(const std::string& path, bool sameDay) {
    // The notes belong to the day the runner file is of; the same day read again keeps the
    // steps to take back.
    raceDate_ = DayDate(RaceDateOfRunnerFile(path));
    if (!sameDay) undo_.clear();
    ReadFigures();
    ReloadNotes();
}

std::string CNuvraDoc::DayDate(const std::string& nameDate) const {
    // A name has two digits of the year; the day's programme has four.
    for (const RaceProgram& p : day_.programs) {
        const std::string date = RaceDateWithProgramYear(nameDate, p.dateTimeText.view());
        if (date != nameDate) return date;
    }
    return nameDate;
}

void CNuvraDoc::TakeProgramYear() {
    if (raceDate_.empty()) return;
    const std::string date = DayDate(raceDate_);
    if (date == raceDate_) return;
    raceDate_ = date;
    undo_.clear();
    ReadFigures();
    ReloadNotes();
}

FileErrorCause CNuvraDoc::ReadFileOfType(const std::string& path, int type) {
    if (path.empty()) return FileErrorCause::FileNotFound;
    if (path.find('\0') != std::string::npos) return FileErrorCause::BadPath;

    // Non-blocking, so that a named pipe without a writer does not hang the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat info {};
    if (fd < 0) {
        const int openError = errno;
        // A path that runs through an archive ("day.zip/KYB261219.txt") reads the member, out
        // of a memory file, as a plain file is read.
        std::optional<ArchivePath> where;
        if ((openError == ENOENT || openError == ENOTDIR) && (where = SplitArchivePath(path))) {
            FileErrorCause cause = FileErrorCause::None;
            fd = OpenArchiveMember(*where, kMaxDataFileBytes, cause);
            if (fd < 0) return cause;
        } else {
            // A folder, a socket or a device that cannot be opened is named for what it is.
            if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
                return CauseFromFileType(info.st_mode);
            return CauseFromErrno(openError);
        }
    }
    FileDescriptor file(fd);
    if (::fstat(file.get(), &info) != 0) return CauseFromErrno(errno);
    // Folders, pipes, sockets and devices are refused before anything is emptied.
    if (!S_ISREG(info.st_mode)) return CauseFromFileType(info.st_mode);
    if (info.st_size > kMaxDataFileBytes) return FileErrorCause::TooLarge;

    ClearType(type);
    const bool read = type < 0 || type >= static_cast<int>(linesRead_.size()) || linesRead_[type];
    if (info.st_size == 0 || !read) return FileErrorCause::None;
    const auto size = static_cast<std::size_t>(info.st_size);
    LineSource source(file.get(), size, &afterEachRead_);
    FileErrorCause cause = ReadLines(source, type, size);
    // A file written while it was read holds a part of the old and of the new day: it is
    // refused as a whole, whether it grew or shrank.
    if (cause == FileErrorCause::None) {
        struct stat after {};
        if (::fstat(file.get(), &after) != 0)
            cause = CauseFromErrno(errno);
        else if (source.grew || source.bytesRead != size || after.st_size != info.st_size)
            cause = FileErrorCause::FileChanged;
    }
    if (cause != FileErrorCause::None) {
        ClearType(type);  // a file failing half-way leaves nothing of its type
        return cause;
    }
    if (!venueFilter_) Trim(type);  // a filtered run parses a part and lasts a moment
    return FileErrorCause::None;
}

namespace {
template <typename Vector>
void TrimVector(Vector& v) {
    if (v.capacity() > v.size() + v.size() / 8 + 64) v.shrink_to_fit();
}
}  // namespace

void CNuvraDoc::Trim(int type) {
    switch (type) {
        case kKya:
            TrimVector(day_.runners);
            TrimVector(day_.runnerExtraTexts);
            break;
        case kJo:
            TrimVector(day_.infos);
            break;
        case kTy:
            TrimVector(day_.lateInfos);
            break;
        case kOz:
            TrimVector(day_.baseOdds);
            break;
        case kBa:
            TrimVector(day_.programs);
            break;
        default:
            break;
    }
}

// The records of a large file are written once, front to back, into memory that is new to the
// process; the record arrays' allocator puts a large one in huge pages.
void CNuvraDoc::Reserve(int type, std::size_t lines) {
    switch (type) {
        case kKya:
            day_.runners.reserve(day_.runners.size() + lines);
            if (day_.kyaVariant == 2)
                day_.runnerExtraTexts.reserve(day_.runnerExtraTexts.size() + lines);
            break;
        case kJo:
            day_.infos.reserve(day_.infos.size() + lines);
            break;
        case kTy:
            day_.lateInfos.reserve(day_.lateInfos.size() + lines);
            break;
        case kOz:
            day_.baseOdds.reserve(day_.baseOdds.size() + lines);
            break;
        case kBa:
            day_.programs.reserve(day_.programs.size() + lines);
            break;
        default:
            break;
    }
}

void CNuvraDoc::ClearType(int type) {
    switch (type) {
        case kKya:
            day_.runners.clear();
            day_.runnerExtraTexts.clear();
            day_.venueNames.clear();
            lastRegisteredVenue_ = kNoVenue;
            racesIndexed_ = false;
            break;
        case kJo:
            day_.infos.clear();
            racesIndexed_ = false;
            break;
        case kTy:
            day_.lateInfos.clear();
            racesIndexed_ = false;
            break;
        case kOz:
            day_.baseOdds.clear();
            break;
        case kBa:
            day_.programs.clear();
            break;
        default:
            break;
    }
}

FileErrorCause CNuvraDoc::ReadLines(LineSource& source, int type, std::size_t fileSize) {
    // One pass through a small buffer; the records are reserved from the file's size and the
    // length of its first lines, and trimmed afterwards if that was far off.
    // A type whose records are not kept is read through and checked all the same.
    const bool keep =
        type < 0 || type >= static_cast<int>(recordsKept_.size()) || recordsKept_[type];
    std::size_t parsed = 0;
    bool tooMany = false;
    bool reserved = type == kZea || !keep;
    bool ok = source.ForEachLine([&](std::string_view line) {
        if (++parsed > kMaxDataFileLines) {
            tooMany = true;
            source.stop = true;
            return;
        }
        if (!reserved && parsed == 64) {
            reserved = true;
            std::size_t average = source.bytesDelivered / parsed + 1;
            Reserve(type, fileSize / average * 21 / 20 + 16);
        }
        if (keep) ParseLine(line, type);  // ZEA lines and unknown types are dropped there
    });
    if (tooMany) return FileErrorCause::TooLarge;
    return ok ? FileErrorCause::None : CauseFromErrno(source.error);
}

bool CNuvraDoc::RaceKept(std::string_view line, int type, std::int16_t venueField) {
    if (type != kKya && type != kJo && type != kTy) return true;
    const std::int32_t raceCode = ParseInteger(FieldText(line, 2, 6));
    const int key = RaceLabelKey(raceCode);
    for (int kept : *raceFilter_)
        if (key == kept) return true;
    if (type != kKya) return false;
    // The runs of a race stand together: one bare runner where a run starts.
    if (!day_.runners.empty() && day_.runners.back().venueCode == venueField &&
        RaceLabelKey(day_.runners.back().raceCode) == key)
        return false;
    RunnerRecord& bare = day_.runners.emplace_back();
    bare.venueCode = venueField;
    bare.raceCode = raceCode;
    RegisterVenue(venueField);
    return false;
}

void CNuvraDoc::ParseLine(std::string_view line, int type) {
    if (venueFilter_) {
        const std::int16_t field = ParseScaledField<2>(line, 0, type == kBa ? 1 : 10);
        if ((type == kBa ? field : field / 10) != *venueFilter_) {
            if (type == kKya) RegisterVenue(field);
            return;
        }
        if (raceFilter_ && !RaceKept(line, type, field)) return;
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
