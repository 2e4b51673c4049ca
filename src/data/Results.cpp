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
