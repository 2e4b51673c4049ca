#pragma once

#include <cstdint>

// Data-file type numbers: they select the parser and are the order of fileEnabled and loading.
enum FileType : int { kKya = 0, kJo = 1, kTy = 2, kOz = 3, kZea = 4, kBa = 5 };
constexpr int kFileTypeCount = 6;

// dataPaths and candidatePaths keep another order: KYA, JO, TY, ZEA, OZ, BA.
enum PathIndex : int {
    kPathKya = 0,
    kPathJo = 1,
    kPathTy = 2,
    kPathZea = 3,
    kPathOz = 4,
    kPathBa = 5
};

constexpr int PathIndexOf(FileType type) {
    switch (type) {
        case kOz:
            return kPathOz;
        case kZea:
            return kPathZea;
        default:
            return static_cast<int>(type);
    }
}

// The type's name prefix, as in "KYA990101.txt".
constexpr const char* TypePrefix(FileType type) {
    constexpr const char* kPrefixes[] = {"KYA", "JO", "TY", "OZ", "ZEA", "BA"};
    return kPrefixes[type];
}
