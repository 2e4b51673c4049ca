#pragma once

// Small archives written by the tests themselves: ZIP (stored, or deflated with zlib) and LZH
// (-lh0-, level-0 headers), each field as the formats lay it out, so that a test can make a
// header say what it likes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

std::uint32_t Crc32(std::string_view bytes);
std::uint16_t Crc16(std::string_view bytes);  // LZH's: polynomial 0x8005, reflected, from 0

struct ZipMember {
    std::string name{};
    std::string data{};
    bool deflated = false;  // method 8 through zlib; else stored (method 0)
    // Set for a member written as given: its deflated bytes, or a header that lies.
    std::optional<std::string> compressed{};      // the bytes after the local header
    std::optional<std::uint32_t> declaredSize{};  // the headers' uncompressed size
    std::optional<std::uint32_t> declaredCrc{};
    bool folder = false;  // a folder entry ("data/"), no data
    // Written as a stream is: the local header without sizes or CRC, a data descriptor after
    // the data (flag bit 3).
    bool streamed = false;
    bool encrypted = false;  // flag bit 0 set; the data left as it is
};

// A whole archive: local headers and data, the central directory, its end record.
std::string ZipArchive(const std::vector<ZipMember>& members);

// The same without the central directory and end record, cut after `keep` bytes (all when
// larger): a download broken off.
std::string TruncatedZip(const std::vector<ZipMember>& members, std::size_t keep);

struct LzhMember {
    std::string name{};  // '\' separates folders, as MS-DOS LHA writes
    std::string data{};
    std::optional<std::uint16_t> declaredCrc{};
};
std::string LzhArchive(const std::vector<LzhMember>& members);

// A raw deflate stream of `bytes` zero bytes (a multiple of 1 MiB), made of one flushed block
// repeated, so that even gigabytes cost a moment and about a thousandth of their size.
std::string DeflatedZeros(std::uint64_t bytes);

// The CRC-32 of `bytes` zero bytes (a multiple of 1 MiB), without going through them.
std::uint32_t Crc32OfZeros(std::uint64_t bytes);

// `data` deflated (raw, as ZIP holds it).
std::string Deflated(std::string_view data);
