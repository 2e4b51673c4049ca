// The scorecard of an index with the marks and results of a CSV file, for scorecard_pandas.py
// to hold against its own computation. The results are given to an in-memory store, as the
// command's store takes them.
//   scorecard_check INDEX STORE.csv KIND [SURFACE]
// STORE.csv: 日付,場コード,レース,馬番,印,着順,単勝,複勝 with a heading row; 着順 a number
// or 取消, 除外, 中止, 失格; 印 a mark's symbol or empty; 着順 empty for a runner without a
// result. Writes the tidy CSV to standard output.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "data/UserStore.h"
#include "season/Scorecard.h"
#include "season/SeasonDbReader.h"

namespace {

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    return fields;
}

std::optional<int> Number(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return std::stoi(text);
}

bool ReadStore(const std::string& path, MemoryUserStore& store) {
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line)) return false;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = Fields(line);
        if (f.size() != 8) {
            std::cerr << "bad row: " << line << "\n";
            return false;
        }
        const RunnerKey key{f[0], std::stoi(f[1]), std::stoi(f[2]), std::stoi(f[3])};
        if (!f[4].empty()) {
            RunnerNote note;
            note.key = key;
            note.mark = MarkFromSymbol(f[4]).value_or(Mark::None);
            store.runners[key] = note;
        }
        if (f[5].empty()) continue;
        RunnerResult result;
        result.key = key;
        if (f[5] == "取消")
            result.status = FinishStatus::Scratched;
        else if (f[5] == "除外")
            result.status = FinishStatus::Excluded;
        else if (f[5] == "中止")
            result.status = FinishStatus::DidNotFinish;
        else if (f[5] == "失格")
            result.status = FinishStatus::Disqualified;
        else
            result.finish = std::stoi(f[5]);
        result.winPayout = Number(f[6]);
        result.placePayout = Number(f[7]);
        store.results[key] = result;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: scorecard_check INDEX STORE.csv KIND [SURFACE]\n";
        return 2;
    }
    SeasonDbReader reader;
    if (!reader.Open(argv[1])) {
        std::cerr << reader.Error().english << "\n";
        return 1;
    }
    MemoryUserStore store;
    if (!ReadStore(argv[2], store)) return 1;
    ScorecardQuery query;
    const auto grouping = ParseScorecardGrouping(argv[3]);
    if (!grouping) {
        std::cerr << "no grouping: " << argv[3] << "\n";
        return 2;
    }
    query.grouping = *grouping;
    if (argc > 4) query.races.surface = argv[4];
    BilingualText error;
    const auto card = ComputeScorecard({&reader}, store, query, error);
    if (!card) {
        std::cerr << error.english << "\n";
        return 1;
    }
    std::cout << ScorecardCsv(*card, true);
    return 0;
}
