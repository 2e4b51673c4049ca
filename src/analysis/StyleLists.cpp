/*
 * Sorts runners into diagram rows by their running-style code and supplies the row names, caption
 * and data check for the window.
 */
#include "analysis/StyleLists.h"

#include "data/Sjis.h"
#include "document/NuvraDoc.h"

int StyleRowOf(int runningStyle) {
    switch (runningStyle) {
        case 10:
            return 0;
        case 20:
            return 1;
        case 50:
            // Code 50 is shown between 20 and 30, so rows don't follow numeric order.
            return 2;
        case 30:
            return 3;
        case 40:
            return 4;
        case 60:
            return 5;
        default:
            return -1;
    }
}

const std::string& StyleName(int row) {
    static const std::string names[kStyleRows + 1] = {
        ToSjis(u8"逃げ"),     ToSjis(u8"先行"), ToSjis(u8"好位差し"), ToSjis(u8"差し"),
        ToSjis(u8"追い込み"), ToSjis(u8"自在"), std::string()};
    // The extra last entry gives rows out of range a string to refer to.
    return names[row >= 0 && row < kStyleRows ? row : kStyleRows];
}

StyleLists BuildStyleLists(const std::vector<RunnerEntry>& entries) {
    StyleLists lists;
    for (const RunnerEntry& e : entries) {
        const int row = StyleRowOf(e.runningStyle);
        // The row test must come first, as -1 cannot index lists. Runners skipped here are simply
        // not drawn.
        if (row < 0 || lists[row].size() >= kStyleSlots) continue;
        lists[row].push_back({e.horseNumber / 10, e.bracketNumber});
    }
    return lists;
}

bool HasDevelopmentData(const CNuvraDoc& doc) {
    return doc.Day().fileEnabled[kKya] && !doc.Rows().empty();
}

std::string DevelopmentCaption(const CNuvraDoc& doc) {
    static const std::string prefix = ToSjis(u8"展開  ");
    return prefix + doc.TitleText() + " -";
}
