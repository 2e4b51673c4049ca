#include <cstdlib>
#include <string_view>

#include "data/TextChecks.h"
#include "table/MarksCsv.h"

// Any bytes as a marks CSV: the notes it takes, written out as --marks writes them, read back
// the same, with nothing refused and nothing a terminal would act on.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const MarksCsvContent first = ParseMarksCsvBytes(bytes);
    if (first.runners.size() + first.races.size() + first.refused.size() >
        static_cast<std::size_t>(first.rows) + 1)
        std::abort();
    std::string out = MarksCsvHeader();
    for (const RaceNote& note : first.races) out += MarksCsvLine(note);
    for (const RunnerNote& note : first.runners) out += MarksCsvLine(note);
    if (NeedsTerminalSafe(out)) std::abort();
    const MarksCsvContent again = ParseMarksCsvBytes(out);
    if (!again.refused.empty() || again.runners != first.runners || again.races != first.races)
        std::abort();
    return 0;
}
