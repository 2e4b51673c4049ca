/*
 * Turns a chosen venue and race into the rows on show. The Read functions store the choices,
 * BuildRaceLabels collects the venue's race labels, and SelectRace filters runners into entries,
 * numbers brackets, builds the title, merges the extra records and updates the views. The venue
 * has to be stored before the labels are built, and both choices before SelectRace, which
 * otherwise returns false.
 */
#include <cstdio>
#include <string_view>

#include "data/FieldConvert.h"
#include "data/NuvraDoc.h"
#include "data/Sjis.h"
#include "race/RaceChoice.h"

namespace {

// The venue code that records of the selected venue carry: ten times the number in the
// first two characters of the venue text, as a 16-bit value like the records' field.
std::int16_t VenueComparisonValue(const std::string& venueText) {
    // The text "05:東京" gives 5, hence 50.
    const std::int32_t code = ParseInteger(std::string_view(venueText).substr(0, 2));
    return static_cast<std::int16_t>(code * 10);
}

// Brackets by runner count: up to 7 one each; 8..15 and 16..23 fill the last brackets with
// one row more; 24 or more get none.
void NumberBrackets(std::vector<RunnerEntry>& rows) {
    const int n = static_cast<int>(rows.size());
    // With 10 runners q is 1 and r is 2: brackets 1 to 6 take one row each, 7 and 8 two each. With
    // 18, q is 2: 1 to 6 take two, 7 and 8 three.
    const int q = n / 8, r = n % 8;
    if (q == 0) {
        for (int i = 0; i < n; ++i) rows[i].bracketNumber = static_cast<std::int16_t>(i + 1);
        return;
    }
    if (q >= 3) return;
    int row = 0;
    for (int bracket = 1; bracket <= 8; ++bracket) {
        const int count = bracket <= 8 - r ? q : q + 1;
        for (int k = 0; k < count; ++k)
            rows[row++].bracketNumber = static_cast<std::int16_t>(bracket);
    }
}

struct TitleWords {
    std::string year = ToSjis(std::string_view("年"));
    std::string meeting = ToSjis(std::string_view("回 "));
    std::string day = ToSjis(std::string_view("日"));
};

}  // namespace

void CNuvraDoc::ReadVenueChoice(const std::optional<std::string>& selected) {
    if (selected) selectedVenueText = *selected;
}

void CNuvraDoc::ReadRaceChoice(const std::optional<std::string>& selected) {
    if (selected) selectedRaceText = *selected;
}

void CNuvraDoc::BuildRaceLabels() {
    // Cleared before the test, so without a venue the list is empty and not that of the venue
    // before.
    raceLabels.clear();
    if (selectedVenueText.empty()) return;
    const std::int16_t venue = VenueComparisonValue(selectedVenueText);
    for (const RunnerRecord& r : runners) {
        if (r.venueCode != venue) continue;
        std::string label = RaceLabel(r.raceCode);
        if (!raceLabels.count(label)) raceLabels.emplace(label, label);
    }
}

bool CNuvraDoc::SelectRace() {
    if (selectedVenueText.empty() || selectedRaceText.empty()) return false;
    const std::int16_t venue = VenueComparisonValue(selectedVenueText);

    entries.clear();
    for (const RunnerRecord& r : runners)
        if (r.venueCode == venue && RaceLabelMatches(r.raceCode, selectedRaceText))
            entries.emplace_back(r);

    // Fewer than six rows bring a message, but the steps below still run: the rows stay in
    // entries, titleText keeps its earlier text and the result is true.
    if (entries.size() >= 6) {
        NumberBrackets(entries);
        if (fileEnabled[kKya]) {
            static const TitleWords words;
            char s[16];
            // Padding to six digits fixes the positions read below: 61211 becomes "061211", and
            // with "05:東京" and "11R" the title is "06年1回 東京2日- 11R".
            std::snprintf(s, sizeof s, "%06d", static_cast<int>(entries.front().raceCode));
            const std::string_view venueText(selectedVenueText);
            // The venue name: the two double-byte characters behind "05:".
            const std::string_view venueName =
                venueText.size() > 4 ? venueText.substr(venueText.size() - 4) : venueText;
            std::string title(s, 2);
            title += words.year;
            title += s[2];
            title += words.meeting;
            title += venueName;
            title += s[3];
            title += words.day;
            title += "- ";
            title += selectedRaceText;
            titleText = std::move(title);
        }
    } else {
        GetNotifier().Notify("ListError", NotifyIcon::Exclamation);
    }
    SetTitle(titleText);

    if (fileEnabled[kJo] && !infos.empty()) {
        for (const InfoRecord& rec : infos) {
            if (rec.venueCode != venue || !RaceLabelMatches(rec.raceCode, selectedRaceText))
                continue;
            for (RunnerEntry& e : entries) {
                // The loop goes on after a match: every row with this number is filled, and a
                // later record for the same horse overwrites an earlier one. Rows without a record
                // keep the values they had.
                if (e.horseNumber != rec.horseNumber) continue;
                e.winOddsJo = rec.winOddsJo;
                e.placeOddsJo = rec.placeOddsJo;
                e.cidTraining = rec.cidTraining;
                e.cidStable = rec.cidStable;
                e.cidRaw = rec.cidRaw;
                e.cid = rec.cid;
                e.lsIndex = rec.lsIndex;
                e.lsRating = rec.lsRating;
                e.em = rec.em;
            }
        }
    }
    if (fileEnabled[kTy] && !lateInfos.empty()) {
        for (const LateInfoRecord& rec : lateInfos) {
            if (rec.venueCode != venue || !RaceLabelMatches(rec.raceCode, selectedRaceText))
                continue;
            for (RunnerEntry& e : entries) {
                if (e.horseNumber != rec.horseNumber) continue;
                // Copied into the Ty fields, which the merge above leaves alone, so neither merge
                // overwrites the other.
                e.idmTy = rec.idm;
                e.jockeyIndexTy = rec.jockeyIndex;
                e.infoIndexTy = rec.infoIndex;
                e.oddsIndexTy = rec.oddsIndex;
                e.paddockIndexTy = rec.paddockIndex;
                e.totalIndexTy = rec.totalIndex;
                e.equipmentChangeTy = rec.equipmentChange;
            }
        }
    }

    // Set before UpdateAllViews, so that a view reading the sort items then meets the reset
    // values.
    sortItems = {32767, 32767, 32767};
    UpdateAllViews();
    return true;
}
