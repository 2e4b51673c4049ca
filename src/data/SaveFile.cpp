/*
 * Replaces a file by way of a temporary one: Open resolves the path and creates the temporary,
 * Write fills it, and Commit syncs, closes and renames it, in that order. A recorded failure stays
 * in cause_ and errno_ until the next Open, and Commit refuses to rename while one is set. fd_ and
 * temporary_ hold what still needs cleaning up; Cancel resets both, so it may run repeatedly, from
 * Open, from Commit's failure paths and from the destructor.
 */
#include "data/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The file a path names once its symlinks are followed; the path itself when it is none.
std::string FollowLinks(const std::string& path) {
    std::string current = path;
    // The hop limit ends a cycle such as a -> b -> a, which would otherwise loop forever.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
        if (n <= 0) return current;
        link.resize(static_cast<std::size_t>(n));
        // A relative link counts from the link's own folder: /a/b pointing to c becomes /a/c.
        if (link.front() != '/') {
            const std::size_t slash = current.rfind('/');
            if (slash != std::string::npos) link = current.substr(0, slash + 1) + link;
        }
        current = link;
    }
    return current;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

FileErrorCause WriteCauseFromErrno(int error) {
    if (error == EFBIG) return FileErrorCause::DiskFull;
    return CauseFromErrno(error);
}

SaveErrorText SaveErrorTexts(FileErrorCause cause, int error) {
    switch (cause) {
        case FileErrorCause::DiskFull:
            return {"ﾃﾞｨｽｸがいっぱいです。", "the disk is full"};
        case FileErrorCause::IsFolder:
            return {"ﾌｫﾙﾀﾞです。", "it is a folder"};
        case FileErrorCause::IsNamedPipe:
            return {"名前付きﾊﾟｲﾌﾟです。", "it is a named pipe (FIFO)"};
        case FileErrorCause::IsDevice:
            return {"ﾃﾞﾊﾞｲｽです。", "it is a device"};
        case FileErrorCause::NotRegularFile:
            return {"通常のﾌｧｲﾙではありません。", "it is not a regular file"};
        case FileErrorCause::FileNotFound:
            return {"ﾌｫﾙﾀﾞが見つかりません。", "the folder does not exist"};
        case FileErrorCause::AccessDenied:
            return {"ｱｸｾｽは拒否されました。", "permission denied"};
        default:
            break;
    }
    // An empty path reaches this point with error 0, which has no system message.
    const std::string reason = error != 0 ? std::strerror(error) : "unknown error";
    return {"ｴﾗｰが発生しました (" + reason + ")。", reason};
}

SaveFile::SaveFile(std::string path) : path_(std::move(path)) {}

SaveFile::~SaveFile() {
    Cancel();
}

bool SaveFile::SetError(FileErrorCause cause, int error) {
    cause_ = cause;
    errno_ = error;
    return false;
}

void SaveFile::Fail(int error) {
    // The first failure wins, so a later one that merely follows from it cannot hide the real
    // reason.
    if (cause_ == FileErrorCause::None) SetError(WriteCauseFromErrno(error), error);
}

bool SaveFile::Open() {
    Cancel();
    cause_ = FileErrorCause::None;
    errno_ = 0;
    if (path_.empty()) return SetError(FileErrorCause::BadPath, 0);
    target_ = FollowLinks(path_);
    struct stat st;
    mode_t mode = 0666;
    bool exists = false;
    // When stat fails the target is treated as new; an existing file hands its permission bits to
    // the replacement.
    if (::stat(target_.c_str(), &st) == 0) {
        const FileErrorCause type = CauseFromFileType(st.st_mode);
        if (type != FileErrorCause::None) return SetError(type, 0);
        mode = st.st_mode & 07777;
        exists = true;
    }
    // Staying in the target's folder keeps both names on one file system, which rename needs.
    std::string name = target_ + ".XXXXXX";
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) return SetError(WriteCauseFromErrno(errno), errno);
    temporary_ = name;
    // mkostemp creates the file with mode 0600, and fchmod ignores the umask, so a new file's mode
    // is masked by hand: 0666 with umask 022 gives 0644.
    if (!exists) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    ::fchmod(fd_, mode);
    return true;
}

bool SaveFile::Write(std::string_view bytes) {
    if (fd_ < 0) return false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that takes no bytes sets no errno, so it is reported as a full disk instead
            // of looping.
            Fail(n < 0 ? errno : ENOSPC);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool SaveFile::Commit() {
    if (fd_ < 0 || cause_ != FileErrorCause::None) {
        Cancel();
        return false;
    }
    // A full disk may show only here: a file system that delays its blocks reports it at sync
    // or close.
    const bool synced = ::fsync(fd_) == 0 || errno == EINVAL;
    // Kept now because close may overwrite errno; when both calls fail, the sync error is the one
    // reported.
    const int syncError = errno;
    const bool closed = ::close(fd_) == 0;
    const int closeError = errno;
    // Cleared even if close failed, so that Cancel does not close the same descriptor number
    // again.
    fd_ = -1;
    if (!synced || !closed) {
        SetError(WriteCauseFromErrno(synced ? closeError : syncError),
                 synced ? closeError : syncError);
        Cancel();
        return false;
    }
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        SetError(WriteCauseFromErrno(errno), errno);
        Cancel();
        return false;
    }
    // The temporary name no longer exists, so Cancel must have nothing left to unlink.
    temporary_.clear();
    // The rename itself reaches the disk with its folder.
    const int dir = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so a failure to open or sync the folder does not fail the
    // commit.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void SaveFile::Cancel() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}
