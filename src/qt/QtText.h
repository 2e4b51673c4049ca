#pragma once

#include <QString>
#include <QUrl>
#include <string>
#include <string_view>

// The conversions between the core's Shift-JIS texts and QString; no other file of the Qt
// layer converts them.
QString FromSjis(std::string_view sjis);
std::string ToSjisBytes(const QString& text);
// Settings texts are UTF-8.
inline QString FromUtf8(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline std::string ToUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// Paths are the file system's bytes, kept as they are from the command line to the open call.
// Shown as Qt shows file names: a byte that is not UTF-8 shows as U+FFFD, which Qt 6 cannot
// turn back into that byte.
QString PathFromNative(std::string_view native);
// A path as the windows show it to the user (lists, fields, messages): a name that is not
// UTF-8 decoded as Shift-JIS where that decodes it (ShownPathUtf8). Never handed to Qt's file
// functions, which take PathFromNative's text.
QString ShownPath(std::string_view native);
// The bytes of a path that is shown, typed or chosen in a file dialog. Where a part of the text
// that is not plain ASCII names nothing as it stands, its folder is searched for the one entry
// that shows (as PathFromNative or ShownPath give it) as that part.
std::string NativeFromPath(const QString& path);
// The bytes of a local file URL (a dropped file), from its percent-encoded form.
std::string NativeFromLocalUrl(const QUrl& url);
