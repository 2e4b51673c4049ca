/*
 * Builds ZIP and LZH archives in memory by appending little-endian fields to strings. One pass
 * over the ZIP members fills two buffers, local entries and central directory; a whole archive
 * joins them and adds the end record, while a truncated one uses the entries alone. Checksums and
 * sizes are computed from the member's plain data unless the member declares its own. The
 * functions for zeros build long runs from a single mebibyte, so their cost does not follow the
 * full length.
 */
#include "ArchiveWriters.h"

#include <zlib.h>

#include <array>
#include <cstdlib>

namespace {

// Low byte first; bits above 16 are dropped, so larger values wrap.
void Put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

// Low half first: 0x04034B50 comes out as the bytes 50 4B 03 04.
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// 2026-12-19 10:00:00 in MS-DOS form.
constexpr std::uint32_t kDosTime = 10u << 11;
// The year counts from 1980 in the top seven bits: 46 << 9 | 12 << 5 | 19 is 0x5D93.
constexpr std::uint32_t kDosDate = (2026u - 1980u) << 9 | 12u << 5 | 19u;

struct Written {
    std::string body;       // the local headers and data
    std::string directory;  // the central directory
};

Written WriteZipMembers(const std::vector<ZipMember>& members) {
    Written w;
    for (const ZipMember& m : members) {
        const std::string name = m.folder && !m.name.ends_with('/') ? m.name + "/" : m.name;
        // Given bytes win over both other forms, but the method still follows the deflated flag,
        // and the CRC and size still come from the plain data unless declared.
        const std::string bytes =
            m.compressed ? *m.compressed : (m.deflated ? Deflated(m.data) : m.data);
        const std::uint16_t method = m.deflated ? 8 : 0;
        const std::uint32_t crc = m.declaredCrc.value_or(Crc32(m.data));
        const std::uint32_t size =
            m.declaredSize.value_or(static_cast<std::uint32_t>(m.data.size()));
        // Taken before the local header is appended, so it points at the header's signature. After
        // a first stored member "a" holding "hi", the second starts at 30 + 1 + 2 = 33.
        const auto offset = static_cast<std::uint32_t>(w.body.size());
        // These fields have the same order in both headers. Only the local one is blanked for a
        // streamed member; the directory keeps the real values.
        auto common = [&](std::string& out, bool local) {
            const bool blank = local && m.streamed;
            Put16(out, 20);                                            // version needed
            Put16(out, (m.streamed ? 8 : 0) | (m.encrypted ? 1 : 0));  // flags
            Put16(out, method);
            Put16(out, kDosTime);
            Put16(out, kDosDate);
            Put32(out, blank ? 0 : crc);
            Put32(out, blank ? 0 : static_cast<std::uint32_t>(bytes.size()));
            Put32(out, blank ? 0 : size);
            Put16(out, static_cast<std::uint32_t>(name.size()));
            Put16(out, 0);  // extra field
        };
        Put32(w.body, 0x04034B50);
        common(w.body, true);
        w.body += name;
        w.body += bytes;
        if (m.streamed) {
            Put32(w.body, 0x08074B50);
            Put32(w.body, crc);
            Put32(w.body, static_cast<std::uint32_t>(bytes.size()));
            Put32(w.body, size);
        }
        Put32(w.directory, 0x02014B50);
        Put16(w.directory, 3u << 8 | 20);  // made on Unix
        common(w.directory, false);
        Put16(w.directory, 0);  // comment
        Put16(w.directory, 0);  // disk
        Put16(w.directory, 0);  // internal attributes
        // The Unix mode sits in the upper 16 bits, which is why the entry is marked as made on
        // Unix: 0100644 becomes 0x81A40000.
        Put32(w.directory, (m.folder ? 040755u : 0100644u) << 16);
        Put32(w.directory, offset);
        w.directory += name;
    }
    return w;
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
    // Built once, on the first call; entry i is the effect of shifting the byte i through eight
    // steps.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::uint16_t Crc16(std::string_view bytes) {
    std::uint16_t crc = 0;
    // The bytes must be unsigned: a sign-extended 0x80 would also flip the upper half of the CRC.
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? static_cast<std::uint16_t>(0xA001 ^ (crc >> 1)) : crc >> 1;
    }
    return crc;
}

std::string ZipArchive(const std::vector<ZipMember>& members) {
    Written w = WriteZipMembers(members);
    std::string out = w.body + w.directory;
    Put32(out, 0x06054B50);
    Put16(out, 0);
    Put16(out, 0);
    // The count for this disk, then for the whole archive; both are 16 bits wide.
    Put16(out, static_cast<std::uint32_t>(members.size()));
    Put16(out, static_cast<std::uint32_t>(members.size()));
    Put32(out, static_cast<std::uint32_t>(w.directory.size()));
    // The directory follows the body directly, so the body's length is its offset. Without members
    // the archive is just this 22-byte record.
    Put32(out, static_cast<std::uint32_t>(w.body.size()));
    Put16(out, 0);
    return out;
}

std::string TruncatedZip(const std::vector<ZipMember>& members, std::size_t keep) {
    std::string body = WriteZipMembers(members).body;
    // The check keeps a larger limit from padding the body with zeros.
    if (keep < body.size()) body.resize(keep);
    return body;
}

std::string LzhArchive(const std::vector<LzhMember>& members) {
    std::string out;
    for (const LzhMember& m : members) {
        std::string header = "-lh0-";
        Put32(header, static_cast<std::uint32_t>(m.data.size()));  // compressed
        Put32(header, static_cast<std::uint32_t>(m.data.size()));  // original
        Put16(header, kDosTime);
        Put16(header, kDosDate);
        header += '\x20';  // attribute: archive
        header += '\0';    // header level 0
        header += static_cast<char>(m.name.size());
        header += m.name;
        Put16(header, m.declaredCrc.value_or(Crc16(m.data)));
        // The size byte and the checksum cover what follows them, so the header is completed
        // first. It takes 22 bytes plus the name ("a.txt" gives 27), and one byte holds the size,
        // so names must not exceed 233 bytes.
        unsigned sum = 0;
        for (unsigned char b : header) sum += b;
        out += static_cast<char>(header.size());
        out += static_cast<char>(sum & 0xFF);
        out += header;
        out += m.data;
    }
    out += '\0';  // the end mark
    return out;
}

std::string Deflated(std::string_view data) {
    z_stream z{};
    // Negative window bits give raw deflate, without zlib's header and trailer.
    if (deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) std::abort();
    // The bound needs the initialised stream; with that much room a single finishing call
    // completes.
    std::string out(deflateBound(&z, data.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) std::abort();
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::uint32_t Crc32OfZeros(std::uint64_t bytes) {
    const std::uint32_t mebibyte = Crc32(std::string(1 << 20, '\0'));
    uLong crc = 0;
    // Each round appends one mebibyte to the CRC by arithmetic alone, starting from 0, the CRC of
    // no bytes. A remainder below 1 MiB is dropped.
    for (std::uint64_t i = 0; i < bytes >> 20; ++i) crc = crc32_combine(crc, mebibyte, 1 << 20);
    return static_cast<std::uint32_t>(crc);
}

std::string DeflatedZeros(std::uint64_t bytes) {
    // One mebibyte of zeros, flushed so that the block stands alone and can be repeated.
    const std::string zeros(1 << 20, '\0');
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) std::abort();
    std::string block(64 * 1024, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    z.avail_in = static_cast<uInt>(zeros.size());
    z.next_out = reinterpret_cast<Bytef*>(block.data());
    z.avail_out = static_cast<uInt>(block.size());
    // A full flush ends on a byte boundary and forgets earlier data, so copies can be joined as
    // plain bytes.
    if (deflate(&z, Z_FULL_FLUSH) != Z_OK || z.avail_in != 0) std::abort();
    block.resize(block.size() - z.avail_out);
    deflateEnd(&z);
    std::string out;
    out.reserve(block.size() * (bytes >> 20) + 2);
    for (std::uint64_t i = 0; i < bytes >> 20; ++i) out += block;
    // The explicit length keeps the zero byte, which would otherwise end the literal. The repeated
    // blocks are not marked final, so the stream needs this ending.
    out += std::string("\x03\x00", 2);  // an empty final block
    return out;
}
