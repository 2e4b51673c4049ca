#include "qt/QtText.h"

#include <QFile>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <system_error>

#include "data/Sjis.h"

QString FromSjis(std::string_view sjis) {
    // Data texts are short; iconv's code page 932 covers the NEC and IBM extensions.
    return FromUtf8(Utf8FromSjis(sjis));
}

std::string ToSjisBytes(const QString& text) {
    return ToSjis(std::string_view(ToUtf8(text)));
}

namespace {

std::string Encode(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

bool Exists(const std::string& native) {
    std::error_code error;
    return std::filesystem::symlink_status(native, error).type() !=
               std::filesystem::file_type::not_found &&
           !error;
}

bool IsAscii(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x80) return false;
    return true;
}

// Walks the path part by part; a part that names nothing is matched against the entries of
// its folder as they are shown. Nothing when a part matches more than one entry; a part that
// matches none stays as typed (a new name to save under).
std::optional<std::string> Resolve(const QString& path) {
    const QStringList parts = path.split(QLatin1Char('/'));
    std::string native;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) native += '/';
        const QString& part = parts[i];
        std::string plain = Encode(part);
        if (IsAscii(part) || Exists(native + plain)) {
            native += plain;
            continue;
        }
        std::optional<std::string> match;
        std::error_code error;
        const std::filesystem::path folder = native.empty() ? std::string(".") : native;
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            std::string name = it->path().filename().native();
            if (PathFromNative(name) != part && ShownPath(name) != part) continue;
            if (match) return std::nullopt;  // two entries show alike: the choice is not ours
            match = std::move(name);
        }
        native += match ? *match : plain;
    }
    return native;
}

}  // namespace

QString PathFromNative(std::string_view native) {
    return QFile::decodeName(QByteArray(native.data(), static_cast<qsizetype>(native.size())));
}

QString ShownPath(std::string_view native) {
    return FromUtf8(ShownPathUtf8(native));
}

std::string NativeFromPath(const QString& path) {
    std::string plain = Encode(path);
    if (IsAscii(path) || Exists(plain)) return plain;
    return Resolve(path).value_or(plain);
}

std::string NativeFromLocalUrl(const QUrl& url) {
    // The encoded form keeps the bytes that are not UTF-8; the decoded one has U+FFFD for them.
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}
