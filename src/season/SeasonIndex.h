#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "season/ArchiveDays.h"

class CNuvraDoc;
struct IndexedFile;

// The season index: a season database kept up to date with the archive folders, one pass at a
// time. These are the rules of a pass; --export-db carries them out.

// What a pass does: the days to write (new, or with a file changed in place, size or time),
// the days to take out (kept from an earlier pass, and their files are no longer found).
struct IndexPlan {
    std::vector<const ArchiveDay*> write;
    std::vector<std::string> remove;
    int unchanged = 0;
};
// incremental false: every day found is written and nothing is taken out. A day is taken out
// only when the walk covered the place of its runner file (ArchiveScan::Covers); one kept
// without its files' places (written from a runner file named alone) stays.
IndexPlan PlanIndex(const ArchiveScan& scan, const std::vector<IndexedFile>& indexed,
                    bool incremental);

// What an earlier pass kept of the archives, as ScanArchive asks for it.
ArchiveScanOptions WithKnownArchives(ArchiveScanOptions options, std::vector<ArchiveFile> kept);

// Opens a day found in the archive: its runner file and each of its other files where the walk
// found them, whatever folder or archive that is; the types it lacks are not read. LoadAll's
// result.
bool LoadArchiveDay(CNuvraDoc& doc, const ArchiveDay& day);

// What a look at a runner file tells without reading its records: its venues (plain codes, in
// the order they first come), races and runner lines. None, with the reason, for a file that
// cannot be read.
struct RunnerFileSummary {
    std::vector<int> venues;
    int races = 0;
    int runners = 0;
};
std::optional<RunnerFileSummary> SummarizeRunnerFile(const std::string& path, std::string& error);

// The day of the week of an ISO date, "土" for Saturday (UTF-8); "" for no date.
std::string WeekdayText(std::string_view isoDate);
