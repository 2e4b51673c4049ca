#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/Figures.h"
#include "data/Notifier.h"

class CNuvraDoc;

// The runners of the day the document holds, as the fan's figures are matched against them:
// (venue plain code, race number, horse number) -> the horse's name, UTF-8 without blanks at
// either end. The keys are those of the notes (CNuvraDoc::KeyOf).
DayRunners DayRunnersOf(const CNuvraDoc& doc);

// The runner files of the days a figures CSV may cover: files, and folders and archives (.zip,
// .lzh) whose runner files (KYA or KYB with the date in the name) are found by their names,
// not read. A day's runners
// are read from its runner file alone (no JO, TY, OZ or BA) at the first question for its date,
// and kept; when a date has several files the first that can be read is taken.
class FigureDays {
  public:
    // paths: runner files and folders, in the order they were given. A runner file that cannot
    // be read is reported to notifier (Shift-JIS messages) when its day is asked for.
    FigureDays(const std::vector<std::string>& paths, Notifier& notifier);

    // A day already read, such as the window's, taken as it is.
    void Add(const std::string& isoDate, DayRunners runners);
    // The day's runners; null when no runner file of the date was found or could be read.
    const DayRunners* RunnersOf(const std::string& isoDate);
    // RunnersOf as ReadFigureCsv asks for it; valid while this object lives.
    DayRunnersLookup Lookup();

    // The dates of the runner files found and of the days added, ascending.
    std::vector<std::string> Dates() const;
    // The files given whose names hold no date: they stand for no day.
    const std::vector<std::string>& Undated() const { return undated_; }

  private:
    Notifier& notifier_;
    std::map<std::string, std::vector<std::string>> files_;  // date -> its runner files
    std::map<std::string, std::optional<DayRunners>> read_;  // nullopt: none could be read
    std::vector<std::string> undated_;
};
