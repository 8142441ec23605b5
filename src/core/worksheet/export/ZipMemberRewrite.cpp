// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/export/ZipMemberRewrite.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>
#include <zlib.h>

namespace winnow {

namespace {

// Replaces the contents of one member of a ZIP archive held in memory and gives back a whole new
// archive, or nothing when a check fails. It finds the end record from the back, reads the central
// directory into a list of entries, and then writes the records out in directory order, noting
// each one's new offset in a copy of its directory entry. The chosen member is unpacked, passed
// through the callback, packed again and given fresh header fields. The new directory and the end
// record go last, since both depend on where the records landed.
constexpr std::uint32_t LocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t CentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t EndSignature = 0x06054b50;
constexpr std::size_t LocalHeaderSize = 30;
constexpr std::size_t CentralHeaderSize = 46;
constexpr std::size_t EndRecordSize = 22;
constexpr std::uint16_t Stored = 0;
constexpr std::uint16_t Deflated = 8;
// A member whose sizes follow its data rather than stand in its header.
constexpr std::uint16_t SizesAfterData = 0x0008;

// Takes the lowest byte first, so the bytes 50 4B 03 04 read as 0x04034b50. The width is at most
// 4, and the caller makes sure that the bytes exist. Without the cast to unsigned char, a byte of
// 0x80 or more could be sign-extended and spoil the higher bits.
std::uint32_t readLittle(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t index = 0; index < width; ++index)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + index]))
                 << (8 * index);
    return value;
}

void writeLittle(std::string &bytes, std::size_t at, std::uint32_t value, std::size_t width) {
    for (std::size_t index = 0; index < width; ++index)
        bytes[at + index] = static_cast<char>((value >> (8 * index)) & 0xFF);
}

// The name is a view into the archive, so an entry is good only as long as the archive's bytes
// are. The size covers the fixed header, the name, the extra field and the comment: 46 + 10 + 0 +
// 0 = 56 for a plain ten-letter name.
struct CentralEntry {
    std::size_t at = 0; // where the entry begins in the central directory
    std::size_t size = 0;
    std::uint32_t localOffset = 0;
    std::string_view name;
};

// Unpacks in a single call into a buffer of exactly the size the directory states. Data that ends
// early, or that unpacks to more or fewer bytes than stated, gives nothing.
std::optional<std::string> inflated(std::string_view data, std::size_t size) {
    std::string out(size, '\0');
    z_stream stream{};
    // A negative window size means raw deflate data, without the zlib header and checksum, which
    // is how ZIP stores it.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    const bool whole = result == Z_STREAM_END && stream.total_out == size;
    inflateEnd(&stream);
    if (!whole)
        return std::nullopt;
    return out;
}

std::optional<std::string> deflated(std::string_view data) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    // deflateBound gives the most the packed data can take, so one call with Z_FINISH is enough;
    // the string is cut to the true length afterwards.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        return std::nullopt;
    return out;
}

} // namespace

std::optional<std::string>
rewriteZipMember(std::string_view archive, std::string_view member,
                 const std::function<std::optional<std::string>(std::string)> &transform) {
    constexpr std::size_t Limit = std::numeric_limits<std::uint32_t>::max();
    if (archive.size() < EndRecordSize || archive.size() >= Limit)
        return std::nullopt;
    // The end record is the last thing in the archive, before a comment of at most 64 KB.
    std::size_t end = archive.size() - EndRecordSize;
    // Steps back one byte at a time from the last place the record could begin; with a comment of
    // 5 bytes it is found after five steps. The comment length must also reach exactly to the
    // archive's end, so that a signature that merely occurs inside the comment is passed over.
    for (;;) {
        if (readLittle(archive, end, 4) == EndSignature &&
            end + EndRecordSize + readLittle(archive, end + 20, 2) == archive.size())
            break;
        if (end == 0 || archive.size() - end > EndRecordSize + 0xFFFF)
            return std::nullopt;
        --end;
    }
    const std::size_t count = readLittle(archive, end + 10, 2);
    const std::size_t directorySize = readLittle(archive, end + 12, 4);
    const std::size_t directoryOffset = readLittle(archive, end + 16, 4);
    if (directoryOffset + directorySize > end)
        return std::nullopt;

    std::vector<CentralEntry> entries;
    entries.reserve(count);
    std::size_t at = directoryOffset;
    for (std::size_t index = 0; index < count; ++index) {
        if (at + CentralHeaderSize > directoryOffset + directorySize ||
            readLittle(archive, at, 4) != CentralHeaderSignature)
            return std::nullopt;
        const std::size_t nameLength = readLittle(archive, at + 28, 2);
        const std::size_t size = CentralHeaderSize + nameLength + readLittle(archive, at + 30, 2) +
                                 readLittle(archive, at + 32, 2);
        if (at + size > directoryOffset + directorySize)
            return std::nullopt;
        CentralEntry entry{at, size, readLittle(archive, at + 42, 4),
                           archive.substr(at + CentralHeaderSize, nameLength)};
        // Besides keeping the local header readable, this puts every record start below
        // directoryOffset, which the search for a record's end relies on.
        if (entry.localOffset + LocalHeaderSize > directoryOffset)
            return std::nullopt;
        entries.push_back(entry);
        at += size;
    }
    // Each member's record runs up to the next one's, or to the central directory.
    std::vector<std::size_t> starts;
    starts.reserve(entries.size() + 1);
    for (const CentralEntry &entry : entries)
        starts.push_back(entry.localOffset);
    starts.push_back(directoryOffset);
    std::sort(starts.begin(), starts.end());
    // Two entries that share one local record are refused, as the record's end could not be told
    // for each.
    if (std::adjacent_find(starts.begin(), starts.end()) != starts.end())
        return std::nullopt;

    std::string out;
    out.reserve(archive.size() + 4096);
    std::string directory;
    bool found = false;
    for (const CentralEntry &entry : entries) {
        const std::size_t localOffset = entry.localOffset;
        // The first start beyond this one. With starts 0, 120 and 300 (the directory), the record
        // at 120 ends at 300. The directory's own offset is in the list, so a greater start is
        // always found.
        const std::size_t recordEnd = *std::upper_bound(starts.begin(), starts.end(), localOffset);
        std::string central(archive.substr(entry.at, entry.size));
        // The record is about to be appended, so the present length of the output is its new
        // offset.
        writeLittle(central, 42, static_cast<std::uint32_t>(out.size()), 4);
        // Only the first entry of that name is changed; a later one with the same name is copied
        // like the others, along with whatever follows its data.
        if (entry.name != member || found) {
            out.append(archive.substr(localOffset, recordEnd - localOffset));
            directory += central;
            continue;
        }
        found = true;
        if (readLittle(archive, localOffset, 4) != LocalHeaderSignature)
            return std::nullopt;
        const std::uint16_t method =
            static_cast<std::uint16_t>(readLittle(archive, entry.at + 10, 2));
        // The sizes come from the central directory, because the local header may leave them to a
        // record after the data.
        const std::size_t packedSize = readLittle(archive, entry.at + 20, 4);
        const std::size_t size = readLittle(archive, entry.at + 24, 4);
        const std::size_t nameLength = readLittle(archive, localOffset + 26, 2);
        const std::size_t dataAt =
            localOffset + LocalHeaderSize + nameLength + readLittle(archive, localOffset + 28, 2);
        if (dataAt + packedSize > recordEnd)
            return std::nullopt;
        const std::string_view packed = archive.substr(dataAt, packedSize);
        std::optional<std::string> contents;
        if (method == Deflated)
            contents = inflated(packed, size);
        else if (method == Stored && packedSize == size)
            contents = std::string(packed);
        if (!contents)
            return std::nullopt;
        const std::optional<std::string> changed = transform(std::move(*contents));
        if (!changed || changed->size() >= Limit)
            return std::nullopt;
        const std::optional<std::string> repacked = deflated(*changed);
        if (!repacked)
            return std::nullopt;
        const auto crc =
            static_cast<std::uint32_t>(crc32(0L, reinterpret_cast<const Bytef *>(changed->data()),
                                             static_cast<uInt>(changed->size())));
        // The local header again, its sizes in place and no extra field.
        std::string header(archive.substr(localOffset, LocalHeaderSize + nameLength));
        // The sizes now stand in the header and nothing is written after the data, so the flag
        // must go: 0x0808 becomes 0x0800. The directory entry gets the same flags below.
        const auto flags = static_cast<std::uint16_t>(readLittle(header, 6, 2) & ~SizesAfterData);
        writeLittle(header, 6, flags, 2);
        writeLittle(header, 8, Deflated, 2);
        writeLittle(header, 14, crc, 4);
        writeLittle(header, 18, static_cast<std::uint32_t>(repacked->size()), 4);
        writeLittle(header, 22, static_cast<std::uint32_t>(changed->size()), 4);
        writeLittle(header, 28, 0, 2);
        out += header;
        out += *repacked;
        writeLittle(central, 8, flags, 2);
        writeLittle(central, 10, Deflated, 2);
        writeLittle(central, 16, crc, 4);
        writeLittle(central, 20, static_cast<std::uint32_t>(repacked->size()), 4);
        writeLittle(central, 24, static_cast<std::uint32_t>(changed->size()), 4);
        directory += central;
    }
    // The output only grows, so this one check also covers the offsets cut to 32 bits in the loop.
    if (!found || out.size() + directory.size() >= Limit)
        return std::nullopt;
    // The entry counts and the comment stay as they were, since no member is added or removed.
    std::string record(archive.substr(end));
    writeLittle(record, 12, static_cast<std::uint32_t>(directory.size()), 4);
    writeLittle(record, 16, static_cast<std::uint32_t>(out.size()), 4);
    out += directory;
    out += record;
    return out;
}

} // namespace winnow
