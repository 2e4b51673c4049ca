/*
 * Turns a loaded set of odds into rows that are ready to draw, with label, text and colour already
 * worked out. Win and place rows share one builder; quinella rows depend on the form and the axis
 * horse. The horse count comes from Horses(), so odds that are not loaded give no rows. The axis
 * steppers at the end use the same count.
 */
#include "analysis/OddsPanels.h"

#include <charconv>

#include "data/Records.h"

namespace {

OddsRow MakeRow(const std::vector<RunnerEntry>& entries, int slot, int horse, std::int16_t v) {
    OddsRow row;
    row.slot = slot;
    row.horse = horse;
    row.label = LabelOf(entries, horse);
    row.odds = v;
    row.oddsText = OddsText(v);
    // The colour is chosen from the text's length, so oddsText must be set first.
    row.oddsColour = OddsTextColour(row.oddsText);
    return row;
}

OddsRow AxisBand(const std::vector<RunnerEntry>& entries, int slot, int axis) {
    OddsRow row;
    row.slot = slot;
    row.horse = axis;
    row.label = LabelOf(entries, axis);
    row.axisBand = true;
    return row;
}

std::vector<OddsRow> SingleRows(const RaceOdds& odds, const std::vector<RunnerEntry>& entries,
                                const std::array<std::int16_t, RaceOdds::kHorses>& table) {
    std::vector<OddsRow> rows;
    for (int i = 0; i < odds.Horses(); ++i) rows.push_back(MakeRow(entries, i, i + 1, table[i]));
    return rows;
}

// Needs 1 <= a < b <= 18; for any other pair QuinellaIndex gives -1, which must not index the
// table.
std::int16_t PairOdds(const RaceOdds& odds, int a, int b) {
    return odds.quinellaOdds[QuinellaIndex(a, b)];
}

}  // namespace

std::string OddsText(std::int16_t v) {
    // The product in single precision, as the odds have always been shown.
    const float value = static_cast<float>(v) * 0.1f;
    // Ample room: the longest result, "-3276.8", has 7 characters. to_chars adds no terminator, so
    // the string is built from r.ptr.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value),
                           std::chars_format::fixed, 1);
    return std::string(buf, r.ptr);
}

Rgb OddsTextColour(std::string_view text) {
    // The length counts the decimal point: "9.9" is 3, "99.9" is 4, "999.9" is 5.
    switch (text.size()) {
        case 3:
            return {0, 255, 0};
        case 4:
            return {255, 255, 0};
        case 5:
            return {0, 255, 255};
        default:
            // 1000 and more (and the blank marker's -3276.8): black would vanish on the panel.
            return kLongOddsColour;
    }
}

std::vector<OddsRow> WinRows(const RaceOdds& odds, const std::vector<RunnerEntry>& entries) {
    return SingleRows(odds, entries, odds.winOdds);
}

std::vector<OddsRow> PlaceRows(const RaceOdds& odds, const std::vector<RunnerEntry>& entries) {
    return SingleRows(odds, entries, odds.placeOdds);
}

std::vector<std::int16_t> AxisPartnerOdds(const RaceOdds& odds, int axis) {
    const int n = odds.Horses();
    std::vector<std::int16_t> list;
    if (axis < 1 || axis > n) return list;
    // The lower number goes first in a pair, hence two loops. Axis 3 of 5 horses gives 1-3, 2-3,
    // 3-4, 3-5.
    for (int p = 1; p < axis; ++p) list.push_back(PairOdds(odds, p, axis));
    for (int p = axis + 1; p <= n; ++p) list.push_back(PairOdds(odds, axis, p));
    return list;
}

std::vector<OddsRow> QuinellaRows(const RaceOdds& odds, const std::vector<RunnerEntry>& entries,
                                  int form, int axis) {
    const int n = odds.Horses();
    std::vector<OddsRow> rows;
    if (axis < 1 || axis > n) return rows;
    if (form == kQuinellaStandard) {
        rows.push_back(AxisBand(entries, 0, axis));
        for (int k = 1; k <= n - axis; ++k)
            rows.push_back(MakeRow(entries, k, axis + k, PairOdds(odds, axis, axis + k)));
    } else if (form == kQuinellaAll) {
        const std::vector<std::int16_t> list = AxisPartnerOdds(odds, axis);
        // A single horse has no partners, so this form shows nothing rather than a lone band.
        if (list.empty()) return rows;
        for (int i = 0; i < n; ++i) {
            const int p = i + 1;
            // The list has no entry for the axis, so partners above it sit one place earlier: with
            // axis 3, horse 4 is at index 2.
            if (p == axis)
                rows.push_back(AxisBand(entries, i, axis));
            else
                rows.push_back(MakeRow(entries, i, p, list[p < axis ? p - 1 : p - 2]));
        }
    }
    return rows;
}

int NextAxis(const RaceOdds& odds, int axis) {
    // The last horse is left out, as it has no higher-numbered partner for the standard form. With
    // 5 horses, 4 steps to 1.
    const int last = odds.Horses() - 1;
    return axis + 1 > last ? 1 : axis + 1;
}

int PreviousAxis(const RaceOdds& odds, int axis) {
    const int last = odds.Horses() - 1;
    // Without this check, wrapping with one horse or none would return 0 or -1.
    if (last < 1) return 1;
    return axis - 1 < 1 ? last : axis - 1;
}
