/*
 * Builds a horse's label and finds its mark and watch kind by scanning the race's rows. Rows hold
 * the horse number tenfold, so horse 7 matches a row with 70, and the first match wins. LabelOf
 * feeds the bracket it finds into LabelForBracket.
 */
#include "analysis/HorseLabel.h"

#include "data/Records.h"
#include "document/NuvraDoc.h"
#include "table/CellFormat.h"

Rgb LabelTextColour(int bracket) {
    switch (bracket) {
        case 1:
        case 5:
        case 6:
        case 7:
            return kBlack;
        default:
            return kWhite;
    }
}

std::int16_t LabelBracket(const std::vector<RunnerEntry>& entries, int horse) {
    for (const RunnerEntry& e : entries)
        if (e.horseNumber == 10 * horse) return e.bracketNumber;
    return kMissing;
}

HorseLabel LabelForBracket(int horse, int bracket) {
    return {CircledNumber(horse), BracketColour(bracket).fill, LabelTextColour(bracket)};
}

HorseLabel LabelOf(const std::vector<RunnerEntry>& entries, int horse) {
    return LabelForBracket(horse, LabelBracket(entries, horse));
}

Mark HorseMark(const CNuvraDoc& doc, int horse) {
    const std::vector<RunnerEntry>& rows = doc.Rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].horseNumber == 10 * horse) return doc.MarkOf(static_cast<int>(i));
    return Mark::None;
}

const WatchKind* HorseWatchKind(const CNuvraDoc& doc, int horse) {
    // Spares the scan when no horse is watched.
    if (doc.WatchList().empty()) return nullptr;
    const std::vector<RunnerEntry>& rows = doc.Rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].horseNumber == 10 * horse) return doc.WatchKindOf(static_cast<int>(i));
    return nullptr;
}
