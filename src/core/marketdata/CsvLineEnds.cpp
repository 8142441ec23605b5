// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/CsvLineEnds.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define WINNOW_CSV_LINE_ENDS_AVX2 1
#endif

namespace winnow {

namespace {

// Bit i set for a line feed or carriage return at bytes[i], for 64 bytes.
std::uint64_t endsIn64(const char *bytes) {
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    std::uint64_t ends = 0;
    for (std::size_t part = 0; part < 4; ++part) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + part * 16));
        const __m128i found =
            _mm_or_si128(_mm_cmpeq_epi8(block, feed), _mm_cmpeq_epi8(block, carriageReturn));
        ends |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(found)))
                << (part * 16);
    }
    return ends;
#else
    std::uint64_t ends = 0;
    for (std::size_t i = 0; i < 64; ++i) {
        if (bytes[i] == '\n' || bytes[i] == '\r')
            ends |= std::uint64_t(1) << i;
    }
    return ends;
#endif
}

// Writes the offsets of the set bits of marks, plus base, at ends, and returns how many: eight
// always, so that the common words (a line or two) take no branch but the loop's.
inline std::size_t writeEnds(std::uint64_t marks, std::uint16_t base, std::uint16_t *ends) {
    const auto found = static_cast<std::size_t>(std::popcount(marks));
    for (std::size_t i = 0; i < 8; ++i) {
        ends[i] = static_cast<std::uint16_t>(base + std::countr_zero(marks));
        marks &= marks - 1;
    }
    for (std::size_t i = 8; i < found; ++i) {
        ends[i] = static_cast<std::uint16_t>(base + std::countr_zero(marks));
        marks &= marks - 1;
    }
    return found;
}

// Finds the ends of count bytes, 64 bytes a step: the last few are copied into 64 bytes
// padded with bytes that end no line, so that nothing past them is read.
std::size_t findEnds(const char *bytes, std::size_t count, std::uint16_t *ends) {
    std::size_t found = 0;
    std::size_t offset = 0;
    for (; offset + 64 <= count; offset += 64)
        found +=
            writeEnds(endsIn64(bytes + offset), static_cast<std::uint16_t>(offset), ends + found);
    if (offset < count) {
        char padded[64] = {};
        std::memcpy(padded, bytes + offset, count - offset);
        found += writeEnds(endsIn64(padded), static_cast<std::uint16_t>(offset), ends + found);
    }
    return found;
}

#if defined(WINNOW_CSV_LINE_ENDS_AVX2)
__attribute__((target("avx2"))) std::uint64_t endsIn64Avx2(const char *bytes) {
    const __m256i feed = _mm256_set1_epi8('\n');
    const __m256i carriageReturn = _mm256_set1_epi8('\r');
    const auto *halves = reinterpret_cast<const __m256i *>(bytes);
    const __m256i low = _mm256_loadu_si256(halves);
    const __m256i high = _mm256_loadu_si256(halves + 1);
    const __m256i lowEnds =
        _mm256_or_si256(_mm256_cmpeq_epi8(low, feed), _mm256_cmpeq_epi8(low, carriageReturn));
    const __m256i highEnds =
        _mm256_or_si256(_mm256_cmpeq_epi8(high, feed), _mm256_cmpeq_epi8(high, carriageReturn));
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(highEnds)))
               << 32 |
           static_cast<std::uint32_t>(_mm256_movemask_epi8(lowEnds));
}

// The same with AVX2 (and the bit instructions of its processors).
__attribute__((target("avx2,bmi,popcnt"))) std::size_t
findEndsAvx2(const char *bytes, std::size_t count, std::uint16_t *ends) {
    std::size_t found = 0;
    std::size_t offset = 0;
    for (; offset + 64 <= count; offset += 64)
        found += writeEnds(endsIn64Avx2(bytes + offset), static_cast<std::uint16_t>(offset),
                           ends + found);
    if (offset < count) {
        char padded[64] = {};
        std::memcpy(padded, bytes + offset, count - offset);
        found += writeEnds(endsIn64Avx2(padded), static_cast<std::uint16_t>(offset), ends + found);
    }
    return found;
}

bool processorHasAvx2() {
    static const bool Has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                            __builtin_cpu_supports("popcnt");
    return Has;
}
#endif

} // namespace

std::size_t findCsvLineEnds(const char *bytes, std::size_t count, std::uint16_t *ends) {
#if defined(WINNOW_CSV_LINE_ENDS_AVX2)
    if (processorHasAvx2())
        return findEndsAvx2(bytes, count, ends);
#endif
    return findEnds(bytes, count, ends);
}

} // namespace winnow
