#pragma once

#include <string>
#include <string_view>

// Conversions between the program's own UTF-8 texts and Shift-JIS (code page 932).
// Used where a table of texts is built, never per field of a data line.

// UTF-8 to Shift-JIS. A character that code page 932 lacks becomes "?", and so does each byte
// that starts no UTF-8 character.
std::string ToSjis(std::string_view utf8);
// Shift-JIS to UTF-8, as the WHATWG decoder does: a byte that starts no character, or a lead
// byte whose pair has no character, becomes U+FFFD; the second byte of such a pair is dropped
// with it unless it is ASCII, which is kept as itself.
std::string Utf8FromSjis(std::string_view sjis);
// The same appended to out. Texts cut after an ASCII byte (a line end, say) convert in parts
// to the same bytes as a whole.
void AppendUtf8FromSjis(std::string_view sjis, std::string& out);
// The same through iconv directly (slower; the reference for the table-driven conversion).
std::string Utf8FromSjisIconv(std::string_view sjis);

// Overload for u8"" literals.
inline std::string ToSjis(std::u8string_view utf8) {
    return ToSjis(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

// True when byte b starts a double-byte Shift-JIS character.
inline bool IsSjisLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The length of the UTF-8 character text starts with, 0 when it starts with none (a stray
// byte, a cut or overlong sequence, a surrogate, beyond U+10FFFF).
std::size_t Utf8CharLength(std::string_view text);

// A text file's bytes (a CSV) as UTF-8: a byte order mark is dropped; bytes that are no UTF-8
// are taken as Shift-JIS, as a spreadsheet of a Japanese system saves them.
std::string DecodeCsvBytes(std::string_view bytes);

// A file-system path (its bytes) as the program shows it, in UTF-8: each part between slashes
// that is UTF-8 as it is; one that is not, as Shift-JIS (code page 932) where that decodes it
// whole, as a Japanese system names its files; else whichever of the two leaves fewer bytes
// undecoded, each such byte shown as U+FFFD (UTF-8 on a tie). For showing only: the bytes of
// a name are never made from this text.
std::string ShownPathUtf8(std::string_view native);

// Cuts text to at most maxBytes without splitting a double-byte character.
std::string_view CutSjis(std::string_view text, std::size_t maxBytes);
