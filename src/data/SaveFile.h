#pragma once

#include <string>
#include <string_view>

#include "data/FileError.h"

// Writes a file under a fresh name beside its target and renames it over the target only once
// every byte reached the disk, so a failed write (a full disk, a cut-off run) leaves the old
// file whole. The path is the file system's bytes, whatever they are. A symlink is followed:
// its target is replaced. A target that exists and is not a plain file (a folder, a FIFO, a
// device, a socket) is refused and left alone.
class SaveFile {
  public:
    explicit SaveFile(std::string path);
    ~SaveFile();  // without Commit, the target stays as it was
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    bool Open();
    // The open descriptor of the file being written, for a writer of its own; -1 when closed.
    int Descriptor() const { return fd_; }
    bool Write(std::string_view bytes);
    // Syncs, closes and puts the file in place.
    bool Commit();
    // Removes what was written.
    void Cancel();
    // Records a failure of a writer that used Descriptor (errno).
    void Fail(int error);

    // Why the last call failed: a cause of FileError and its errno (0 for a refused target).
    FileErrorCause Cause() const { return cause_; }
    int Errno() const { return errno_; }
    const std::string& Path() const { return path_; }

  private:
    bool SetError(FileErrorCause cause, int error);

    std::string path_;
    std::string target_;  // the symlink's target, or path_
    std::string temporary_;
    int fd_ = -1;
    FileErrorCause cause_ = FileErrorCause::None;
    int errno_ = 0;
};

// Why a file could not be written, as a sentence in Japanese and one in English (UTF-8); the
// name of the file is not in them.
struct SaveErrorText {
    std::string japanese;
    std::string english;
};
SaveErrorText SaveErrorTexts(FileErrorCause cause, int error);

// The cause of a failed write: a full disk (or a file-size limit) says so; the rest as for
// reading.
FileErrorCause WriteCauseFromErrno(int error);
