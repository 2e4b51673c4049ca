#pragma once

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/FileTypes.h"
#include "data/RecordAllocator.h"
#include "data/Records.h"

// One race day as read from its data files, with the paths it was read from and which file
// types are in use. Plain data: the document reads into it and the windows look at it. Texts
// are Shift-JIS, paths native (UTF-8).
struct RaceDay {
    DataPathList candidatePaths;  // KYA, JO, TY, ZEA, OZ, BA
    DataPathList dataPaths;       // same order
    bool runnerDataLoaded = false;
    std::array<bool, 6> fileEnabled = {};  // KYA, JO, TY, OZ, ZEA, BA
    std::int16_t kyaVariant = 1;
    RecordArray<RunnerRecord> runners;
    RecordArray<RunnerExtraTexts> runnerExtraTexts;  // of the extended-form records
    RecordArray<BaseOdds> baseOdds;
    RecordArray<InfoRecord> infos;
    RecordArray<LateInfoRecord> lateInfos;
    RecordArray<RaceProgram> programs;
    std::unordered_map<int, std::string> venueNames;  // plain code -> "05:東京"

    // The extra texts of a runner record, or null for a basic-form record.
    const RunnerExtraTexts* ExtraTextsOf(const RunnerRecord& record) const;
};

// The race sheet's label of a data file, types 1 to 6 (KYA, JO, TY, OZ, BA, ZEA): the path as
// stored, cut to its last characters in the short form; "" for a type not in use.
std::string DataFileLabel(const RaceDay& day, int type, bool shortForm);
