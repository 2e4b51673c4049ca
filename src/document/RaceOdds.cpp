/*
 * Copies the current race's odds out of the document's day records into the caller's RaceOdds.
 * LoadRaceOdds resets the target, looks up the record by venue and race code, then cuts the win,
 * place and quinella texts in that order, stopping at the first one of the wrong length. The
 * remaining functions give readers the bounds, pair positions and texts to show with those tables.
 */
#include "document/RaceOdds.h"

#include <algorithm>
#include <string_view>

#include "data/FieldConvert.h"
#include "data/Sjis.h"
#include "document/NuvraDoc.h"

namespace {

constexpr std::size_t kPiece = 5;

template <std::size_t N>
bool CutPieces(std::string_view text, std::array<std::int16_t, N>& out) {
    // The exact length, 18 * 5 = 90 or 153 * 5 = 765 bytes, makes each substr below a full piece
    // within the text.
    if (text.size() != N * kPiece) return false;
    for (std::size_t k = 0; k < N; ++k) out[k] = ParseScaled(text.substr(k * kPiece, kPiece), 10);
    return true;
}

}  // namespace

int RaceOdds::Horses() const {
    return loaded ? std::clamp(runnerCount, 0, kHorses) : 0;
}

OddsLoad LoadRaceOdds(const CNuvraDoc& doc, RaceOdds& odds) {
    odds = RaceOdds{};
    const std::int16_t venue = doc.GetCurrentVenueCode();
    const std::int32_t race = doc.GetCurrentRaceCode();
    if (doc.Day().baseOdds.empty()) return OddsLoad::NoOddsRecords;
    // These largest 16-bit and 32-bit values mean that there is no race; testing them first keeps
    // a record that holds the same values from matching.
    if (race == 2147483647 || venue == 32767) return OddsLoad::NoCurrentRace;
    const auto found =
        std::find_if(doc.Day().baseOdds.begin(), doc.Day().baseOdds.end(),
                     [&](const BaseOdds& r) { return r.venueCode == venue && r.raceCode == race; });
    if (found == doc.Day().baseOdds.end()) return OddsLoad::NoRecordForRace;
    odds.runnerCount = found->runnerCount / 10;

    OddsLoad result = OddsLoad::Loaded;
    if (!CutPieces(found->winOddsText.view(), odds.winOdds))
        result = OddsLoad::BadWinText;
    else if (!CutPieces(found->placeOddsText.view(), odds.placeOdds))
        result = OddsLoad::BadPlaceText;
    else if (!CutPieces(found->quinellaOddsText.view(), odds.quinellaOdds))
        result = OddsLoad::BadQuinellaText;
    if (result != OddsLoad::Loaded) {
        // Half-cut tables are never shown: keep only the count, for the heading.
        const int count = odds.runnerCount;
        odds = RaceOdds{};
        odds.runnerCount = count;
        return result;
    }
    odds.loaded = true;
    return result;
}

int QuinellaIndex(int a, int b) {
    if (a < 1 || b > RaceOdds::kHorses || a >= b) return -1;
    // The first term counts the pairs whose lower horse is below a. For 1-2 it gives 0 + 0 = 0,
    // for 2-3 1 * 34 / 2 + 0 = 17, and for 17-18 16 * 19 / 2 + 0 = 152, the last index.
    return (a - 1) * (36 - a) / 2 + (b - a - 1);
}

std::string QuinellaHeading(int runnerCount) {
    static const std::string horse = ToSjis(u8"馬連");
    static const std::string bracket = ToSjis(u8"枠連");
    return runnerCount > 8 ? horse : bracket;
}

const std::string& NoOddsMessage() {
    static const std::string text = ToSjis(
        u8"指定されたｵｯｽﾞﾃﾞｰﾀﾌｧｲﾙ中に\n有効なﾃﾞｰﾀが含まれていません。\nOZﾌｧｲﾙの設定を確認して下さい"
        u8"。");
    return text;
}
