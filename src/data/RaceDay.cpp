/*
 * Answers two questions about a loaded race day: which extra texts belong to a runner, and what
 * label to show for a data file.
 */
#include "data/RaceDay.h"

const RunnerExtraTexts* RaceDay::ExtraTextsOf(const RunnerRecord& record) const {
    // An index that is negative or past the end means no extra texts.
    if (record.extraTextsIndex < 0 ||
        static_cast<std::size_t>(record.extraTextsIndex) >= runnerExtraTexts.size())
        return nullptr;
    return &runnerExtraTexts[record.extraTextsIndex];
}

std::string DataFileLabel(const RaceDay& day, int type, bool shortForm) {
    struct Label {
        FileType file;
        std::size_t keep;
    };
    // Types 1 to 6 as the race sheet numbers them.
    static constexpr Label kLabels[] = {{kKya, 13}, {kJo, 12}, {kTy, 12},
                                        {kOz, 12},  {kBa, 12}, {kZea, 13}};
    // Numbers 5 and 6 are BA and ZEA, the reverse of FileType.
    if (type < 1 || type > 6) return {};
    const Label& label = kLabels[type - 1];
    if (!day.fileEnabled[label.file]) return {};
    const std::string& path = day.dataPaths.ForType(label.file);
    // Keeps the last bytes: "/data/KYA990101.txt" has 19, so the cut at 19 - 13 = 6 leaves
    // "KYA990101.txt".
    if (!shortForm || path.size() <= label.keep) return path;
    // Paths are UTF-8: never start the cut inside a character.
    std::size_t from = path.size() - label.keep;
    while (from < path.size() && (static_cast<unsigned char>(path[from]) & 0xC0) == 0x80) ++from;
    return path.substr(from);
}
