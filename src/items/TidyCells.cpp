#include "items/TidyCells.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "data/Nfkc.h"
#include "data/Records.h"
#include "data/Sjis.h"
#include "items/CodeTexts.h"
#include "items/ItemFormat.h"
#include "items/ItemTable.h"

namespace {

constexpr std::string_view kWideBlank = "\u3000";

bool IsCodeForm(CellForm form) {
    return form == CellForm::Code || form == CellForm::CodeIfNotNegative;
}

// Two decimals of hundredths not below 0: 15 -> "0.15", 5725 -> "57.25".
std::string HundredthsExactly(std::int32_t v) {
    const std::int32_t cents = v % 100;
    return std::to_string(v / 100) + (cents < 10 ? ".0" : ".") + std::to_string(cents);
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
    for (;;) {
        if (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
        else if (text.starts_with(kWideBlank))
            text.remove_prefix(kWideBlank.size());
        else
            break;
    }
    for (;;) {
        if (!text.empty() && text.back() == ' ')
            text.remove_suffix(1);
        else if (text.ends_with(kWideBlank))
            text.remove_suffix(kWideBlank.size());
        else
            break;
    }
    return text;
}

std::string TidyItemText(const RunnerEntry& e, int item) {
    std::string out;
    AppendTidyItemText(e, item, out);
    return out;
}

namespace {

// NfkcText(TrimBlanks(Utf8FromSjis(sjis))) appended to out. The ASCII blanks of the padding
// are cut first, as no byte of a double-byte character is one; ASCII is the same in all three.
void AppendTrimmedUtf8(std::string_view sjis, std::string& out) {
    while (!sjis.empty() && sjis.front() == ' ') sjis.remove_prefix(1);
    while (!sjis.empty() && sjis.back() == ' ') sjis.remove_suffix(1);
    bool ascii = true;
    for (char c : sjis) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        out += sjis;
        return;
    }
    const std::size_t start = out.size();
    AppendUtf8FromSjis(sjis, out);
    const std::string_view added(out.data() + start, out.size() - start);
    const std::string text = NfkcText(TrimBlanks(added));
    out.resize(start);
    out += text;
}

// A code's tidy text, made once per item and code: a table asks for the same few again and
// again. The file's codes (x10) up to 990 are found at once, any other through a map.
const std::string& CodeText(int item, const ItemEntry& entry, std::int32_t code) {
    constexpr std::int32_t kDirect = 100;
    using Row = std::array<std::optional<std::string>, kDirect>;
    thread_local std::array<std::unique_ptr<Row>, kItemCount> direct;  // code items' rows
    thread_local std::unordered_map<std::uint64_t, std::string> others;
    auto make = [&] {
        std::string text;
        AppendTrimmedUtf8(ListedCodeText(entry.codes, code), text);
        return text;
    };
    if (code >= 0 && code % 10 == 0 && code / 10 < kDirect && item >= 0 && item < kItemCount) {
        std::unique_ptr<Row>& row = direct[static_cast<std::size_t>(item)];
        if (!row) row = std::make_unique<Row>();
        std::optional<std::string>& text = (*row)[static_cast<std::size_t>(code / 10)];
        if (!text) text = make();
        return *text;
    }
    const std::uint64_t key =
        static_cast<std::uint64_t>(item) << 32 | static_cast<std::uint32_t>(code);
    auto found = others.find(key);
    if (found != others.end()) return found->second;
    // The fields are a digit or two wide: a bound that only a foreign caller could reach.
    thread_local std::string uncached;
    if (others.size() >= 4096) return uncached = make();
    return others.emplace(key, make()).first->second;
}

// The texts FormatTenths and FormatTruncTenths give, written into out without a string.
void AppendTenths(std::int32_t v, std::string& out) {
    char buf[16];
    char* const end = buf + sizeof buf;
    char* p = end;
    std::uint32_t u = v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
    *--p = static_cast<char>('0' + u % 10);
    *--p = '.';
    u /= 10;
    do {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    if (v < 0) *--p = '-';
    out.append(p, static_cast<std::size_t>(end - p));
}

void AppendTruncTenths(std::int32_t v, std::string& out) {
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v / 10);
    out.append(buf, static_cast<std::size_t>(r.ptr - buf));
}

}  // namespace

void AppendTidyItemText(const RunnerEntry& e, int item, std::string& out) {
    const ItemEntry* entry = FindItem(item);
    if (!entry) return;
    if (entry->form == CellForm::Text) return AppendTrimmedUtf8(entry->text(e), out);
    const std::int32_t v = entry->number(e);
    if (!ItemShowsValue(*entry, v)) return;
    if (IsCodeForm(entry->form)) {
        out += CodeText(item, *entry, v);
        return;
    }
    // The table shows one decimal of the hundredths: the exact value, as the database has it.
    if (entry->form == CellForm::HundredthsIfNotNegative && v % 10 != 0) {
        out += HundredthsExactly(v);
        return;
    }
    // The table's own text of a shown number is already a plain decimal.
    switch (entry->form) {
        case CellForm::Tenths:
        case CellForm::TenthsIfNotNegative:
            return AppendTenths(v, out);
        case CellForm::Trunc:
        case CellForm::TruncIfNotNegative:
        case CellForm::TruncIfPositive:
        case CellForm::Rotation:  // shown: 0..9999
            return AppendTruncTenths(v, out);
        default:
            return AppendTrimmedUtf8(FormatItem(e, item).text, out);
    }
}

std::string TidyItemCode(const RunnerEntry& e, int item) {
    const ItemEntry* entry = FindItem(item);
    if (!entry || !IsCodeForm(entry->form) || !ItemShowsValue(*entry, entry->number(e))) return {};
    return FormatTruncTenths(entry->number(e));
}

std::optional<double> TidyItemNumber(const RunnerEntry& e, int item) {
    const ItemEntry* entry = FindItem(item);
    if (!entry || entry->form == CellForm::Text) return std::nullopt;
    const std::int32_t v = entry->number(e);
    if (!ItemShowsValue(*entry, v)) return std::nullopt;
    switch (entry->form) {
        case CellForm::Tenths:
        case CellForm::TenthsIfNotNegative:
            return v / 10.0;
        case CellForm::HundredthsIfNotNegative:
            return v / 100.0;
        default:
            return static_cast<double>(v / 10);  // the truncating forms and the codes
    }
}

bool IsNumberItem(int item) {
    const ItemEntry* entry = FindItem(item);
    return entry && entry->form != CellForm::Text && !IsCodeForm(entry->form);
}

bool IsCodeItem(int item) {
    const ItemEntry* entry = FindItem(item);
    return entry && IsCodeForm(entry->form);
}
