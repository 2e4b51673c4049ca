/*
 * Builds ZIP and LZH archives in memory as byte strings and computes the checksums and packed time
 * stamps they hold. Both writers put out each member's header and then its bytes, using the same
 * little-endian helpers and stopping through Fail when a value exceeds its field. ZipStored also
 * gathers a directory of member offsets to append at the end, while LzhStored needs none because
 * its headers simply follow one another.
 */
#include "GenArchive.h"

#include <array>

#include "GenDay.h"

namespace gen {

namespace {

// Little-endian fields, as both formats store them.
void Put16(std::string& out, std::uint32_t v) {
    // Bits above the low 16 are dropped silently, so a caller must check the range first.
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

// Low half first: 0x04034B50 comes out as the bytes 50 4B 03 04, which starts with "PK".
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

std::uint32_t Size32(std::size_t n, const char* what) {
    if (n > 0xFFFFFFFFu) Fail(std::string("too large for a 32-bit field: ") + what);
    return static_cast<std::uint32_t>(n);
}

// Entry i is what eight single-bit steps make of the byte i, which lets the checksum loops take a
// whole byte at once. Entry 128 is kPoly itself: seven plain shifts bring it to 1, and the eighth
// shifts that out and applies kPoly.
template <typename T, T kPoly>
std::array<T, 256> ReflectedTable() {
    std::array<T, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        T c = static_cast<T>(i);
        for (int k = 0; k < 8; ++k) c = static_cast<T>(c & 1 ? (c >> 1) ^ kPoly : c >> 1);
        table[i] = c;
    }
    return table;
}

}  // namespace

// For 2024-03-09 07:30:10 the date is 44, 3 and 9 packed to 0x5869, the time 7, 30 and 5 packed to
// 0x3BC5, and the result 0x58693BC5. Month, day and clock fields must arrive in range, as they are
// packed without a mask.
std::uint32_t DosTime(int year, int month, int day, int hour, int minute, int second) {
    // The year has seven bits, so the offset from 1980 ends at 127.
    if (year < 1980 || year > 2107) Fail("year outside the MS-DOS stamp");
    const std::uint32_t date =
        static_cast<std::uint32_t>(((year - 1980) << 9) | (month << 5) | day);
    const std::uint32_t time =
        static_cast<std::uint32_t>((hour << 11) | (minute << 5) | second / 2);
    return date << 16 | time;
}

std::uint32_t Crc32(std::string_view bytes) {
    // Built on the first call and kept for later ones.
    static const auto table = ReflectedTable<std::uint32_t, 0xEDB88320u>();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    // Empty input gives 0, since the two inversions cancel.
    return c ^ 0xFFFFFFFFu;
}

std::uint16_t Crc16(std::string_view bytes) {
    static const auto table = ReflectedTable<std::uint16_t, 0xA001>();
    std::uint16_t c = 0;
    for (unsigned char b : bytes) c = static_cast<std::uint16_t>(table[(c ^ b) & 0xFF] ^ (c >> 8));
    return c;
}

std::string ZipStored(const std::vector<ArchiveMember>& members) {
    constexpr std::uint32_t kVersionNeeded = 10;  // 1.0: stored members only
    constexpr std::uint32_t kMadeBy = 20;         // 2.0 on MS-DOS (host 0): DOS attributes
    constexpr std::uint32_t kArchiveBit = 0x20;
    std::string out, central;
    for (const ArchiveMember& m : members) {
        // Taken before the local header is written, because the directory entry must point at that
        // header's first byte.
        const std::uint32_t offset = Size32(out.size(), "archive");
        const std::uint32_t crc = Crc32(m.bytes);
        const std::uint32_t size = Size32(m.bytes.size(), m.name.c_str());
        const std::uint32_t nameLength = Size32(m.name.size(), "name");
        if (nameLength > 0xFFFF) Fail("member name too long");

        Put32(out, 0x04034B50);
        Put16(out, kVersionNeeded);
        Put16(out, 0);  // flags
        Put16(out, 0);  // stored
        Put32(out, m.dosTime);
        Put32(out, crc);
        Put32(out, size);  // compressed
        Put32(out, size);
        Put16(out, nameLength);
        Put16(out, 0);  // no extra field
        out += m.name;
        out += m.bytes;

        Put32(central, 0x02014B50);
        Put16(central, kMadeBy);
        Put16(central, kVersionNeeded);
        Put16(central, 0);
        Put16(central, 0);
        Put32(central, m.dosTime);
        Put32(central, crc);
        Put32(central, size);
        Put32(central, size);
        Put16(central, nameLength);
        Put16(central, 0);  // extra field
        Put16(central, 0);  // comment
        Put16(central, 0);  // disk
        Put16(central, 0);  // internal attributes
        Put32(central, kArchiveBit);
        Put32(central, offset);
        central += m.name;
    }
    // The end record counts members in 16 bits.
    if (members.size() > 0xFFFF) Fail("too many members");
    const std::uint32_t count = static_cast<std::uint32_t>(members.size());
    // Must be read before the directory is appended, while the length of out is still the
    // directory's start.
    const std::uint32_t centralOffset = Size32(out.size(), "archive");
    const std::uint32_t centralSize = Size32(central.size(), "central directory");
    out += central;
    Put32(out, 0x06054B50);
    Put16(out, 0);  // this disk
    Put16(out, 0);  // the central directory's disk
    Put16(out, count);
    Put16(out, count);
    Put32(out, centralSize);
    Put32(out, centralOffset);
    Put16(out, 0);  // comment
    return out;
}

std::string LzhStored(const std::vector<ArchiveMember>& members) {
    std::string out;
    for (const ArchiveMember& m : members) {
        // The base header from its method on; its size byte and checksum go in front.
        std::string header = "-lh0-";
        const std::uint32_t size = Size32(m.bytes.size(), m.name.c_str());
        Put32(header, size);  // packed size: no extended headers follow to add to it
        Put32(header, size);
        Put32(header, m.dosTime);
        header += static_cast<char>(0x20);  // archive attribute
        header += static_cast<char>(1);     // header level
        // The header's length goes into one byte: 25 fixed bytes plus the name, so 200 characters
        // give 225, within 255.
        if (m.name.size() > 200) Fail("member name too long");
        header += static_cast<char>(m.name.size());
        header += m.name;
        Put16(header, Crc16(m.bytes));
        header += 'M';     // written on MS-DOS
        Put16(header, 0);  // next extended header: none

        // Summed only once the header is complete; the size byte and the checksum itself stay
        // outside both the sum and the size.
        unsigned sum = 0;
        for (unsigned char b : header) sum += b;
        out += static_cast<char>(header.size());
        out += static_cast<char>(sum & 0xFF);
        out += header;
        out += m.bytes;
    }
    out += '\0';  // the end of the archive
    return out;
}

}  // namespace gen
