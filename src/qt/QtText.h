#pragma once

#include <QString>
#include <string>
#include <string_view>

// The one place where the Qt layer turns the core's Shift-JIS texts into QString and back.
QString FromSjis(std::string_view sjis);
std::string ToSjisBytes(const QString& text);
// Paths and settings texts are UTF-8.
inline QString FromUtf8(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline std::string ToUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}
