#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "season/ArchiveDays.h"

struct CommandLine;
struct HeadlessDay;

// The days that --races, --table --all and --odds --all are given: runner files (each read
// with the files beside it), folders and archives (the days found in them as --export-db
// finds them), in date order. One runner file, or one archive of one day, is the day as it
// always was; anything more is a season, written under one header.
class SeasonDays {
  public:
    explicit SeasonDays(const std::vector<std::string>& words);
    SeasonDays(const SeasonDays&) = delete;
    SeasonDays& operator=(const SeasonDays&) = delete;

    bool IsSeason() const { return season_; }

    // Reads each day in turn into a HeadlessDay of its own, dropped before the next, so that
    // a season costs no more memory than its largest day; `prepare` sets what the day keeps
    // (its odds, its information), `each` writes it. What could not be read is said on
    // standard error. Returns the exit status: 0, 1 when a day, a place or a date given twice
    // was passed over (or `each` answered false for a day), kUsageError for a column set that
    // does not exist. A day that is no season is read alone: kUsageError when it cannot be, 1
    // when `each` answered false.
    int Visit(const CommandLine& line, const std::function<void(HeadlessDay&)>& prepare,
              const std::function<bool(HeadlessDay&)>& each) const;

  private:
    struct Day {
        std::string date;
        std::string runnerFile;             // a runner file named alone
        const ArchiveDay* found = nullptr;  // or a day found in the folders
        std::string Name() const;
    };
    ArchiveScan scan_;
    std::vector<Day> days_;
    std::vector<std::string> repeated_;  // days passed over: their date was taken before
    bool season_ = false;
};
