#include <cstdlib>
#include <string_view>

#include "data/ResultsCsv.h"

// Any bytes as a results CSV, matched against one day: it is read or refused, a refused file
// writes nothing, and every result it keeps belongs to a runner of that day with a finish
// within its race.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const DayRunners day = [] {
        DayRunners d;
        for (int horse = 1; horse <= 16; ++horse)
            d.runners[{5, 11, horse}] = "ウマ" + std::to_string(horse);
        for (int horse = 1; horse <= 8; ++horse)
            d.runners[{6, 1, horse}] = "ホース" + std::to_string(horse);
        return d;
    }();
    const DayRunnersLookup lookup = [](const std::string& date) -> const DayRunners* {
        return date == "2026-12-19" ? &day : nullptr;
    };
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ResultsCsvResult r = ReadResultsCsv(bytes, size % 2 ? "2026-12-19" : "", lookup);
    if (r.report.ok != r.report.error.empty()) std::abort();
    if (r.report.matched + r.report.unmatched != r.report.rows) std::abort();
    if (!r.report.ok && !r.import.results.empty()) std::abort();
    for (const RunnerResult& result : r.import.results) {
        if (result.key.date != "2026-12-19" ||
            !day.runners.count({result.key.venue, result.key.race, result.key.horse}))
            std::abort();
        const int field = result.key.venue == 5 ? 16 : 8;
        if (result.status == FinishStatus::Placed ? result.finish < 1 || result.finish > field
                                                  : result.finish != 0)
            std::abort();
    }
    ResultsReportText(r.report);
    ResultsReportTextEnglish(r.report);
    return 0;
}
