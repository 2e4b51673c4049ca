/*
 * Compares the days an archive walk found with the files an earlier pass kept, and plans which
 * days to write or take out. A plan points into its scan, so the scan has to outlive it. The other
 * functions stand alone: one lets a walk reuse known archive listings, one sets a document to a
 * found day and loads it, one counts venues, races and runners from raw lines, and one computes a
 * weekday.
 */
#include "season/SeasonIndex.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "data/DataArchive.h"
#include "data/FileError.h"
#include "data/ReadingLimits.h"
#include "data/Sjis.h"
#include "document/NuvraDoc.h"
#include "season/SeasonDbReader.h"

namespace {

// Both the comparison in PlanIndex and the loading in LoadArchiveDay go by this list, so a type
// added here takes part in both.
constexpr FileType kDayTypes[] = {kKya, kJo, kTy, kOz, kBa};

// KYA and KYB share the kKya slot but differ in name, so a day that goes from one to the other
// finds no kept file of its kind and is written again.
std::string KindOf(const ArchiveDay& day, FileType type) {
    return type == kKya ? (day.kyb ? "KYB" : "KYA") : TypePrefix(type);
}

// The bytes of a plain file or an archive member, up to the reading frame's limit.
bool ReadWhole(const std::string& path, std::string& bytes, std::string& error) {
    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer; the file type is checked
    // after it.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    FileErrorCause cause = FileErrorCause::None;
    if (fd < 0) {
        // errno is read before any other call can change it.
        cause = CauseFromErrno(errno);
        if (const std::optional<ArchivePath> member = SplitArchivePath(path))
            fd = OpenArchiveMember(*member, kMaxDataFileBytes, cause);
    }
    if (fd < 0) {
        error = Utf8FromSjis(FileErrorMessage(cause, path));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size > static_cast<off_t>(kMaxDataFileBytes)) {
        ::close(fd);
        error = Utf8FromSjis(FileErrorMessage(
            S_ISREG(st.st_mode) ? FileErrorCause::TooLarge : CauseFromFileType(st.st_mode), path));
        return false;
    }
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        // Reads at explicit offsets, so the position the descriptor was left at does not matter.
        const ssize_t n =
            ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // A file that shrank after fstat ends the loop early; this drops the unread tail that the
    // first resize filled with zeros.
    bytes.resize(got);
    return true;
}

// Gives 0 to 99 ("07" is 7), so -1 can stand for text that does not begin with two digits.
int TwoDigits(std::string_view text) {
    if (text.size() < 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9')
        return -1;
    return (text[0] - '0') * 10 + (text[1] - '0');
}

}  // namespace

IndexPlan PlanIndex(const ArchiveScan& scan, const std::vector<IndexedFile>& indexed,
                    bool incremental) {
    IndexPlan plan;
    if (!incremental) {
        for (const ArchiveDay& day : scan.days) plan.write.push_back(&day);
        return plan;
    }
    std::map<std::string, std::map<std::string, DayFile>> kept;  // date -> kind -> file
    for (const IndexedFile& file : indexed) kept[file.date][file.kind] = file.file;
    for (const ArchiveDay& day : scan.days) {
        const auto it = kept.find(day.date);
        bool same = it != kept.end();
        std::size_t files = 0;
        for (FileType type : kDayTypes) {
            if (!same) break;
            if (!day.files[type]) continue;
            ++files;
            const auto file = it->second.find(KindOf(day, type));
            same = file != it->second.end() && file->second == *day.files[type];
        }
        // The loop sees just the files found now. If KYA, JO and TY were kept and KYA and JO are
        // found unchanged, 2 against 3 shows that one has gone, and the day is written again.
        same = same && files == it->second.size();
        if (same)
            ++plan.unchanged;
        else
            plan.write.push_back(&day);
    }
    // A day is taken out only when the walk covered where its runner file was: a folder that
    // could not be read, or another set of folders, takes nothing away.
    for (const auto& [date, files] : kept) {
        if (scan.Find(date)) continue;
        // A kept day with no runner file of either kind has no place to test, so it stays.
        const auto runner = files.count("KYB") ? files.find("KYB") : files.find("KYA");
        if (runner != files.end() && scan.Covers(runner->second.path)) plan.remove.push_back(date);
    }
    return plan;
}

ArchiveScanOptions WithKnownArchives(ArchiveScanOptions options, std::vector<ArchiveFile> kept) {
    // The map is shared because the callback outlives this function, and copies of the callback
    // can then use one map.
    auto byPath = std::make_shared<std::map<std::string, ArchiveFile>>();
    for (ArchiveFile& archive : kept) {
        std::string path = archive.path;
        byPath->emplace(std::move(path), std::move(archive));
    }
    options.knownArchive = [byPath](const std::string& path, std::uint64_t size,
                                    std::int64_t mtime) -> std::optional<std::vector<DayFile>> {
        const auto it = byPath->find(path);
        // Size and time must both match; otherwise the kept listing is not used.
        if (it == byPath->end() || it->second.size != size || it->second.mtime != mtime)
            return std::nullopt;
        return it->second.files;
    };
    return options;
}

bool LoadArchiveDay(CNuvraDoc& doc, const ArchiveDay& day) {
    RaceDay& files = doc.Day();
    files.kyaVariant = day.kyb ? 2 : 1;
    // kZea is not in kDayTypes, so the loop below would leave it as it was.
    files.fileEnabled[kZea] = false;
    for (FileType type : kDayTypes) {
        const std::optional<DayFile>& file = day.files[type];
        files.fileEnabled[type] = file.has_value();
        // A missing type gets an empty path, so nothing stays from a day the document held before.
        files.dataPaths.ForType(type) = file ? file->path : std::string();
        files.candidatePaths.ForType(type) = file ? file->path : std::string();
    }
    return doc.LoadAll();
}

std::optional<RunnerFileSummary> SummarizeRunnerFile(const std::string& path, std::string& error) {
    std::string bytes;
    if (!ReadWhole(path, bytes, error)) return std::nullopt;
    RunnerFileSummary summary;
    // These views point into bytes, which must stay unchanged while the set is in use.
    std::set<std::string_view> races;
    std::string_view text = bytes;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        // Counted before the venue check: a line without two leading digits is still a runner, but
        // adds no venue or race.
        ++summary.runners;
        const int venue = TwoDigits(line);
        if (venue < 0) continue;
        // Lines that share their first eight bytes count as one race; a shorter line is its own
        // key.
        races.insert(line.substr(0, std::min<std::size_t>(line.size(), 8)));
        if (std::find(summary.venues.begin(), summary.venues.end(), venue) == summary.venues.end())
            summary.venues.push_back(venue);
    }
    summary.races = static_cast<int>(races.size());
    return summary;
}

std::string WeekdayText(std::string_view isoDate) {
    if (isoDate.size() != 10) return {};
    int y = 0, m = 0, d = 0;
    for (std::size_t i : {0u, 1u, 2u, 3u}) y = y * 10 + (isoDate[i] - '0');
    m = (isoDate[5] - '0') * 10 + (isoDate[6] - '0');
    d = (isoDate[8] - '0') * 10 + (isoDate[9] - '0');
    if (m < 1 || m > 12 || d < 1 || d > 31) return {};
    // Days from the civil date (Howard Hinnant's algorithm); 1970-01-01 was a Thursday.
    y -= m <= 2;
    // Years start in March here, so a leap day comes last. Subtracting 399 makes the division
    // round down for negative years.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 2026-12-19: era 5, yoe 26, doy 293, doe 9789, so days is 20806, which leaves 2 modulo 7:
    // 土.
    const long days = static_cast<long>(era) * 146097 + doe - 719468;
    static const char* const kNames[] = {"木", "金", "土", "日", "月", "火", "水"};
    // The second modulo brings dates before 1970 into range: day -1 gives 6, 水.
    return kNames[((days % 7) + 7) % 7];
}
