// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/SilentUserInteraction.h"
#include "app/UserInteraction.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace winnow::fuzzing {

// A user who sees nothing and answers no.
class SilentNoUserInteraction : public SilentUserInteraction {
public:
    SilentNoUserInteraction()
        : SilentUserInteraction(false) {}
};

// The file a fuzzer input stands for, so that short inputs reach a reader's largest files:
// mostly the input as it is, but in some inputs the record after the header stands there
// 2, 4, 8 and so on up to `maximumCount` times, each size in half as many inputs as the one
// below it (the first in 2 x 2^rarity inputs). Which inputs expand, and how far, follows a
// hash of their bytes that the fuzzer cannot steer towards, so every size of file takes about
// the same small share of the run however the corpus grows.
class ExpandedFile {
public:
    ExpandedFile(const std::uint8_t *data, std::size_t size, std::size_t headerSize,
                 std::size_t recordSize, std::size_t maximumCount, int rarity)
        : m_bytes(reinterpret_cast<const char *>(data), size) {
        if (size < headerSize + recordSize)
            return;
        const int level = std::countr_zero(hashOf(m_bytes)) - rarity;
        if (level < 1)
            return;
        const std::size_t count =
            level >= 31 ? maximumCount : std::min(std::size_t{1} << level, maximumCount);
        m_expanded.reserve(size + recordSize * (count - 1));
        m_expanded.append(m_bytes.substr(0, headerSize));
        const std::string_view record = m_bytes.substr(headerSize, recordSize);
        for (std::size_t i = 0; i < count; ++i)
            m_expanded.append(record);
        m_expanded.append(m_bytes.substr(headerSize + recordSize));
        m_bytes = m_expanded;
    }
    ExpandedFile(const ExpandedFile &) = delete;
    ExpandedFile &operator=(const ExpandedFile &) = delete;

    std::string_view bytes() const { return m_bytes; }

    // The 32-bit FNV-1a hash.
    static std::uint32_t hashOf(std::string_view bytes) {
        std::uint32_t hash = 2166136261u;
        for (const char c : bytes)
            hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        return hash;
    }

private:
    std::string_view m_bytes;
    std::string m_expanded;
};

// Stops the run when an expectation about the reader's results fails.
inline void require(bool condition) {
    if (!condition)
        __builtin_trap();
}

} // namespace winnow::fuzzing
