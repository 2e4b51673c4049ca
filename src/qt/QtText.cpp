#include "qt/QtText.h"

#include "data/Sjis.h"

QString FromSjis(std::string_view sjis) {
    // Data texts are short; iconv's code page 932 covers the NEC and IBM extensions.
    return FromUtf8(Utf8FromSjis(sjis));
}

std::string ToSjisBytes(const QString& text) {
    return ToSjis(std::string_view(ToUtf8(text)));
}
