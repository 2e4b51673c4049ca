/*
 * Turns failed file operations into Shift-JIS messages that name the path. An errno value or an
 * st_mode is first mapped to a FileErrorCause, and the cause then selects a UTF-8 template.
 * FileErrorMessage converts template and path to Shift-JIS separately and joins them last, so the
 * 0xFF bytes that SjisPath puts in never pass through ToSjis. No state is kept between calls.
 */
#include "data/FileError.h"

#include <sys/stat.h>

#include <cerrno>

#include "data/Sjis.h"

FileErrorCause CauseFromErrno(int error) {
    switch (error) {
        case 0:
            return FileErrorCause::None;
        case ENOENT:
        case ENOTDIR:
            return FileErrorCause::FileNotFound;
        case ENAMETOOLONG:
        case ELOOP:
        case EINVAL:
        case EILSEQ:
            return FileErrorCause::BadPath;
        case EMFILE:
        case ENFILE:
            return FileErrorCause::TooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case ENXIO:
        case ENODEV:
        case ETXTBSY:
            return FileErrorCause::AccessDenied;
        case EISDIR:
            return FileErrorCause::IsFolder;
        case EBADF:
            return FileErrorCause::InvalidFile;
        case ENOSPC:
        case EDQUOT:
            return FileErrorCause::DiskFull;
        case EIO:
            return FileErrorCause::HardIo;
        // EWOULDBLOCK has the same value as EAGAIN on Linux, so a label of its own would be a
        // duplicate case and not compile.
        case EAGAIN:
        case EBUSY:
            return FileErrorCause::SharingViolation;
        case EDEADLK:
        case ENOLCK:
            return FileErrorCause::LockViolation;
        case ESPIPE:
            return FileErrorCause::BadSeek;
        case EFBIG:
        case EOVERFLOW:
            return FileErrorCause::TooLarge;
        default:
            return FileErrorCause::Generic;
    }
}

// Only the file type bits of the mode count; permission bits are ignored. A socket matches none of
// the tests and falls through to the last return.
FileErrorCause CauseFromFileType(unsigned mode) {
    if (S_ISREG(mode)) return FileErrorCause::None;
    if (S_ISDIR(mode)) return FileErrorCause::IsFolder;
    if (S_ISFIFO(mode)) return FileErrorCause::IsNamedPipe;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return FileErrorCause::IsDevice;
    return FileErrorCause::NotRegularFile;
}

namespace {

// UTF-8 texts; %1 stands for the path.
const char* TemplateOf(FileErrorCause cause) {
    // There is no default label, so a compiler that checks enum switches can report a new cause
    // without a text.
    switch (cause) {
        case FileErrorCause::None:
            return "ｴﾗｰはありませんでした。";
        case FileErrorCause::Generic:
            return "%1 へのｱｸｾｽ中に不明なｴﾗｰが発生しました。";
        case FileErrorCause::FileNotFound:
            return "%1 が見つかりませんでした。";
        case FileErrorCause::BadPath:
            return "%1 には無効なﾊﾟｽが含まれています。";
        case FileErrorCause::TooManyOpenFiles:
            return "開いているﾌｧｲﾙが多すぎるため、%1 を開けませんでした。";
        case FileErrorCause::AccessDenied:
            return "%1 へのｱｸｾｽは拒否されました。";
        case FileErrorCause::InvalidFile:
            return "%1 へ無効なﾌｧｲﾙ ﾊﾝﾄﾞﾙが関連付けられていました。";
        case FileErrorCause::RemoveCurrentDir:
            return "現在のﾃﾞｨﾚｸﾄﾘ %1 は削除できませんでした。";
        case FileErrorCause::DirectoryFull:
            return "%1 を作成できませんでした。そのﾃﾞｨﾚｸﾄﾘはいっぱいです。";
        case FileErrorCause::BadSeek:
            return "%1 のｼｰｸに失敗しました。";
        case FileErrorCause::HardIo:
            return "%1 へのｱｸｾｽ中にﾊｰﾄﾞｳｪｱ I/O ｴﾗｰが報告されました。";
        case FileErrorCause::SharingViolation:
            return "%1 へのｱｸｾｽ中に共有違反が発生しました。";
        case FileErrorCause::LockViolation:
            return "%1 へのｱｸｾｽ中にﾛｯｸ違反が発生しました。";
        case FileErrorCause::DiskFull:
            return "%1 へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。";
        case FileErrorCause::EndOfFile:
            return "%1 の末尾以降にｱｸｾｽしようとしました。";
        case FileErrorCause::TooLarge:
            return "%1 は大きすぎるため読みこめません。ﾃﾞｰﾀﾌｧｲﾙを選択して下さい。";
        case FileErrorCause::FileChanged:
            return "%1 は読みこみ中に変更されました。もう一度読みこんで下さい。";
        case FileErrorCause::IsFolder:
            return "%1 はﾌｫﾙﾀﾞです。ﾃﾞｰﾀﾌｧｲﾙを選択して下さい。";
        case FileErrorCause::IsNamedPipe:
            return "%1 は名前付きﾊﾟｲﾌﾟです。ﾃﾞｰﾀﾌｧｲﾙを選択して下さい。";
        case FileErrorCause::IsDevice:
            return "%1 はﾃﾞﾊﾞｲｽです。ﾃﾞｰﾀﾌｧｲﾙを選択して下さい。";
        case FileErrorCause::NotRegularFile:
            return "%1 は通常のﾌｧｲﾙではありません。ﾃﾞｰﾀﾌｧｲﾙを選択して下さい。";
        case FileErrorCause::NoArchiveLibrary:
            return "%1 は圧縮ﾌｧｲﾙの中にありますが、圧縮ﾌｧｲﾙを読むﾗｲﾌﾞﾗﾘ (libarchive) が"
                   "見つかりません。";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; it reads like
    // Generic.
    return "%1 へのｱｸｾｽ中に不明なｴﾗｰが発生しました。";
}

// The path as the windows show it (ShownPathUtf8): a part in Shift-JIS reads as Japanese. What
// neither decodes is the byte 0xFF, which no Shift-JIS character uses: the message decodes to
// U+FFFD there, and the characters after it stay.
std::string SjisPath(std::string_view path) {
    // U+FFFD in UTF-8, three bytes long; start must skip all of them.
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    const std::string shown = ShownPathUtf8(path);
    std::string sjis;
    std::size_t start = 0;
    // Converts the text between replacement characters piece by piece. For "a", U+FFFD, "b" the
    // first find gives 1: "a" and 0xFF are appended and start becomes 4. The next find gives npos,
    // so "b" is appended and the loop ends.
    for (std::size_t at = shown.find(kReplacement);; at = shown.find(kReplacement, start)) {
        // On the last round at is npos; the huge count is cut by substr to what remains. When the
        // path ends in U+FFFD, start equals the size, which substr allows and answers with an
        // empty piece.
        sjis += ToSjis(std::string_view(shown).substr(start, at - start));
        if (at == std::string::npos) break;
        sjis += '\xFF';
        start = at + kReplacement.size();
    }
    return sjis;
}

}  // namespace

std::string FileErrorMessage(FileErrorCause cause, std::string_view path) {
    std::string sjisPath = path.empty() ? ToSjis(std::string_view("無題のﾌｧｲﾙ")) : SjisPath(path);
    std::string text = ToSjis(std::string_view(TemplateOf(cause)));
    // A byte search works on Shift-JIS here, because '%' (0x25) lies below the range of trail
    // bytes and cannot be half of a character.
    auto at = text.find("%1");
    // Replaced once only, so a "%1" inside the path itself stays as it is. The text for None has
    // no "%1" and leaves the path out.
    if (at != std::string::npos) text.replace(at, 2, sjisPath);
    return text;
}
