/*
 * Flattens a race's odds into text rows for export, using the same number format as the panels.
 */
#include "analysis/OddsCsv.h"

#include "analysis/OddsPanels.h"
#include "data/Sjis.h"

std::vector<std::vector<std::string>> OddsCsvRows(const RaceOdds& odds) {
    static const std::string kind = ToSjis(u8"券種");
    static const std::string number = ToSjis(u8"組番");
    static const std::string value = ToSjis(u8"ｵｯｽﾞ");
    static const std::string win = ToSjis(u8"単勝");
    static const std::string place = ToSjis(u8"複勝");

    std::vector<std::vector<std::string>> rows{{kind, number, value}};
    // Zero unless the odds are loaded, which leaves just the header. With 18 horses the result has
    // 1 + 18 + 18 + 153 = 190 rows.
    const int n = odds.Horses();
    for (int k = 1; k <= n; ++k)
        rows.push_back({win, std::to_string(k), OddsText(odds.winOdds[k - 1])});
    for (int k = 1; k <= n; ++k)
        rows.push_back({place, std::to_string(k), OddsText(odds.placeOdds[k - 1])});
    const std::string heading = QuinellaHeading(odds.runnerCount);
    // Since a < b <= n <= 18, QuinellaIndex cannot return -1 here.
    for (int a = 1; a <= n; ++a)
        for (int b = a + 1; b <= n; ++b)
            rows.push_back({heading, std::to_string(a) + "-" + std::to_string(b),
                            OddsText(odds.quinellaOdds[QuinellaIndex(a, b)])});
    return rows;
}
