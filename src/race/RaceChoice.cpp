/*
 * Orders the venue and race lists, compares race codes with their labels and decides how the
 * selection may move. Both lists go through SortedTexts and so through ListTextLess. RaceLabelKey
 * and RaceLabelMatches apply one rule, the last two characters of the decimal code followed by
 * "R", so a change to one has to be made in the others too. The functions keep no state between
 * calls.
 */
#include "race/RaceChoice.h"

#include <algorithm>

#include "data/Sjis.h"

namespace {

unsigned char Fold(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

std::vector<std::string> SortedTexts(std::vector<std::string> texts) {
    std::stable_sort(texts.begin(), texts.end(),
                     [](const std::string& a, const std::string& b) { return ListTextLess(a, b); });
    return texts;
}

}  // namespace

bool ListTextLess(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size()) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (IsSjisLeadByte(ca) || IsSjisLeadByte(cb)) {
            // A trail byte may look like an ASCII letter; it is never folded.
            if (ca != cb) return ca < cb;
            if (i + 1 < a.size() && i + 1 < b.size() && a[i + 1] != b[i + 1])
                return static_cast<unsigned char>(a[i + 1]) < static_cast<unsigned char>(b[i + 1]);
            i += 2;
            continue;
        }
        if (Fold(ca) != Fold(cb)) return Fold(ca) < Fold(cb);
        ++i;
    }
    // A lead byte as the last byte of a text moves i one past its end; min stops the unsigned
    // subtraction from wrapping round. Otherwise a text that is the beginning of the other comes
    // first.
    return a.size() - std::min(i, a.size()) < b.size() - std::min(i, b.size());
}

std::vector<std::string> VenueListOrder(const std::unordered_map<int, std::string>& venueNames) {
    std::vector<std::string> texts;
    texts.reserve(venueNames.size());
    for (const auto& [code, text] : venueNames) texts.push_back(text);
    return SortedTexts(std::move(texts));
}

std::vector<std::string> RaceListOrder(
    const std::unordered_map<std::string, std::string>& raceLabels) {
    std::vector<std::string> texts;
    texts.reserve(raceLabels.size());
    for (const auto& [key, label] : raceLabels) texts.push_back(label);
    return SortedTexts(std::move(texts));
}

int RaceLabelKey(std::int32_t raceCode) {
    const std::int64_t v = raceCode;
    // Widened to 64 bits because the lowest 32-bit value has no positive counterpart.
    const std::int64_t a = v < 0 ? -v : v;
    // 1203 gives 3 and -12 gives 12, as the sign falls outside the last two characters; 5 gives
    // 105 and -5 gives 205.
    if (a >= 10) return static_cast<int>(a % 100);
    return static_cast<int>(v < 0 ? 200 + a : 100 + a);
}

int RaceLabelKey(std::string_view label) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (label.size() < 2 || label.back() != 'R') return -1;
    if (label.size() == 2) return digit(label[0]) ? 100 + (label[0] - '0') : -1;
    if (label.size() != 3 || !digit(label[1])) return -1;
    // "-0R" is refused, since code 0 is labelled "0R"; "-5R" gives 205.
    if (label[0] == '-') return label[1] == '0' ? -1 : 200 + (label[1] - '0');
    return digit(label[0]) ? (label[0] - '0') * 10 + (label[1] - '0') : -1;
}

bool RaceLabelMatches(std::int32_t raceCode, std::string_view label) {
    // The last two characters of the decimal text: two digits from 10 up and from -10 down,
    // one digit for 0..9, a minus and one digit for -9..-1.
    char text[3];
    std::size_t n;
    const std::int64_t v = raceCode;
    const std::int64_t a = v < 0 ? -v : v;
    if (a >= 10) {
        // 1203 gives '0' and then '3', so the label is "03R" and not "3R".
        text[0] = static_cast<char>('0' + a / 10 % 10);
        text[1] = static_cast<char>('0' + a % 10);
        n = 2;
    } else if (v < 0) {
        text[0] = '-';
        text[1] = static_cast<char>('0' + a);
        n = 2;
    } else {
        text[0] = static_cast<char>('0' + a);
        n = 1;
    }
    text[n++] = 'R';
    if (label.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (label[i] != text[i]) return false;
    return true;
}

bool NextRaceEnabled(bool dataLoaded, int count, int selectedPos) {
    // With nothing selected (-1) an empty list disables the button, since 0 equals -1 + 1.
    return dataLoaded && count != selectedPos + 1;
}

bool PreviousRaceEnabled(bool dataLoaded, int selectedPos) {
    return dataLoaded && selectedPos != 0;
}

int NextRacePosition(int count, int selectedPos) {
    return selectedPos >= 0 && selectedPos + 1 < count ? selectedPos + 1 : selectedPos;
}

int PreviousRacePosition(int selectedPos) {
    return selectedPos > 0 ? selectedPos - 1 : selectedPos;
}
