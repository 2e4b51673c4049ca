#pragma once

#include <string>
#include <string_view>

// Causes of a file failure, each with its message text.
enum class FileErrorCause {
    None,
    Generic,
    FileNotFound,
    BadPath,
    TooManyOpenFiles,
    AccessDenied,
    InvalidFile,
    RemoveCurrentDir,
    DirectoryFull,
    BadSeek,
    HardIo,
    SharingViolation,
    LockViolation,
    DiskFull,
    EndOfFile,
    TooLarge,     // our own: a file far larger than any race day
    FileChanged,  // our own: the file grew or shrank while it was read
};

// Maps an errno value of open/read/fstat to a cause:
//   ENOENT, ENOTDIR(*)        -> FileNotFound   (*ENOTDIR: a directory part is a file)
//   ENAMETOOLONG, ELOOP, EINVAL, EILSEQ -> BadPath
//   EMFILE, ENFILE            -> TooManyOpenFiles
//   EACCES, EPERM, EISDIR, EROFS, ENXIO, ENODEV, ETXTBSY -> AccessDenied
//   EBADF                     -> InvalidFile
//   ENOSPC, EDQUOT            -> DiskFull
//   EIO                       -> HardIo
//   EAGAIN, EWOULDBLOCK, EBUSY -> SharingViolation
//   EDEADLK, ENOLCK           -> LockViolation
//   ESPIPE                    -> BadSeek
//   EFBIG, EOVERFLOW          -> TooLarge
//   anything else             -> Generic
FileErrorCause CauseFromErrno(int error);

// The message for a cause, the path in place of %1 ("無題のﾌｧｲﾙ" for an empty path),
// cut to 127 bytes without splitting a double-byte character. Shift-JIS.
std::string FileErrorMessage(FileErrorCause cause, std::string_view path);
