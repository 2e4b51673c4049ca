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
    IsFolder,     // our own, and the three below: a path that names no data file
    IsNamedPipe,
    IsDevice,
    NotRegularFile,    // a socket or anything else that is not a plain file
    NoArchiveLibrary,  // our own: a file inside an archive, and libarchive cannot be loaded
};

// Maps an errno value of open/read/fstat to a cause:
//   ENOENT, ENOTDIR(*)        -> FileNotFound   (*ENOTDIR: a directory part is a file)
//   ENAMETOOLONG, ELOOP, EINVAL, EILSEQ -> BadPath
//   EMFILE, ENFILE            -> TooManyOpenFiles
//   EACCES, EPERM, EROFS, ENXIO, ENODEV, ETXTBSY -> AccessDenied
//   EISDIR                    -> IsFolder
//   EBADF                     -> InvalidFile
//   ENOSPC, EDQUOT            -> DiskFull
//   EIO                       -> HardIo
//   EAGAIN, EWOULDBLOCK, EBUSY -> SharingViolation
//   EDEADLK, ENOLCK           -> LockViolation
//   ESPIPE                    -> BadSeek
//   EFBIG, EOVERFLOW          -> TooLarge
//   anything else             -> Generic
FileErrorCause CauseFromErrno(int error);

// The cause for a file that is not a plain file, from its st_mode: IsFolder, IsNamedPipe,
// IsDevice or NotRegularFile; None for a plain file.
FileErrorCause CauseFromFileType(unsigned mode);

// The message for a cause, the path in place of %1 ("無題のﾌｧｲﾙ" for an empty path), whole
// however long the path is; a part of the path that is not UTF-8 reads as Shift-JIS where it
// decodes, as U+FFFD where neither decodes (ShownPathUtf8). Shift-JIS.
std::string FileErrorMessage(FileErrorCause cause, std::string_view path);
