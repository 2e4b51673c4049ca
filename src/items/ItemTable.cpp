/*
 * Answers questions about a table column by its number: its texts, what kind of value it holds,
 * its source file and its alignment. Numbers 0..55 are served from kItemTable, whose UTF-8 texts
 * TheTexts converts to Shift-JIS in one go. Any other number goes to ColumnText, which builds a
 * figure or rank column's text on the first request and keeps it. The lookups from text back to
 * number cover the items only and compare exact Shift-JIS bytes, blanks included.
 */
#include "items/ItemTable.h"

#include <array>
#include <unordered_map>

#include "data/Sjis.h"
#include "items/Columns.h"

namespace {

struct ItemTexts {
    std::array<std::string, kItemCount> headings;
    std::array<std::string, kItemCount> longNames;
    std::array<std::string, kItemCount> helps;
    std::unordered_map<std::string, int> itemByHeading;
    std::unordered_map<std::string, int> itemByLongName;

    ItemTexts() {
        for (int n = 0; n < kItemCount; ++n) {
            headings[n] = ToSjis(std::string_view(kItemTable[n].heading));
            longNames[n] = ToSjis(std::string_view(kItemTable[n].longName));
            helps[n] = ToSjis(std::string_view(kItemTable[n].help));
            // The converted text is the key, so it must be filled in first. emplace keeps the
            // earlier entry, so a repeated heading would find only its lowest item.
            itemByHeading.emplace(headings[n], n);
            itemByLongName.emplace(longNames[n], n);
        }
    }
};

const ItemTexts& TheTexts() {
    static const ItemTexts texts;
    return texts;
}

// Gives the functions that return a reference something lasting to return for an unknown column.
const std::string kEmpty;

// "IDMky" from "IDMky", "騎手名" from "騎\u3000手\u3000名\u3000": a heading without the blanks that
// set its width.
std::string Unpadded(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        if (utf8[i] == ' ') {
            ++i;
        } else if (utf8.substr(i, 3) == "\u3000") {
            // U+3000 is three bytes in UTF-8. Near the end substr gives fewer bytes, which simply
            // do not match.
            i += 3;
        } else {
            out += utf8[i];
            ++i;
        }
    }
    return out;
}

// The texts of the columns beyond the items, made at their first use and kept: callers hold
// references to them.
enum class TextKind { Heading, LongName, Help };

std::string MakeColumnText(int column, TextKind kind) {
    if (IsFigureColumn(column)) {
        const std::string& name = FigureName(column);
        if (kind == TextKind::Help) return ToSjis(std::string_view("自分で読みこんだ指数。"));
        std::string text = ToSjis(std::string_view(name));
        // The heading sets the column's width: room for a figure like "-123.4".
        if (kind == TextKind::Heading && text.size() < 6) {
            const std::size_t pad = 6 - text.size();
            // An odd blank goes to the right: a three-byte name gets one before and two after.
            text = std::string(pad / 2, ' ') + text + std::string(pad - pad / 2, ' ');
        }
        return text;
    }
    // What is not a figure is taken as a rank column. The number it ranks indexes kItemTable
    // unchecked, so it must be a figure or an item.
    const int ranked = RankedColumn(column);
    const std::string base = IsFigureColumn(ranked)      ? FigureName(ranked)
                             : kind == TextKind::Heading ? Unpadded(kItemTable[ranked].heading)
                                                         : std::string(kItemTable[ranked].longName);
    switch (kind) {
        case TextKind::Heading:
            return ToSjis(std::string_view(base + "順"));
        case TextKind::LongName:
            return ToSjis(std::string_view(base + "順位"));
        case TextKind::Help:
            return ToSjis(std::string_view(
                base + "のレース内の順位。\n大きい順に１から、同じ値は同じ順位。"));
    }
    return {};
}

const std::string& ColumnText(int column, TextKind kind) {
    if (!IsKnownColumn(column)) return kEmpty;
    static std::unordered_map<long long, std::string> texts;
    // Kinds are 0..2, so a step of 4 keeps the keys apart: column 60's help is 242.
    const long long key = static_cast<long long>(column) * 4 + static_cast<int>(kind);
    auto found = texts.find(key);
    if (found != texts.end()) return found->second;
    // References into an unordered_map survive rehashing, and nothing is erased here, so those
    // already handed out stay valid.
    return texts.emplace(key, MakeColumnText(column, kind)).first->second;
}

bool IsItem(int n) {
    return n >= 0 && n < kItemCount;
}

int Find(const std::unordered_map<std::string, int>& map, std::string_view key) {
    auto it = map.find(std::string(key));
    return it == map.end() ? -1 : it->second;
}

}  // namespace

const std::string& ItemHeading(int item) {
    return IsItem(item) ? TheTexts().headings[item] : ColumnText(item, TextKind::Heading);
}

const std::string& ItemLongName(int item) {
    return IsItem(item) ? TheTexts().longNames[item] : ColumnText(item, TextKind::LongName);
}

const std::string& ItemHelpText(int item) {
    return IsItem(item) ? TheTexts().helps[item] : ColumnText(item, TextKind::Help);
}

std::string CutHeading(int item, std::size_t maxBytes) {
    const std::string& heading = ItemHeading(item);
    // Below two bytes "順" has no room and maxBytes - 2 would wrap round. Otherwise "IDMky順" (7
    // bytes) cut to 6 becomes "IDMk順".
    if (!IsRankColumn(item) || heading.size() <= maxBytes || maxBytes < 2) {
        return std::string(CutSjis(heading, maxBytes));
    }
    const std::string_view base(heading.data(), heading.size() - 2);  // "順" is two bytes
    return std::string(CutSjis(base, maxBytes - 2)) + heading.substr(heading.size() - 2);
}

int ItemFromHeading(std::string_view sjisHeading) {
    return Find(TheTexts().itemByHeading, sjisHeading);
}

int ItemFromLongName(std::string_view sjisLongName) {
    return Find(TheTexts().itemByLongName, sjisLongName);
}

ItemKind KindOfItem(int item) {
    const ItemEntry* entry = FindItem(item);
    if (!entry || entry->form == CellForm::Text) return ItemKind::Text;
    if (entry->form == CellForm::Code || entry->form == CellForm::CodeIfNotNegative)
        return ItemKind::Code;
    return ItemKind::Number;
}

const char* ItemSourceFile(int item) {
    // The table's order follows the files: the runner file's fields (those from 34 on only in
    // its second variant, as the line reader takes them), then JO's, then TY's.
    if (!IsItem(item)) return "";
    // These bounds are row numbers of kItemTable: 39 gives KYB, 40 JO, 49 TY. Inserting or moving
    // a row means adjusting them.
    if (item <= 33) return "KYA";
    if (item <= 39) return "KYB";
    return item <= 48 ? "JO" : "TY";
}

std::string UnpaddedHeading(int item) {
    // Reads the table's UTF-8, not the Shift-JIS copy, because Unpadded looks for the UTF-8 bytes
    // of the wide blank.
    return IsItem(item) ? Unpadded(kItemTable[item].heading) : std::string();
}

ItemAlign CellAlignment(std::size_t position, int item) {
    const ItemEntry* entry = FindItem(item);
    const ItemAlign align = entry ? entry->align : ItemAlign::Right;
    if (align == ItemAlign::Centre) return align;
    // Positions count from 0. The horse name (1) is left-aligned at position 1 but right-aligned
    // elsewhere; figure and rank columns behave the same way.
    return position == 1 ? ItemAlign::Left : align;
}
