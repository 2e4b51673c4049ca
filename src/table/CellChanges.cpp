/*
 * Compares two readings of the same race's displayed cell texts and remembers what differed.
 * TakeRaceCells turns the document's rows into texts keyed by runner slot; CellChanges::Add
 * compares two such readings and collects the earlier texts and the new runners. The marks build
 * up over successive calls for one race and are dropped when another race comes. PreviousValueText
 * words a cell's mark for display.
 */
#include "table/CellChanges.h"

#include <algorithm>
#include <numeric>

#include "data/Sjis.h"
#include "document/NuvraDoc.h"
#include "items/TidyCells.h"
#include "table/CellFormat.h"

// A slot is the horse number plus a count of earlier rows with that number, so repeated numbers
// stay distinct: rows numbered 5, 3, 5 in race order give (5,0), (3,0), (5,1).
std::vector<RunnerSlot> RowSlots(const CNuvraDoc& doc) {
    const std::vector<RunnerEntry>& rows = doc.Rows();
    std::vector<RunnerSlot> slots(rows.size());
    // The rows of one number in file order give its occurrences.
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (rows[a].horseNumber != rows[b].horseNumber)
            return rows[a].horseNumber < rows[b].horseNumber;
        return rows[a].rowInRace < rows[b].rowInRace;
    });
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t row = order[k];
        const bool repeat = k > 0 && rows[order[k - 1]].horseNumber == rows[row].horseNumber;
        slots[row].horseNumber = rows[row].horseNumber;
        // Sorted order guarantees that the preceding row's slot is already filled in.
        slots[row].occurrence =
            repeat ? static_cast<std::int16_t>(slots[order[k - 1]].occurrence + 1) : 0;
    }
    return slots;
}

RaceCells TakeRaceCells(const CNuvraDoc& doc, const std::vector<int>& items) {
    RaceCells cells;
    cells.venueText = doc.SelectedVenueText();
    cells.raceText = doc.SelectedRaceText();
    cells.items = items;
    const std::vector<RunnerSlot> slots = RowSlots(doc);
    for (std::size_t row = 0; row < slots.size(); ++row) {
        // Texts stand in the order of items; Add relies on this to pair them by index.
        std::vector<std::string>& texts = cells.texts[slots[row]];
        texts.reserve(items.size());
        for (int item : items) texts.push_back(FormatItem(doc, static_cast<int>(row), item).text);
    }
    return cells;
}

bool CellChanges::IsOf(const std::string& venueText, const std::string& raceText) const {
    return !Empty() && venueText_ == venueText && raceText_ == raceText;
}

void CellChanges::Clear() {
    before_.clear();
    newRunners_.clear();
    venueText_.clear();
    raceText_.clear();
}

int CellChanges::Add(const RaceCells& before, const RaceCells& after) {
    // Marks of another race go even when the next check returns 0.
    if (!Empty() && !IsOf(after.venueText, after.raceText)) Clear();
    if (before.venueText != after.venueText || before.raceText != after.raceText) return 0;
    venueText_ = after.venueText;
    raceText_ = after.raceText;
    int places = 0;
    for (const auto& [slot, texts] : after.texts) {
        const auto old = before.texts.find(slot);
        if (old == before.texts.end()) {
            newRunners_.insert(slot);
            ++places;
            continue;
        }
        for (std::size_t k = 0; k < after.items.size() && k < texts.size(); ++k) {
            const int item = after.items[k];
            // The columns are those of both readings; one taken in only one is not compared.
            const auto at = std::find(before.items.begin(), before.items.end(), item);
            if (at == before.items.end()) continue;
            const auto i = static_cast<std::size_t>(at - before.items.begin());
            if (i >= old->second.size() || old->second[i] == texts[k]) continue;
            // A later change overwrites the earlier one: after A to B, then B to C, the cell keeps
            // B. A cell unchanged in this call keeps its older mark.
            before_[{slot, item}] = old->second[i];
            ++places;
        }
    }
    // A runner that has gone counts as one place, but nothing is stored for it.
    for (const auto& entry : before.texts)
        if (!after.texts.contains(entry.first)) ++places;
    return places;
}

bool CellChanges::Changed(RunnerSlot slot, int item) const {
    return CameNew(slot) || before_.contains({slot, item});
}

const std::string* CellChanges::Before(RunnerSlot slot, int item) const {
    const auto found = before_.find({slot, item});
    return found == before_.end() ? nullptr : &found->second;
}

// A stored text takes precedence over the new-runner wording, so a runner that came new and
// changed later shows its former value. An unmarked cell gives an empty string.
std::string PreviousValueText(const CellChanges& changes, RunnerSlot slot, int item) {
    if (const std::string* text = changes.Before(slot, item)) {
        const std::string utf8 = Utf8FromSjis(*text);
        const std::string_view shown = TrimBlanks(utf8);
        return shown.empty() ? "前回: (空欄)" : "前回: " + std::string(shown);
    }
    return changes.CameNew(slot) ? "前回: (この馬はいませんでした)" : "";
}
