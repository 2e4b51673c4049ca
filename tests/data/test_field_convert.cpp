#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#include "data/FieldConvert.h"

namespace {

// The definition the conversion must equal: C-locale strtod, times the scale in double
// precision, truncated toward zero, saturated to the 16-bit range less the missing marker.
std::int16_t Reference(const std::string& text, std::uint32_t scale) {
    if (text == "   ") return -32768;
    double v = std::strtod(text.c_str(), nullptr);
    double p = std::trunc(v * static_cast<double>(scale));
    if (p > 32767) return 32767;
    if (p < -32767) return -32767;
    return static_cast<std::int16_t>(p);
}

TEST(ParseScaled, Examples) {
    struct Case {
        const char* text;
        std::uint32_t scale;
        int expected;
    } cases[] = {
        {" 12.3", 10, 123},
        {"-1.5", 10, -15},
        {"   5", 10, 50},
        {"     ", 10, 0},
        {"   ", 10, -32768},
        {"1A", 10, 10},
        {"1.25", 10, 12},
        {"", 10, 0},
        {"  ", 10, 0},
        {"A", 10, 0},
        {"+7", 10, 70},
        {".5", 10, 5},
        {"5.", 10, 50},
        {"1e2", 10, 1000},
        {"1e", 10, 10},
        {"2E-1", 10, 2},
        {"05", 1, 5},
        {"-1.9", 1, -1},
        {"1600", 1, 1600},
        {"\t3", 10, 30},
        {"- 5", 10, 0},
        {"0x10", 10, 0},
        {"inf", 10, 0},
        {"nan", 10, 0},
        {"12 3", 10, 120},
        {"-0.0", 10, 0},
        {"99999", 10, 32767},
        // Beyond 16 bits: saturated, never the missing marker nor a wrapped value.
        {"3276.8", 10, 32767},
        {"6553.6", 10, 32767},
        {"-3276.8", 10, -32767},
        {"1e999", 10, 32767},
        {"-1e999", 10, -32767},
        {"1e-999", 10, 0},
        {"99999999999999999999", 10, 32767},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseScaled(c.text, c.scale), c.expected) << '"' << c.text << "\" x" << c.scale;
}

// Every text of up to five bytes over the characters that matter equals the definition.
TEST(ParseScaled, EqualsDoubleDefinitionOnShortTexts) {
    std::setlocale(LC_NUMERIC, "C");
    const char alphabet[] = " -+.e0123456789A";
    const int k = sizeof alphabet - 1;
    std::string text;
    long checked = 0;
    for (int len = 0; len <= 5; ++len) {
        long total = 1;
        for (int i = 0; i < len; ++i) total *= k;
        text.assign(len, ' ');
        for (long n = 0; n < total; ++n) {
            long m = n;
            for (int i = 0; i < len; ++i, m /= k) text[i] = alphabet[m % k];
            for (std::uint32_t scale : {10u, 1u}) {
                ASSERT_EQ(ParseScaled(text, scale), Reference(text, scale))
                    << '"' << text << "\" x" << scale;
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 1000000);
}

// Longer numbers (two decimals, seven digits, exponents) take the general path.
TEST(ParseScaled, EqualsDoubleDefinitionOnLongerNumbers) {
    std::setlocale(LC_NUMERIC, "C");
    unsigned state = 12345;
    auto next = [&] { return state = state * 1103515245u + 12345u, (state >> 8); };
    for (int i = 0; i < 200000; ++i) {
        char buf[32];
        unsigned r = next();
        switch (r % 4) {
            case 0:
                std::snprintf(buf, sizeof buf, "%u.%02u", next() % 5000, next() % 100);
                break;
            case 1:
                std::snprintf(buf, sizeof buf, "-%u.%03u", next() % 4000, next() % 1000);
                break;
            case 2:
                std::snprintf(buf, sizeof buf, " %ue%d", next() % 100, int(next() % 9) - 4);
                break;
            default:
                std::snprintf(buf, sizeof buf, "%u.%u", next() % 40000, next() % 10);
                break;
        }
        ASSERT_EQ(ParseScaled(buf, 10), Reference(buf, 10)) << buf;
        ASSERT_EQ(ParseScaled(buf, 1), Reference(buf, 1)) << buf;
    }
}

TEST(ParseScaled, IgnoresTheLocale) {
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_EQ(ParseScaled("12.34", 10), 123);
    EXPECT_EQ(ParseScaled("1.5e1", 10), 150);
    std::setlocale(LC_NUMERIC, "C");
}

TEST(ParseInteger, Examples) {
    struct Case {
        const char* text;
        long expected;
    } cases[] = {
        {" 0123", 123},
        {"12a4", 12},
        {"", 0},
        {"abc", 0},
        {"-42", -42},
        {"+7", 7},
        {"991211", 991211},
        {"  ", 0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483648L},
        {"1.5", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseInteger(c.text), c.expected) << c.text;
}

TEST(FieldText, CutsWhatExists) {
    EXPECT_EQ(FieldText("abcdef", 2, 3), "cde");
    EXPECT_EQ(FieldText("abcdef", 4, 5), "ef");
    EXPECT_EQ(FieldText("abc", 3, 2), "");
    EXPECT_EQ(FieldText("abc", 10, 2), "");
    // A field cut from a too-short line is empty and converts to 0, not to the marker.
    EXPECT_EQ(ParseScaled(FieldText("12", 5, 3), 10), 0);
}

}  // namespace

namespace {

// The width-specialised field conversion equals the conversion of the cut field, for every
// field of up to five bytes over the characters that matter, whole or cut off by the line end.
template <std::size_t W>
void CheckFieldWidth() {
    const char alphabet[] = " -+.e0123456789A";
    const int k = sizeof alphabet - 1;
    long total = 1;
    for (std::size_t i = 0; i < W; ++i) total *= k;
    std::string field(W, ' ');
    for (long n = 0; n < total; ++n) {
        long m = n;
        for (std::size_t i = 0; i < W; ++i, m /= k) field[i] = alphabet[m % k];
        const std::string line = "ab" + field + "7";
        for (std::size_t cut : {line.size(), W + 2, W + 1}) {
            std::string_view l(line.data(), cut);
            for (std::uint32_t scale : {10u, 1u})
                ASSERT_EQ(ParseScaledField<W>(l, 2, scale), ParseScaled(FieldText(l, 2, W), scale))
                    << '"' << field << "\" cut " << cut << " x" << scale;
        }
    }
}

TEST(ParseScaledField, EqualsTheConversionOfTheCutField) {
    CheckFieldWidth<1>();
    CheckFieldWidth<2>();
    CheckFieldWidth<3>();
    CheckFieldWidth<4>();
    CheckFieldWidth<5>();
}

}  // namespace

#include "data/Sjis.h"

namespace {

// The table-driven conversion equals iconv's for every single byte, every two-byte sequence
// and the cases around them (a lead byte at the end, an invalid pair, mixed text).
TEST(Utf8FromSjis, EqualsIconv) {
    for (int a = 0; a < 256; ++a) {
        std::string one(1, static_cast<char>(a));
        ASSERT_EQ(Utf8FromSjis(one), Utf8FromSjisIconv(one)) << a;
        for (int b = 0; b < 256; ++b) {
            std::string two = one + static_cast<char>(b);
            ASSERT_EQ(Utf8FromSjis(two), Utf8FromSjisIconv(two)) << a << ' ' << b;
        }
    }
    const std::string mixed =
        ToSjis(std::string_view("05:東京 ①⑱ ｱｲｳ AA\\ ～ ダ1600万Ａ")) + "\x81\x7F" + "x\x82";
    EXPECT_EQ(Utf8FromSjis(mixed), Utf8FromSjisIconv(mixed));
    EXPECT_EQ(Utf8FromSjis(ToSjis(std::string_view("①"))), "①");
}

}  // namespace

namespace {

// Bytes that are not Shift-JIS: U+FFFD for the first byte, an ASCII byte after it kept.
TEST(Utf8FromSjis, BadBytesAsTheWhatwgDecoder) {
    const std::string r = "\xEF\xBF\xBD";
    const struct {
        std::string sjis, utf8;
    } cases[] = {
        {"A,B\x81,C", "A,B" + r + ",C"},  // a lone lead byte keeps the comma after it
        {"\"x\x81\"", "\"x" + r + "\""},
        {"\x81\n", r + "\n"},
        {"\x81", r},            // a lead byte at the end
        {"\x85\x40", r + "@"},  // an unassigned pair, ASCII second byte
        {"\x81\x7F", r + "\x7F"},
        {"\x85\x9F", r},         // an unassigned pair, both bytes replaced
        {"\x81\xFD@", r + "@"},  // not a second byte at all, still taken with the first
        {"\xFD\x40", r + "@"},   // 0xA0, 0xFD to 0xFF start nothing
        {"\xA0\xFE\xFF", r + r + r},
        {"\x80", "\xC2\x80"},  // U+0080
        {"\x81\x40\x82\xA0\xB1\x5C",
         "\xE3\x80\x80\xE3\x81\x82\xEF\xBD\xB1\\"},        // 　あｱ and a backslash
        {"\x87\x40\xF0\x40", "\xE2\x91\xA0\xEE\x80\x80"},  // ① and the first private character
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8FromSjis(c.sjis), c.utf8) << c.sjis;
}

// Output converted as it is written: cut after any ASCII byte (a trail byte may be one), the
// parts convert to the bytes of the whole, bad pairs and lone lead bytes included.
TEST(Utf8FromSjis, PartsCutAfterAnAsciiByteAddUpToTheWhole) {
    const std::string text = ToSjis(std::string_view("05:東京,11R,ソ\\ダ,\"①\"\n")) +
                             "A\x81,\x85\x40\x81\n\x83\x41\x83\x5C\n\xFD@x";
    const std::string whole = Utf8FromSjis(text);
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
        if (static_cast<unsigned char>(text[cut]) >= 0x80) continue;
        std::string parts = "prefix";
        AppendUtf8FromSjis(std::string_view(text).substr(0, cut + 1), parts);
        AppendUtf8FromSjis(std::string_view(text).substr(cut + 1), parts);
        EXPECT_EQ(parts, "prefix" + whole) << cut;
    }
}

}  // namespace

namespace {

// Text that is not UTF-8 (a path's bytes): one "?" per stray byte, and nothing after it lost.
TEST(ToSjis, StrayBytesLoseNothingAfterThem) {
    const struct {
        std::string utf8, sjis;
    } cases[] = {
        {"x\xFF/KYA", "x?/KYA"},
        {"\xF0\x9F/ab",
         "?"
         "?/ab"},  // a cut four-byte sequence
        {"\xE3\x81"
         "A",
         "?"
         "?A"},  // a cut three-byte sequence
        {"\xC0\xAF"
         "b",
         "?"
         "?b"},  // overlong
        {"\xED\xA0\x80"
         "c",
         "?"
         "?"
         "?c"},  // a surrogate
        {"\xF0\x9F\x98\x80"
         "d",
         "?d"},  // a whole character Shift-JIS lacks
        {"é", "?"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToSjis(c.utf8), c.sjis) << c.sjis;
}

}  // namespace
