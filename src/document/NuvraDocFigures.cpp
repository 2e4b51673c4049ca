/*
 * Puts the numbers the user store keeps per runner, the fan's own figures and the day's results,
 * behind column numbers, and derives rank columns from them and from items. ReadFigures loads the
 * day into dayFigures_; ColumnValues turns that into one vector per column of the selected race on
 * first request and caches it in raceColumnValues_; ColumnValue reads one cell. Writes go to the
 * store first and then reload from it. Whatever changes dayFigures_ or the rows must also clear
 * the cache.
 */
#include <algorithm>
#include <cmath>

#include "document/NuvraDoc.h"
#include "items/Columns.h"
#include "items/ItemTable.h"

namespace {

// Below every value, as the items' missing values stand below theirs.
constexpr double kNoValue = -HUGE_VAL;

// 1 for the greatest value (a heading click sorts descending first), equal values sharing
// their rank, the next rank counting them all: 1, 2, 2, 4.
std::vector<double> Ranks(const std::vector<double>& values) {
    std::vector<double> sorted;
    for (double v : values)
        if (v != kNoValue) sorted.push_back(v);
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    std::vector<double> ranks(values.size(), kNoValue);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] == kNoValue) continue;
        // In descending order the position found is the number of strictly greater values. For 70,
        // 60, 60, 50 both 60s find position 1 and get rank 2, and 50 finds position 3 and gets
        // rank 4.
        const auto better =
            std::lower_bound(sorted.begin(), sorted.end(), values[i], std::greater<>()) -
            sorted.begin();
        ranks[i] = static_cast<double>(better + 1);
    }
    return ranks;
}

}  // namespace

void CNuvraDoc::ReadFigures() {
    // Both maps are emptied before the store is tried, so without a date or a readable store no
    // figures of the previous day remain. raceColumnValues_ is computed from dayFigures_ and would
    // go stale.
    dayFigures_.clear();
    raceColumnValues_.clear();
    if (!OpenUserStore()) return;
    for (FigureOfDay& figure : userStore_->FiguresOf(raceDate_)) {
        // A figure of the fan's cannot stand in for the results (an import refuses the name).
        if (IsResultColumnName(figure.name)) continue;
        const int column = FigureColumn(figure.name);
        if (column < 0) continue;
        DayFigure& day = dayFigures_[column];
        day.decimals = figure.decimals;
        for (const FigureValue& v : figure.values) day.values[v.key] = v.value;
    }
    // The day's results, shown, sorted and printed as figures are.
    const std::vector<RunnerResult> results = userStore_->ResultsOf(raceDate_);
    if (results.empty()) return;
    // The same k picks the column's name, its decimals and the value taken from each result. A
    // result without a value for k adds no entry, so that cell stays empty.
    for (int k = 0; k < kResultColumnCount; ++k) {
        const int column = FigureColumn(kResultColumns[k].name);
        if (column < 0) continue;
        DayFigure& day = dayFigures_[column];
        day.decimals = kResultColumns[k].decimals;
        for (const RunnerResult& result : results)
            if (const std::optional<double> value = ResultColumnValue(result, k))
                day.values[result.key] = *value;
    }
}

// Opens the store directly instead of through OpenUserStore, so it works without a race date and
// shows no message. The list is empty while no day in the store has results.
std::vector<int> CNuvraDoc::ResultColumns() {
    std::vector<int> columns;
    if (!userStore_ || userStore_->Open() == StoreState::Unavailable ||
        userStore_->ResultCountsByDay().empty())
        return columns;
    for (const ResultColumnName& result : kResultColumns)
        if (const int column = FigureColumn(result.name); column >= 0) columns.push_back(column);
    return columns;
}

void CNuvraDoc::ReloadFigures() {
    ReadFigures();
    UpdateAllViews(DocChange::Notes);
}

std::vector<FigureInfo> CNuvraDoc::StoreFigures() {
    if (!userStore_ || userStore_->Open() == StoreState::Unavailable) return {};
    return userStore_->Figures();
}

std::map<std::string, DayNoteCounts> CNuvraDoc::NoteCountsByDay() {
    if (!userStore_ || userStore_->Open() == StoreState::Unavailable) return {};
    return userStore_->NoteCountsByDay();
}

// Needs a writable store, so a read-only one is refused too. When it is refused, error gets the
// store's own reason, or a general text if there is none.
bool CNuvraDoc::PutFigures(const FigureImport& import, std::string& error) {
    if (!userStore_ || userStore_->Open() != StoreState::Ready) {
        error = userStore_ ? userStore_->LastError() : std::string();
        if (error.empty()) error = "自分の指数の保存先に書きこめません。";
        return false;
    }
    if (!userStore_->PutFigures(import)) {
        error = userStore_->LastError();
        return false;
    }
    ReloadFigures();
    return true;
}

bool CNuvraDoc::PutResults(const ResultsImport& import, std::string& error) {
    if (!userStore_ || userStore_->Open() != StoreState::Ready) {
        error = userStore_ ? userStore_->LastError() : std::string();
        if (error.empty()) error = "成績の保存先に書きこめません。";
        return false;
    }
    if (!userStore_->PutResults(import)) {
        error = userStore_->LastError();
        return false;
    }
    // Nothing of the day shows the results yet; what it shows is read as the store has it now.
    ReloadNotes();
    ReloadFigures();
    return true;
}

bool CNuvraDoc::DeleteFigure(const std::string& name, std::string& error) {
    if (!userStore_ || userStore_->Open() != StoreState::Ready || !userStore_->DeleteFigure(name)) {
        error = userStore_ ? userStore_->LastError() : std::string();
        if (error.empty()) error = "自分の指数を削除できませんでした。";
        return false;
    }
    ReloadFigures();
    return true;
}

// Null for columns that are neither figure nor rank. The pointer leads into the cache and holds
// until raceColumnValues_ is cleared, as ReadFigures and CollectRows do.
const std::vector<double>* CNuvraDoc::ColumnValues(int column) const {
    if (!IsFigureColumn(column) && !IsRankColumn(column)) return nullptr;
    auto found = raceColumnValues_.find(column);
    if (found != raceColumnValues_.end()) return &found->second;
    // Values are placed by rowInRace, not by the row's present position, so the cached vector
    // stays right when entries_ is reordered.
    std::vector<double> values(entries_.size(), kNoValue);
    if (IsFigureColumn(column)) {
        auto figure = dayFigures_.find(column);
        if (figure != dayFigures_.end()) {
            for (std::size_t row = 0; row < entries_.size(); ++row) {
                auto v = figure->second.values.find(KeyOf(static_cast<int>(row)));
                const std::size_t place = entries_[row].rowInRace;
                if (v != figure->second.values.end() && place < values.size())
                    values[place] = v->second;
            }
        }
    } else {
        const int ranked = RankedColumn(column);
        if (IsFigureColumn(ranked)) {
            // The inner call caches the figure's own column on the way. It cannot return null,
            // since ranked is a figure column, and the later emplace leaves references into the
            // map valid.
            values = Ranks(*ColumnValues(ranked));
        } else if (const ItemEntry* entry = IsRankable(ranked) ? FindItem(ranked) : nullptr) {
            for (const RunnerEntry& e : entries_) {
                const std::int32_t v = entry->number(e);
                if (e.rowInRace < values.size() && ItemShowsValue(*entry, v))
                    values[e.rowInRace] = v;
            }
            values = Ranks(values);
        }
    }
    return &raceColumnValues_.emplace(column, std::move(values)).first->second;
}

std::optional<double> CNuvraDoc::ColumnValue(int row, int column) const {
    if (row < 0 || static_cast<std::size_t>(row) >= entries_.size()) return std::nullopt;
    const std::vector<double>* values = ColumnValues(column);
    const std::size_t place = entries_[row].rowInRace;
    if (!values || place >= values->size() || (*values)[place] == kNoValue) return std::nullopt;
    return (*values)[place];
}

int CNuvraDoc::FigureDecimals(int column) const {
    auto figure = dayFigures_.find(column);
    return figure == dayFigures_.end() ? 0 : figure->second.decimals;
}
