#include <cstdlib>
#include <string_view>

#include "data/Figures.h"

// Any bytes as a figures CSV, matched against one day: it is read or refused, and every value
// it keeps belongs to a runner of that day.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const DayRunners day = [] {
        DayRunners d;
        for (int horse = 1; horse <= 18; ++horse) {
            d.runners[{5, 11, horse}] = "ウマ" + std::to_string(horse);
            d.runners[{6, 1, horse}] = "ホース" + std::to_string(horse);
        }
        return d;
    }();
    const DayRunnersLookup lookup = [](const std::string& date) -> const DayRunners* {
        return date == "2026-12-19" ? &day : nullptr;
    };
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const FigureCsvResult r = ReadFigureCsv(bytes, size % 2 ? "2026-12-19" : "", lookup);
    if (r.report.ok != r.report.error.empty()) std::abort();
    if (r.report.matched + r.report.unmatched != r.report.rows) std::abort();
    for (const FigureImport::Column& column : r.import.figures) {
        if (column.decimals < 0 || column.decimals > 6) std::abort();
        for (const FigureValue& v : column.values)
            if (v.key.date != "2026-12-19" ||
                !day.runners.count({v.key.venue, v.key.race, v.key.horse}))
                std::abort();
    }
    FigureReportText(r.report);
    FigureReportTextEnglish(r.report);
    return 0;
}
