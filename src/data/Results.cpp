/*
 * Gives each finish status its Japanese text and hands out a runner's result as plain numbers by
 * column index, so that a table can show results like other figures. Cases 0 to 5 follow the order
 * of kResultColumns, so a column moved there must move here too.
 */
#include "data/Results.h"

const char* FinishStatusText(FinishStatus status) {
    switch (status) {
        case FinishStatus::Scratched:
            return "取消";
        case FinishStatus::Excluded:
            return "除外";
        case FinishStatus::DidNotFinish:
            return "中止";
        case FinishStatus::Disqualified:
            return "失格";
        case FinishStatus::Placed:
            break;
    }
    return "";
}

std::optional<double> ResultColumnValue(const RunnerResult& result, int k) {
    auto number = [](const std::optional<int>& v) -> std::optional<double> {
        return v ? std::optional<double>(*v) : std::nullopt;
    };
    switch (k) {
        case 0:
            // Status and number must both hold: a scratched horse has no finish to show, and
            // neither has a Placed one left at 0.
            return result.status == FinishStatus::Placed && result.finish > 0
                       ? std::optional<double>(result.finish)
                       : std::nullopt;
        case 1:
            return number(result.winPayout);
        case 2:
            return number(result.placePayout);
        case 3:
            return number(result.popularity);
        case 4:
            return result.time;
        case 5:
            return result.lastThree;
        default:
            return std::nullopt;
    }
}

bool IsResultColumnName(std::string_view name) {
    for (const ResultColumnName& column : kResultColumns)
        if (name == column.name) return true;
    return false;
}
