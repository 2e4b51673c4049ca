#include "items/TidyCells.h"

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
    const ItemEntry* entry = FindItem(item);
    if (!entry) return {};
    if (entry->form == CellForm::Text) return NfkcText(TrimBlanks(Utf8FromSjis(entry->text(e))));
    const std::int32_t v = entry->number(e);
    if (!ItemShowsValue(*entry, v)) return {};
    if (IsCodeForm(entry->form))
        return NfkcText(TrimBlanks(Utf8FromSjis(ListedCodeText(entry->codes, v))));
    // The table shows one decimal of the hundredths: the exact value, as the database has it.
    if (entry->form == CellForm::HundredthsIfNotNegative && v % 10 != 0)
        return HundredthsExactly(v);
    // The table's own text of a shown number is already a plain decimal.
    const std::string text = Utf8FromSjis(FormatItem(e, item).text);
    return NfkcText(TrimBlanks(text));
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
