#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// Data-file type numbers: they select the parser and are the order of fileEnabled and loading.
enum FileType : int { kKya = 0, kJo = 1, kTy = 2, kOz = 3, kZea = 4, kBa = 5 };
constexpr int kFileTypeCount = 6;

// dataPaths and candidatePaths keep another order: KYA, JO, TY, ZEA, OZ, BA. The slot is a
// scoped enum so that a file-type number cannot pick a path (kOz would name the ZEA path).
enum class PathSlot : int { Kya, Jo, Ty, Zea, Oz, Ba };
constexpr std::size_t kPathSlotCount = 6;

constexpr PathSlot PathSlotOf(FileType type) {
    constexpr PathSlot kSlots[] = {PathSlot::Kya, PathSlot::Jo,  PathSlot::Ty,
                                   PathSlot::Oz,  PathSlot::Zea, PathSlot::Ba};
    return kSlots[type];
}

// The six paths in slot order, indexed by slot only.
class DataPathList {
  public:
    std::string& operator[](PathSlot slot) { return paths_[static_cast<std::size_t>(slot)]; }
    const std::string& operator[](PathSlot slot) const {
        return paths_[static_cast<std::size_t>(slot)];
    }
    // The path of a file type, through its slot.
    std::string& ForType(FileType type) { return (*this)[PathSlotOf(type)]; }
    const std::string& ForType(FileType type) const { return (*this)[PathSlotOf(type)]; }
    void fill(const std::string& path) { paths_.fill(path); }

    friend bool operator==(const DataPathList&, const DataPathList&) = default;

  private:
    std::array<std::string, kPathSlotCount> paths_;
};

// The type's name prefix, as in "KYA990101.txt".
constexpr const char* TypePrefix(FileType type) {
    constexpr const char* kPrefixes[] = {"KYA", "JO", "TY", "OZ", "ZEA", "BA"};
    return kPrefixes[type];
}
