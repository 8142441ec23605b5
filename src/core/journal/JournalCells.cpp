// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/JournalCells.h"

#include <cstdint>

namespace winnow {

// Packs a list of texts into one blob and takes it apart again. Each text follows its own byte
// length, so no separator or escaping is needed, and decoding yields either the whole list or
// nothing.
std::string encodeJournalCells(const std::vector<std::string> &cells) {
    std::string blob;
    for (const std::string &cell : cells) {
        std::uint64_t length = cell.size();
        // The loop body runs at least once, so an empty cell still writes a zero length byte. A
        // length of 200 becomes 0xC8 0x01: the low seven bits with the continuation bit, then the
        // remaining 1.
        do {
            const auto low = static_cast<unsigned char>(length & 0x7f);
            length >>= 7;
            blob += static_cast<char>(length ? low | 0x80 : low);
        } while (length);
        blob += cell;
    }
    return blob;
}

std::optional<std::vector<std::string>> decodeJournalCells(std::string_view blob) {
    constexpr int MaximumLengthBytes = 5;
    std::vector<std::string> cells;
    std::size_t position = 0;
    while (position < blob.size()) {
        std::uint64_t length = 0;
        int shift = 0;
        for (int count = 0;; ++count) {
            if (count == MaximumLengthBytes || position >= blob.size())
                return std::nullopt;
            const auto byte = static_cast<unsigned char>(blob[position++]);
            length |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            shift += 7;
            if ((byte & 0x80) == 0)
                break;
        }
        // Comparing with the bytes left, rather than adding length to position, cannot overflow.
        if (length > blob.size() - position)
            return std::nullopt;
        cells.emplace_back(blob.substr(position, static_cast<std::size_t>(length)));
        position += static_cast<std::size_t>(length);
    }
    return cells;
}

} // namespace winnow
