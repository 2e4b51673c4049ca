/*
 * Produces the text and colour of a runner's cell for an item. FormatItem checks the item number
 * and calls the formatter made for it at compile time, which takes the field, the form and the
 * dash count from the item table. A form decides which values count as missing and how the rest
 * are written, using the number helpers here or a code table. Figures are plain numbers and go
 * through FormatFigure.
 */
#include "items/ItemFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <utility>
#include <vector>

#include "data/Records.h"
#include "data/Sjis.h"
#include "items/CodeTexts.h"
#include "items/ItemTable.h"

namespace {

const std::string& Rotation1st() {
    static const std::string text = ToSjis(std::string_view("初"));
    return text;
}

std::string OneDecimal(double value) {
    // to_chars formats as printf does in the "C" locale, whatever locale the program runs in.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 1);
    return std::string(buf, r.ptr);
}

CellText Text(std::string s) {
    return {std::move(s), kWhite};
}

CellText Dashes(std::size_t n) {
    return {std::string(n, '-'), kWhite};
}

// An empty stored text shows as the item's own number of dashes, as a missing number does.
CellText Stored(std::string_view s, std::size_t dashes) {
    return s.empty() ? Dashes(dashes) : Text(std::string(s));
}

}  // namespace

std::string FormatTenths(int v) {
    // Integer digits: the same text as v / 10.0 to one decimal, since that quotient lies
    // within far less than half a tenth of the decimal it stands for.
    char buf[16];
    // The digits come out lowest first, so the buffer is filled from its end. The longest result,
    // "-214748364.8", takes 12 of the 16 bytes.
    char* end = buf + sizeof buf;
    char* p = end;
    // Negating as unsigned is defined for the smallest int too, whose positive value does not fit
    // an int.
    auto u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
    *--p = static_cast<char>('0' + u % 10);
    *--p = '.';
    u /= 10;
    // Running at least once writes the zero before the point: 5 gives "0.5" and -5 gives "-0.5".
    do {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    if (v < 0) *--p = '-';
    return std::string(p, end);
}

std::string FormatHundredths(int v) {
    // The value is in hundredths but shows one decimal, so 1234 becomes 12.34 and then "12.3".
    return OneDecimal(v / 100.0);
}

std::string FormatTruncTenths(long long v) {
    char buf[24];
    // Integer division cuts toward zero: 57 gives "5", -57 gives "-5", and -5 gives "0" without a
    // sign.
    auto r = std::to_chars(buf, buf + sizeof buf, v / 10);
    return std::string(buf, r.ptr);
}

std::string CircledNumber(int n) {
    if (n < 1 || n > 18) return {};
    // The circled numbers lie in a row in Windows Shift-JIS, from 87 40 for 1 to 87 51 for 18.
    return {static_cast<char>(0x87), static_cast<char>(0x40 + n - 1)};
}

namespace {

// The form is a template argument, so each instance keeps one branch. Forms that test only
// kMissing let negative values through: -5 shows as "-0.5" under Tenths but as dashes under
// TenthsIfNotNegative.
template <CellForm form>
CellText NumberCell(std::int32_t v, std::size_t dashes, CodeTableText codes) {
    if constexpr (form == CellForm::Tenths)
        return v == kMissing ? Dashes(dashes) : Text(FormatTenths(v));
    else if constexpr (form == CellForm::TenthsIfNotNegative)
        return v < 0 ? Dashes(dashes) : Text(FormatTenths(v));
    else if constexpr (form == CellForm::Trunc)
        return v == kMissing ? Dashes(dashes) : Text(FormatTruncTenths(v));
    else if constexpr (form == CellForm::TruncIfNotNegative)
        return v < 0 ? Dashes(dashes) : Text(FormatTruncTenths(v));
    else if constexpr (form == CellForm::TruncIfPositive)
        return v <= 0 ? Dashes(dashes) : Text(FormatTruncTenths(v));
    else if constexpr (form == CellForm::HundredthsIfNotNegative)
        return v < 0 ? Dashes(dashes) : Text(FormatHundredths(v));
    else if constexpr (form == CellForm::Code)
        return v == kMissing ? Dashes(dashes) : codes(v);
    else if constexpr (form == CellForm::CodeIfNotNegative)
        return v < 0 ? Dashes(dashes) : codes(v);
    else if constexpr (form == CellForm::Rotation) {
        // A blank rotation means the horse's first run.
        if (v == kMissing) return Text(Rotation1st());
        // The stored value is ten times the one shown, so 9999 gives "999" and 10000 already gives
        // dashes.
        return v >= 0 && v <= 9999 ? Text(FormatTruncTenths(v)) : Dashes(dashes);
    } else {
        // The condition depends on the template argument, so it is checked only if this branch is
        // instantiated.
        static_assert(form != CellForm::Text, "a text item has no number");
    }
}

// The cell of item n, its field, form and code table fixed at compile time.
template <int n>
CellText FormatOne(const RunnerEntry& e) {
    constexpr const ItemEntry& entry = kItemTable[n];
    if constexpr (entry.form == CellForm::Text)
        return Stored(entry.text(e), entry.dashes);
    else
        return NumberCell<entry.form>(entry.number(e), entry.dashes, entry.codes);
}

using Formatter = CellText (*)(const RunnerEntry&);

template <int... n>
constexpr std::array<Formatter, kItemCount> MakeFormatters(std::integer_sequence<int, n...>) {
    // The expansion follows the sequence 0, 1, 2 and so on, so the formatter at index n belongs to
    // item n.
    return {&FormatOne<n>...};
}

constexpr std::array<Formatter, kItemCount> kFormatters =
    MakeFormatters(std::make_integer_sequence<int, kItemCount>());

}  // namespace

CellText FormatItem(const RunnerEntry& e, int item) {
    // This check guards the array index below; figure and rank columns are no items and get an
    // empty white cell.
    if (!FindItem(item)) return {};
    return kFormatters[item](e);
}

std::string FormatFigure(double value, int decimals) {
    char buf[64];
    // Unlike the truncating forms this rounds: 2.678 with 2 decimals gives "2.68". A value too
    // long for the buffer, such as 1e70, fails and gives "".
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed,
                           std::clamp(decimals, 0, 6));
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}
