#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "data/UserStore.h"
#include "season/HorseHistory.h"

// What the history window shows of a horse's runs, apart from the window: its table (the
// fixed columns, the ones the fan added, his mark and memo), the values its chart draws, and
// the rows as text for the clipboard and a CSV file. Texts are UTF-8.

// Where an added column's values come from: a column of the index (an item, by its heading
// "IDM(TY)"), or one of the fan's own figures by its name.
struct HistorySource {
    enum class Kind { Index, Figure };
    Kind kind = Kind::Index;
    std::string name;
    friend bool operator==(const HistorySource&, const HistorySource&) = default;
};

// The choice as the settings keep it ("i:IDM(TY)\tf:指数1") and back; unknown parts are
// dropped.
std::string HistorySourcesText(const std::vector<HistorySource>& sources);
std::vector<HistorySource> HistorySourcesFromText(const std::string& text);

// The fan's notes and figures of the days a window reads, each day read from the store once
// until Forget (the store changed).
class HorseDayNotes {
  public:
    using Runner = std::tuple<int, int, int>;  // venue, race, horse number
    struct Day {
        std::map<Runner, RunnerNote> notes;
        struct Figure {
            int decimals = 0;
            std::map<Runner, double> values;
        };
        std::map<std::string, Figure> figures;
        std::map<Runner, RunnerResult> results;
    };

    explicit HorseDayNotes(UserStore& store) : store_(store) {}
    const Day& Of(const std::string& date);
    // The note on the horse of that code, "" for none (all the notes read once).
    const std::string& NoteOnHorse(const std::string& code);
    void Forget();
    UserStore& Store() { return store_; }

  private:
    UserStore& store_;
    std::map<std::string, Day> days_;
    std::optional<std::map<std::string, std::string>> horseNotes_;
};

struct HistoryCell {
    std::string text;
    std::optional<double> number;  // for the chart and the alignment; none for a text
};

struct HistoryTable {
    std::vector<std::string> headings;
    std::vector<bool> numeric;                   // the columns of numbers, set right
    std::vector<std::vector<HistoryCell>> rows;  // one a run, as the history orders them
};

// The table of the runs: 日付, 場, R, レース名, 条件, コース, 距離, 頭数, 馬番, 騎手, 斤量,
// 単勝, 人気, IDM, 総合指数, the added columns, then 着順, 単勝配当 and 複勝配当 once any of
// the runs' days has results, then 印 and メモ.
HistoryTable BuildHistoryTable(const HorseHistory& history, const std::vector<HistorySource>& added,
                               HorseDayNotes& notes);

// The index's columns the fan may add (items 2 to 55 by their headings, those the table
// shows always left out), in item order; with numbersOnly, only the items of numbers (what
// the chart can draw), the fixed ones included.
std::vector<std::string> HistoryIndexColumns(const SeasonRows& rows, bool numbersOnly);

// A run's value of a source: the index's number, or the fan's figure of that run.
std::optional<double> HistorySourceValue(const HorseHistory& history, std::size_t run,
                                         const HistorySource& source, HorseDayNotes& notes);

// The heading and the rows (those listed, in their order; all when none are) as text:
// separator '\t' for the clipboard (tabs and line breaks in a cell become blanks), ',' for a
// CSV file (a cell quoted where it must be). Lines end in "\n".
std::string HistoryTableText(const HistoryTable& table, const std::vector<std::size_t>& rows,
                             char separator);
