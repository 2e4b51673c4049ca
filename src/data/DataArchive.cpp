#include "data/DataArchive.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>

#include "data/ArchiveLibrary.h"
#include "data/FileNames.h"
#include "data/Marks.h"
#include "data/ReadingLimits.h"
#include "data/Sjis.h"

namespace {

constexpr std::size_t kChunk = 64 * 1024;
// A ZIP archive whose central directory is larger than this is read front to back instead:
// libarchive holds the whole directory in memory, some 160 bytes an entry, and no more than
// kMaxArchiveMembers entries are looked at anyway.
constexpr std::uint64_t kMaxCentralDirectoryBytes = 16 * 1024 * 1024;
// Members whose header gives no size (a ZIP read front to back) are inflated to reach the next
// header; this much and no more in one pass through an archive.
constexpr std::uint64_t kMaxInflatedToSkip = 2 * static_cast<std::uint64_t>(kMaxDataFileBytes);

const char* const kOutsidePath = "外へ出るﾊﾟｽです";
const char* const kTooLargeMember = "ﾃﾞｰﾀﾌｧｲﾙとしては大きすぎます";
const char* const kEncryptedMember = "暗号化されています";
const char* const kUnnamedMember = "(名前のないﾌｧｲﾙ)";
const char* const kUnreadableName = "名前を読めません";

std::uint32_t Le32(const unsigned char* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint64_t Le64(const unsigned char* p) {
    return Le32(p) | static_cast<std::uint64_t>(Le32(p + 4)) << 32;
}

bool ReadAt(int fd, unsigned char* buffer, std::size_t size, off_t at) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, buffer + done, size - done, at + done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// The size of a ZIP archive's central directory as its end record gives it; 0 for a file that
// has none.
std::uint64_t CentralDirectorySize(int fd, off_t fileSize) {
    constexpr std::size_t kEndRecord = 22;
    constexpr std::size_t kTail = kEndRecord + 65535;  // the record and the longest comment
    if (fileSize < static_cast<off_t>(kEndRecord)) return 0;
    const std::size_t tail = fileSize < static_cast<off_t>(kTail) ? fileSize : kTail;
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[tail]);
    const off_t start = fileSize - static_cast<off_t>(tail);
    if (!ReadAt(fd, bytes.get(), tail, start)) return 0;
    for (std::size_t at = tail - kEndRecord + 1; at-- > 0;) {
        const unsigned char* p = bytes.get() + at;
        if (p[0] != 'P' || p[1] != 'K' || p[2] != 5 || p[3] != 6) continue;
        std::uint64_t size = Le32(p + 12);
        if (size != 0xFFFFFFFF || at < 20) return size;
        // Zip64: the locator before the record names the larger record that holds the size.
        const unsigned char* locator = p - 20;
        if (locator[0] != 'P' || locator[1] != 'K' || locator[2] != 6 || locator[3] != 7)
            return size;
        unsigned char record[56];
        if (!ReadAt(fd, record, sizeof record, static_cast<off_t>(Le64(locator + 8)))) return size;
        if (record[0] != 'P' || record[1] != 'K' || record[2] != 6 || record[3] != 6) return size;
        return Le64(record + 40);
    }
    return 0;
}

// A member name's parts, without empty and "." ones.
std::vector<std::string_view> NameParts(std::string_view name) {
    std::vector<std::string_view> parts;
    while (!name.empty()) {
        const std::size_t slash = name.find('/');
        const std::string_view part = name.substr(0, slash);
        if (!part.empty() && part != ".") parts.push_back(part);
        if (slash == std::string_view::npos) break;
        name.remove_prefix(slash + 1);
    }
    return parts;
}

std::string NormalName(std::string_view name) {
    std::string normal;
    for (std::string_view part : NameParts(name)) {
        if (!normal.empty()) normal += '/';
        normal.append(part);
    }
    return normal;
}

// A name that stays inside the archive: not absolute (a leading '/' or '\', a drive letter),
// no ".." part whichever slash separates it.
bool StaysInside(std::string_view name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        return false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != '/' && name[i] != '\\') continue;
        if (name.substr(start, i - start) == "..") return false;
        start = i + 1;
    }
    return true;
}

// A member's name in a UTF-8 text: as it is when it is UTF-8, else read as Shift-JIS (an LZH
// archive made on a Japanese system).
std::string ShownName(std::string_view name) {
    if (name.empty()) return kUnnamedMember;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t n = Utf8CharLength(name.substr(i));
        if (n == 0) return Utf8FromSjis(name);
        i += n;
    }
    return std::string(name);
}

struct MemberHeader {
    std::string name;
    std::uint64_t size = 0;
    bool sized = false;  // the header gives the size
    std::int64_t mtime = 0;
    bool encrypted = false;
};

// One pass through an archive with libarchive, its regular members one by one.
class ArchiveReader {
  public:
    explicit ArchiveReader(const std::string& path) : library_(LibArchive()) {
        if (!library_) {
            Fail(FileErrorCause::NoArchiveLibrary, path);
            return;
        }
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0 || ::fstat(fd_, &opened_) != 0) {
            Fail(CauseFromErrno(errno), path);
            return;
        }
        if (!S_ISREG(opened_.st_mode)) {
            Fail(CauseFromFileType(opened_.st_mode), path);
            return;
        }
        examined_ = true;
        archive_ = library_->read_new();
        if (!archive_) {
            Fail(CauseFromErrno(ENOMEM), path);
            return;
        }
        // An archive smaller than the bound cannot hold a larger directory.
        if (opened_.st_size > static_cast<off_t>(kMaxCentralDirectoryBytes) &&
            CentralDirectorySize(fd_, opened_.st_size) > kMaxCentralDirectoryBytes)
            library_->read_support_format_zip_streamable(archive_);
        else
            library_->read_support_format_zip(archive_);
        library_->read_support_format_lha(archive_);
        if (library_->read_open_fd(archive_, fd_, kChunk) != ARCHIVE_OK) Damaged();
    }
    ~ArchiveReader() {
        if (archive_) library_->read_free(archive_);
        if (fd_ >= 0) ::close(fd_);
    }
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    // False, with the cause and error set, when the archive could not be opened.
    bool Ready() const { return cause_ == FileErrorCause::None; }
    FileErrorCause Cause() const { return cause_; }
    const std::string& Error() const { return error_; }

    // The next regular member; false at the end, or with the cause and error set at damage.
    bool Next(MemberHeader& header) {
        if (!Ready()) return false;
        if (unread_ && !Drain()) return false;
        for (;;) {
            struct archive_entry* entry = nullptr;
            const int result = library_->read_next_header(archive_, &entry);
            if (result == ARCHIVE_EOF) return false;
            if (result < ARCHIVE_WARN) return Damaged(), false;
            if (entries_ == kMaxArchiveMembers) {
                cause_ = FileErrorCause::InvalidFile;
                error_ = "ﾌｧｲﾙが " + std::to_string(kMaxArchiveMembers) +
                         " 個を超えるため、その先は読みません";
                return false;
            }
            ++entries_;
            if (library_->entry_filetype(entry) != AE_IFREG) continue;
            const char* name = library_->entry_pathname(entry);
            if (!name) name = library_->entry_pathname_utf8(entry);
            header.name = name ? name : "";
            header.sized = library_->entry_size_is_set(entry) != 0;
            const la_int64_t size = library_->entry_size(entry);
            header.size = header.sized && size > 0 ? static_cast<std::uint64_t>(size) : 0;
            header.mtime = library_->entry_mtime_is_set(entry) ? library_->entry_mtime(entry) : 0;
            header.encrypted = library_->entry_is_encrypted(entry) > 0;
            unread_ = !header.sized;
            read_ = 0;
            return true;
        }
    }

    // The current member's next block of bytes, as libarchive holds them until the next call;
    // false at its end, and with the cause and error set at damage.
    bool Block(std::string_view& bytes) {
        const void* data = nullptr;
        std::size_t size = 0;
        la_int64_t offset = 0;
        const int result = library_->read_data_block(archive_, &data, &size, &offset);
        bytes = std::string_view(static_cast<const char*>(data), size);
        if (result == ARCHIVE_EOF) return false;
        if (result != ARCHIVE_OK) return Damaged(), false;
        // Blocks come in order from the start; a gap (a sparse entry) is no data file's.
        if (offset != static_cast<la_int64_t>(read_)) return Damaged(), false;
        read_ += size;
        return true;
    }

    // Reads the rest of a member whose header gave no size and returns its size, within the
    // pass's bound: libarchive would inflate it all the same to find the next header.
    std::optional<std::uint64_t> Drain() {
        unread_ = false;
        std::string_view bytes;
        while (Block(bytes)) {
            inflated_ += bytes.size();
            if (inflated_ > kMaxInflatedToSkip) {
                cause_ = FileErrorCause::InvalidFile;
                error_ = "大きさの書かれていないﾌｧｲﾙが展開すると大きすぎるため、その先は読みません";
                return std::nullopt;
            }
        }
        if (!Ready()) return std::nullopt;
        return read_;
    }

    // The file as it was when it was opened.
    const struct stat& Status() const { return opened_; }
    // True once the file was opened as a plain file: what it holds, if anything, is its own.
    bool Examined() const { return examined_; }

    // True when the archive's size or modification time is no longer what it was at the open.
    bool Changed() const {
        struct stat now {};
        if (::fstat(fd_, &now) != 0) return true;
        return now.st_size != opened_.st_size || now.st_mtim.tv_sec != opened_.st_mtim.tv_sec ||
               now.st_mtim.tv_nsec != opened_.st_mtim.tv_nsec;
    }

  private:
    void Fail(FileErrorCause cause, const std::string& path) {
        cause_ = cause;
        error_ = Utf8FromSjis(FileErrorMessage(cause, path));
    }
    void Damaged() {
        cause_ = FileErrorCause::InvalidFile;
        const char* words = library_->error_string(archive_);
        error_ = words && *words ? words : "damaged archive";
    }

    const ArchiveLibrary* library_;
    int fd_ = -1;
    struct archive* archive_ = nullptr;
    struct stat opened_ {};
    FileErrorCause cause_ = FileErrorCause::None;
    std::string error_;
    std::size_t entries_ = 0;
    bool unread_ = false;     // the current member's size is unknown and its data not yet read
    std::uint64_t read_ = 0;  // the current member's bytes read so far
    std::uint64_t inflated_ = 0;
    bool examined_ = false;
};

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

bool WriteAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t done = ::write(fd, bytes, size);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

// The current member of reader copied into a memory file; -1 with the cause set.
int CopyMember(ArchiveReader& reader, const MemberHeader& header, std::uint64_t maxBytes,
               FileErrorCause& cause) {
    Descriptor memory(::memfd_create("kebario-member", MFD_CLOEXEC));
    if (memory.get() < 0) return cause = CauseFromErrno(errno), -1;
    std::uint64_t total = 0;
    std::string_view bytes;
    while (reader.Block(bytes)) {
        // What inflates past the bound is refused before it is kept.
        if (bytes.size() > maxBytes - total) return cause = FileErrorCause::TooLarge, -1;
        if (!WriteAll(memory.get(), bytes.data(), bytes.size()))
            return cause = CauseFromErrno(errno), -1;
        total += bytes.size();
    }
    if (!reader.Ready()) return cause = FileErrorCause::InvalidFile, -1;
    // A header that says otherwise than the data is damage.
    if (header.sized && total != header.size) return cause = FileErrorCause::InvalidFile, -1;
    if (reader.Changed()) return cause = FileErrorCause::FileChanged, -1;
    if (::lseek(memory.get(), 0, SEEK_SET) != 0) return cause = CauseFromErrno(errno), -1;
    cause = FileErrorCause::None;
    return memory.release();
}

// The member names of the archive last searched by ArchiveHasMember.
struct ArchiveNames {
    std::string archive;
    struct stat status {};
    std::vector<std::string> names;  // NormalName, sorted
};
std::mutex gNamesMutex;
ArchiveNames gNames;

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// The day's sibling search asks for several members of one archive: their names are read
// once and kept while the file stays the same.
void KeepNames(const std::string& archive, const ArchiveReader& reader,
               std::vector<std::string> names) {
    if (!reader.Examined()) return;
    std::sort(names.begin(), names.end());
    const std::lock_guard<std::mutex> lock(gNamesMutex);
    gNames = ArchiveNames{archive, reader.Status(), std::move(names)};
}

bool EndsWithNoCase(std::string_view text, std::string_view lowerEnd) {
    if (text.size() < lowerEnd.size()) return false;
    text.remove_prefix(text.size() - lowerEnd.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerEnd[i]) return false;
    }
    return true;
}

}  // namespace

bool IsArchiveName(std::string_view name) {
    return EndsWithNoCase(name, ".zip") || EndsWithNoCase(name, ".lzh") ||
           EndsWithNoCase(name, ".lha");
}

std::optional<ArchivePath> SplitArchivePath(std::string_view path) {
    if (path.find('\0') != std::string_view::npos) return std::nullopt;
    for (std::size_t slash = path.find('/'); slash != std::string_view::npos;
         slash = path.find('/', slash + 1)) {
        const std::string_view head = path.substr(0, slash);
        const std::size_t nameAt = head.rfind('/');
        const std::string_view name =
            nameAt == std::string_view::npos ? head : head.substr(nameAt + 1);
        if (!IsArchiveName(name)) continue;
        const std::string archive(head);
        struct stat info {};
        if (::stat(archive.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        std::size_t member = slash;
        while (member < path.size() && path[member] == '/') ++member;
        return ArchivePath{archive, std::string(path.substr(member))};
    }
    return std::nullopt;
}

ArchiveListing ListArchive(const std::string& archivePath) {
    ArchiveListing listing;
    ArchiveReader reader(archivePath);
    std::vector<std::string> names;  // for ArchiveHasMember, which is asked next as a rule
    MemberHeader header;
    while (reader.Next(header)) {
        if (!header.sized) {
            const std::optional<std::uint64_t> size = reader.Drain();
            if (!size) break;
            header.size = *size;
        }
        const char* refusal = nullptr;
        if (!StaysInside(header.name))
            refusal = header.name.empty() ? kUnreadableName : kOutsidePath;
        else if (names.push_back(NormalName(header.name)); header.encrypted)
            refusal = kEncryptedMember;
        else if (header.size > static_cast<std::uint64_t>(kMaxDataFileBytes))
            refusal = kTooLargeMember;
        if (refusal) {
            listing.refused.push_back(ShownName(header.name) + ": " + refusal);
            continue;
        }
        listing.members.push_back({header.name, header.size, header.mtime});
    }
    listing.error = reader.Error();
    KeepNames(archivePath, reader, std::move(names));
    return listing;
}

int OpenArchiveMember(const ArchivePath& where, std::uint64_t maxBytes, FileErrorCause& cause) {
    const std::string wanted = NormalName(where.member);
    if (wanted.empty()) return cause = FileErrorCause::FileNotFound, -1;  // "day.zip/"
    if (!StaysInside(where.member)) return cause = FileErrorCause::BadPath, -1;
    ArchiveReader reader(where.archive);
    MemberHeader header;
    while (reader.Next(header)) {
        if (!StaysInside(header.name) || NormalName(header.name) != wanted) continue;
        if (header.encrypted) return cause = FileErrorCause::InvalidFile, -1;
        if (header.sized && header.size > maxBytes) return cause = FileErrorCause::TooLarge, -1;
        return CopyMember(reader, header, maxBytes, cause);
    }
    cause = reader.Error().empty() ? FileErrorCause::FileNotFound : reader.Cause();
    return -1;
}

bool ArchiveHasMember(const ArchivePath& where) {
    if (!StaysInside(where.member)) return false;
    const std::string wanted = NormalName(where.member);
    struct stat now {};
    if (::stat(where.archive.c_str(), &now) != 0) return false;
    {
        const std::lock_guard<std::mutex> lock(gNamesMutex);
        if (gNames.archive == where.archive && SameFile(gNames.status, now))
            return std::binary_search(gNames.names.begin(), gNames.names.end(), wanted);
    }
    ArchiveReader reader(where.archive);
    std::vector<std::string> names;
    MemberHeader header;
    while (reader.Next(header))
        if (StaysInside(header.name)) names.push_back(NormalName(header.name));
    const bool found = std::find(names.begin(), names.end(), wanted) != names.end();
    KeepNames(where.archive, reader, std::move(names));
    return found;
}

std::optional<std::string> RunnerFileInListing(const std::string& archivePath,
                                               const ArchiveListing& listing) {
    // The earliest date first, then KYB before KYA, then the archive's order.
    std::optional<std::tuple<std::string, int, std::size_t>> best;
    for (std::size_t i = 0; i < listing.members.size(); ++i) {
        const std::string& name = listing.members[i].name;
        const std::size_t slash = name.rfind('/');
        const std::string_view file = slash == std::string::npos
                                          ? std::string_view(name)
                                          : std::string_view(name).substr(slash + 1);
        const bool kyb = file.starts_with("KYB");
        if (!kyb && !file.starts_with("KYA")) continue;
        std::string date = RaceDateOfRunnerFile(file);
        if (date.empty()) continue;
        // A table saved beside the day (KYB261219.txt.csv) is no runner file.
        std::size_t letters = 0;
        while (letters < file.size() && ((file[letters] >= 'A' && file[letters] <= 'Z') ||
                                         (file[letters] >= 'a' && file[letters] <= 'z')))
            ++letters;
        if (!IsDataFileTail(file.substr(letters + 6))) continue;
        auto candidate = std::tuple(std::move(date), kyb ? 0 : 1, i);
        if (!best || candidate < *best) best = std::move(candidate);
    }
    if (!best) return std::nullopt;
    return archivePath + "/" + listing.members[std::get<2>(*best)].name;
}

std::optional<std::string> RunnerFileInArchive(const std::string& archivePath) {
    return RunnerFileInListing(archivePath, ListArchive(archivePath));
}
