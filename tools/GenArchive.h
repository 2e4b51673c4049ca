#pragma once

// ZIP and LZH archives written byte by byte, members stored as they are (ZIP method 0, LZH
// "-lh0-"), as a fan's archiving tool leaves a day's files.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gen {

struct ArchiveMember {
    std::string name;  // ASCII, no folder
    std::string_view bytes;
    std::uint32_t dosTime;  // MS-DOS date in the high half, time in the low half
};

// The MS-DOS stamp of a local time (years 1980 to 2107, seconds rounded down to even).
std::uint32_t DosTime(int year, int month, int day, int hour, int minute, int second);

// CRC-32 as ZIP has it (reflected 0xEDB88320, all ones in and out).
std::uint32_t Crc32(std::string_view bytes);
// CRC-16 as LHa has it (reflected 0xA001, zero in and out).
std::uint16_t Crc16(std::string_view bytes);

// The whole archive: local headers and data, central directory, end record.
std::string ZipStored(const std::vector<ArchiveMember>& members);
// Level-1 headers as LHa for MS-DOS writes them, no extended headers, the end mark last.
std::string LzhStored(const std::vector<ArchiveMember>& members);

}  // namespace gen
