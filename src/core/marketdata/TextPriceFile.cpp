// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/TextPriceFile.h"

#include "marketdata/ErrorTexts.h"
#include "marketdata/PriceFileCache.h"
#include "marketdata/ReadOnlyFile.h"
#include "marketdata/TextModeInput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace winnow {

namespace {

// Files larger than this get the set-up check on their start before the rest is read.
constexpr std::int64_t StartCheckedApartBytes = std::int64_t(256) << 10;

// Numbers are read as in the "C" locale whatever locale the program runs in (a desktop
// program takes the user's, which may want a decimal comma).
locale_t classicLocale() {
    static const locale_t Locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return Locale;
}

// Calls onPhysicalLine(start, end) for every physical line [start, end) of text, its line
// feed included. With stopAtTextModeBytes, returns false as soon as it meets a carriage
// return or a Ctrl-Z (the text then needs convertToTextMode first); otherwise returns true.
// One pass over the text, 16 bytes at a time where the processor allows.
template <typename OnPhysicalLine>
bool walkPhysicalLines(std::string_view text, bool stopAtTextModeBytes,
                       OnPhysicalLine &&onPhysicalLine) {
    const char *const data = text.data();
    const std::size_t size = text.size();
    std::size_t start = 0; // of the current physical line
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const __m128i endOfFile = _mm_set1_epi8(TextModeEndOfFile);
    for (; i + 16 <= size; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        if (stopAtTextModeBytes) {
            const __m128i special = _mm_or_si128(_mm_cmpeq_epi8(block, carriageReturn),
                                                 _mm_cmpeq_epi8(block, endOfFile));
            if (_mm_movemask_epi8(special) != 0)
                return false;
        }
        unsigned feeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, feed)));
        while (feeds != 0) {
            const std::size_t end = i + static_cast<std::size_t>(__builtin_ctz(feeds)) + 1;
            onPhysicalLine(start, end);
            start = end;
            feeds &= feeds - 1;
        }
    }
#endif
    for (; i < size; ++i) {
        const char c = data[i];
        if (stopAtTextModeBytes && (c == '\r' || c == TextModeEndOfFile))
            return false;
        if (c == '\n') {
            onPhysicalLine(start, i + 1);
            start = i + 1;
        }
    }
    if (start < size)
        onPhysicalLine(start, size);
    return true;
}

#if defined(__SSE2__)
// Counts the line feeds of the whole 64-byte chunks of text from `next` on, 16 bytes at a
// time, into feeds; they are summed in bytes and added into a total before a byte can
// overflow. Leaves next at the first byte not counted. Returns false as soon as it meets a
// carriage return or a Ctrl-Z when asked to.
bool countFeedsSse2(std::string_view text, bool stopAtTextModeBytes, std::size_t &next,
                    std::int64_t &feeds) {
    const char *const data = text.data();
    const __m128i feed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const __m128i endOfFile = _mm_set1_epi8(TextModeEndOfFile);
    const auto special = [&](__m128i block) {
        return _mm_or_si128(_mm_cmpeq_epi8(block, carriageReturn),
                            _mm_cmpeq_epi8(block, endOfFile));
    };
    __m128i inBytes = _mm_setzero_si128();
    __m128i total = _mm_setzero_si128();
    int chunksInBytes = 0;
    std::size_t i = next;
    for (; i + 64 <= text.size(); i += 64) {
        const auto *chunk = reinterpret_cast<const __m128i *>(data + i);
        const __m128i b0 = _mm_loadu_si128(chunk);
        const __m128i b1 = _mm_loadu_si128(chunk + 1);
        const __m128i b2 = _mm_loadu_si128(chunk + 2);
        const __m128i b3 = _mm_loadu_si128(chunk + 3);
        if (stopAtTextModeBytes) {
            const __m128i any = _mm_or_si128(_mm_or_si128(special(b0), special(b1)),
                                             _mm_or_si128(special(b2), special(b3)));
            if (_mm_movemask_epi8(any) != 0)
                return false;
        }
        const __m128i f0 = _mm_cmpeq_epi8(b0, feed);
        const __m128i f1 = _mm_cmpeq_epi8(b1, feed);
        const __m128i f2 = _mm_cmpeq_epi8(b2, feed);
        const __m128i f3 = _mm_cmpeq_epi8(b3, feed);
        inBytes = _mm_sub_epi8(inBytes, _mm_add_epi8(_mm_add_epi8(f0, f1), _mm_add_epi8(f2, f3)));
        // Each chunk adds at most 4 to a byte.
        if (++chunksInBytes == 63) {
            total = _mm_add_epi64(total, _mm_sad_epu8(inBytes, _mm_setzero_si128()));
            inBytes = _mm_setzero_si128();
            chunksInBytes = 0;
        }
    }
    total = _mm_add_epi64(total, _mm_sad_epu8(inBytes, _mm_setzero_si128()));
    feeds += _mm_cvtsi128_si64(total) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(total, total));
    next = i;
    return true;
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define WINNOW_COUNT_LINES_AVX2 1
// The same count 32 bytes at a time, on processors that have AVX2: every text price file
// is counted whole, and this halves the instructions per chunk.
__attribute__((target("avx2"))) bool countFeedsAvx2(std::string_view text, bool stopAtTextModeBytes,
                                                    std::size_t &next, std::int64_t &feeds) {
    const char *const data = text.data();
    const __m256i feed = _mm256_set1_epi8('\n');
    const __m256i carriageReturn = _mm256_set1_epi8('\r');
    const __m256i endOfFile = _mm256_set1_epi8(TextModeEndOfFile);
    const __m256i zero = _mm256_setzero_si256();
    __m256i inBytes = zero;
    __m256i total = zero;
    int chunksInBytes = 0;
    std::size_t i = next;
    for (; i + 64 <= text.size(); i += 64) {
        const auto *chunk = reinterpret_cast<const __m256i *>(data + i);
        const __m256i b0 = _mm256_loadu_si256(chunk);
        const __m256i b1 = _mm256_loadu_si256(chunk + 1);
        if (stopAtTextModeBytes) {
            const __m256i any =
                _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(b0, carriageReturn),
                                                _mm256_cmpeq_epi8(b0, endOfFile)),
                                _mm256_or_si256(_mm256_cmpeq_epi8(b1, carriageReturn),
                                                _mm256_cmpeq_epi8(b1, endOfFile)));
            if (!_mm256_testz_si256(any, any))
                return false;
        }
        inBytes = _mm256_sub_epi8(
            inBytes, _mm256_add_epi8(_mm256_cmpeq_epi8(b0, feed), _mm256_cmpeq_epi8(b1, feed)));
        // Each chunk adds at most 2 to a byte.
        if (++chunksInBytes == 127) {
            total = _mm256_add_epi64(total, _mm256_sad_epu8(inBytes, zero));
            inBytes = zero;
            chunksInBytes = 0;
        }
    }
    total = _mm256_add_epi64(total, _mm256_sad_epu8(inBytes, zero));
    alignas(32) std::int64_t lanes[4];
    _mm256_store_si256(reinterpret_cast<__m256i *>(lanes), total);
    feeds += lanes[0] + lanes[1] + lanes[2] + lanes[3];
    next = i;
    return true;
}

bool processorHasAvx2() {
    static const bool Has = __builtin_cpu_supports("avx2");
    return Has;
}
#endif

// Counts the lines of text into count: every line feed ends one, and a last line without
// one counts too, however long a line is. See walkPhysicalLines for stopAtTextModeBytes.
// Every text price file is counted whole, so this runs near the speed of memory: a chunk of
// 64 bytes costs a few instructions whatever number of lines ends in it.
bool countLines(std::string_view text, bool stopAtTextModeBytes, std::int64_t &count) {
    count = 0;
    std::size_t next = 0;
    std::int64_t feeds = 0;
#if defined(WINNOW_COUNT_LINES_AVX2)
    if (processorHasAvx2() ? !countFeedsAvx2(text, stopAtTextModeBytes, next, feeds)
                           : !countFeedsSse2(text, stopAtTextModeBytes, next, feeds))
        return false;
#elif defined(__SSE2__)
    if (!countFeedsSse2(text, stopAtTextModeBytes, next, feeds))
        return false;
#endif
    const char *const data = text.data();
    for (std::size_t i = next; i < text.size(); ++i) {
        const char c = data[i];
        if (stopAtTextModeBytes && (c == '\r' || c == TextModeEndOfFile))
            return false;
        if (c == '\n')
            ++feeds;
    }
    const bool unended = !text.empty() && text.back() != '\n';
    count = feeds + (unended ? 1 : 0);
    return true;
}

// Bit i set for a line feed at data[i], for the `length` (at most 16) bytes at data; one
// compare of 16 bytes where the processor allows.
unsigned feedsIn(const char *data, std::size_t length) {
#if defined(__SSE2__)
    if (length == 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('\n'))));
    }
#endif
    unsigned feeds = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (data[i] == '\n')
            feeds |= 1u << i;
    }
    return feeds;
}

// The line feeds of text before a given offset, found from the nearest one down, 16 bytes
// at a time where the processor allows: walking a window of lines back from the end of a
// file costs its own bytes, not a library call for every line.
class FeedsBackward {
public:
    // Line feeds at offsets below `end`.
    FeedsBackward(std::string_view text, std::size_t end)
        : m_data(text.data())
        , m_blockStart(std::min(end, text.size())) {}

    // The offset of the next line feed down, or -1 when there is none.
    std::int64_t next() {
        while (m_feeds == 0) {
            if (m_blockStart == 0)
                return -1;
            loadBlockBelow();
        }
        const int highest = 31 - __builtin_clz(m_feeds);
        m_feeds &= ~(1u << highest);
        return static_cast<std::int64_t>(m_blockStart) + highest;
    }

private:
    // Moves to the (at most) 16 bytes below the current block and takes their line feeds.
    void loadBlockBelow() {
        const std::size_t below = std::min<std::size_t>(m_blockStart, 16);
        m_blockStart -= below;
        m_feeds = feedsIn(m_data + m_blockStart, below);
    }

    const char *m_data;
    std::size_t m_blockStart; // offset of the block whose feeds m_feeds holds
    unsigned m_feeds = 0;     // bit i: a line feed at m_blockStart + i not yet given
};

// The line feeds of text from a given offset on, found from the nearest one up, 16 bytes at
// a time where the processor allows; gives the lengths of the lines from there in order.
class FeedsForward {
public:
    FeedsForward(std::string_view text, std::size_t from)
        : m_text(text)
        , m_blockStart(std::min(from, text.size()))
        , m_blockEnd(m_blockStart) {}

    // The length of the line at offset, its line feed included. Lines are asked for in
    // order, each at the end of the one before.
    std::size_t lineLengthAt(std::size_t offset) {
        offset = std::min(offset, m_text.size());
        const std::int64_t feed = nextFeed();
        if (feed < 0)
            return m_text.size() - offset; // the last line, without a line feed
        m_feeds &= m_feeds - 1;
        return static_cast<std::size_t>(feed) + 1 - offset;
    }

private:
    // The offset of the next line feed not yet taken, or -1 when there is none.
    std::int64_t nextFeed() {
        while (m_feeds == 0) {
            if (m_blockEnd >= m_text.size())
                return -1;
            loadNextBlock();
        }
        return static_cast<std::int64_t>(m_blockStart) + __builtin_ctz(m_feeds);
    }

    void loadNextBlock() {
        m_blockStart = m_blockEnd;
        m_blockEnd = std::min(m_text.size(), m_blockStart + 16);
        m_feeds = feedsIn(m_text.data() + m_blockStart, m_blockEnd - m_blockStart);
    }

    std::string_view m_text;
    std::size_t m_blockStart; // the block whose feeds m_feeds holds
    std::size_t m_blockEnd;
    unsigned m_feeds = 0; // bit i: a line feed at m_blockStart + i not yet taken
};

// Calls onLineStart(offset) for the starts of the lines before the line that starts at
// `end` (or the end of text), the nearest first, until onLineStart returns false or the
// start of the text is reached.
template <typename OnLineStart>
void walkLinesBack(std::string_view text, std::size_t end, OnLineStart &&onLineStart) {
    if (end == 0)
        return;
    // The byte before end ends the line before it, if it is a line feed at all.
    FeedsBackward feeds(text, end - 1);
    while (end > 0) {
        const std::int64_t feed = feeds.next();
        const std::size_t start = feed < 0 ? 0 : static_cast<std::size_t>(feed) + 1;
        if (!onLineStart(start))
            return;
        end = start;
    }
}

// The start offsets of the lines of text, which must hold neither carriage returns nor
// Ctrl-Z bytes, and the end of the text. Returns false when it holds one of them or is too
// long for 32-bit offsets.
bool indexLines(std::string_view text, std::vector<std::uint32_t> &starts) {
    starts.clear();
    if (text.size() >= UINT32_MAX)
        return false;
    const bool plain = walkPhysicalLines(text, true, [&starts](std::size_t start, std::size_t) {
        starts.push_back(static_cast<std::uint32_t>(start));
    });
    if (!plain)
        return false;
    starts.push_back(static_cast<std::uint32_t>(text.size()));
    starts.shrink_to_fit();
    return true;
}

// The set-up check: the first line read again into a buffer of 197 characters holds a tab
// or a line feed, looked for as in a C string.
bool firstLineDelimited(std::string_view content) {
    const std::size_t checked =
        std::min<std::size_t>(content.size(), TextPriceFile::SetupCheckLength);
    for (std::size_t i = 0; i < checked && content[i] != '\0'; ++i) {
        if (content[i] == '\t' || content[i] == '\n')
            return true;
    }
    return false;
}

// Whether the start of a file already shows that it fails the set-up check and holds at
// least 3 lines, so that the rest need not be read: its first 197 characters hold neither a
// tab nor a line end (nor a Ctrl-Z), and its first block ends two lines and begins a third
// before any Ctrl-Z. Otherwise the whole file is read and checked.
bool startFailsSetup(const ReadOnlyFile &file) {
    char start[4096];
    const std::size_t size = file.readAt(0, start, sizeof start);
    const std::string_view setupPart(start,
                                     std::min<std::size_t>(size, TextPriceFile::SetupCheckLength));
    // A carriage return there ends the first line as text mode reads it.
    if (setupPart.find_first_of("\r\x1A") != std::string_view::npos ||
        firstLineDelimited(setupPart))
        return false;
    int lineEnds = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = start[i];
        if (c == TextModeEndOfFile)
            return false;
        if (lineEnds == 2)
            return true; // a third line begins here
        if (c == '\n') {
            ++lineEnds;
        } else if (c == '\r') {
            ++lineEnds;
            if (i + 1 < size && start[i + 1] == '\n')
                ++i;
        }
    }
    return false;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The digits of a decimal and where its point puts them: their value and the number of
// decimals while the value stays exact in a single (at most 2^24, at most ten decimals).
struct DecimalDigits {
    std::uint64_t digits = 0;
    int decimals = 0;
    int count = 0;
    bool exact = true;
};

// Reads the digits at p with an optional point among them; returns their end.
const char *readDecimalDigits(const char *p, DecimalDigits &decimal) {
    constexpr std::uint64_t ExactLimit = 1u << 24;
    for (; isDigit(*p); ++p, ++decimal.count) {
        if (decimal.exact) {
            decimal.digits = decimal.digits * 10 + static_cast<std::uint64_t>(*p - '0');
            decimal.exact = decimal.digits <= ExactLimit;
        }
    }
    if (*p != '.')
        return p;
    for (++p; isDigit(*p); ++p, ++decimal.count) {
        if (decimal.exact) {
            decimal.digits = decimal.digits * 10 + static_cast<std::uint64_t>(*p - '0');
            decimal.exact = decimal.digits <= ExactLimit && ++decimal.decimals <= 10;
        }
    }
    return p;
}

// The end of an exponent at p ("e5", "E-3"), or p itself when there is none.
const char *pastExponent(const char *p) {
    if (*p != 'e' && *p != 'E')
        return p;
    const char *exponent = p + 1;
    if (*exponent == '-' || *exponent == '+')
        ++exponent;
    if (!isDigit(*exponent))
        return p;
    while (isDigit(*exponent))
        ++exponent;
    return exponent;
}

// Reads one number at text and returns the end of it, or text itself when there is none.
// A number is a decimal: white space, an optional sign, digits with an optional point (at
// least one digit), an optional exponent, then white space or the end of the line. Its value
// is strtof's in the "C" locale, and it must be finite: "nan", "inf", hexadecimal numbers,
// numbers beyond the single-precision range and numbers run together with other characters
// ("12.5abc") are no numbers. Plain decimals of up to 2^24 in their digits and at most ten
// decimals, the form of price files, are converted directly: the quotient of two exact
// singles is correctly rounded, as strtof's result is.
const char *parseNumber(const char *text, float &value) {
    static constexpr float PowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                            1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    const char *p = text;
    while (isBlank(*p))
        ++p;
    const char *const start = p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    DecimalDigits decimal;
    p = readDecimalDigits(p, decimal);
    if (decimal.count == 0)
        return text;
    const std::uint64_t digits = decimal.digits;
    const int decimals = decimal.decimals;
    bool exact = decimal.exact;
    if (const char *exponentEnd = pastExponent(p); exponentEnd != p) {
        p = exponentEnd;
        exact = false;
    }
    if (*p != '\0' && !isBlank(*p))
        return text;
    if (exact) {
        const float magnitude = static_cast<float>(digits) / PowersOfTen[decimals];
        value = negative ? -magnitude : magnitude;
        return p;
    }
    // strtof reads exactly the span checked above: it holds no "nan", "inf" or "0x".
    char *end = nullptr;
    const float parsed = strtof_l(start, &end, classicLocale());
    if (end != p || !std::isfinite(parsed))
        return text;
    value = parsed;
    return p;
}

// Reads one number of the form nearly every price file holds, as parseNumber does: white
// space, then at most nine digits with an optional point among them, worth at most 2^24,
// then white space or the end of the line. Returns its end, or nullptr when the number has
// any other form (a sign, an exponent, more digits, no number at all), leaving value alone:
// parseNumber then reads it. One compare and one multiply-add a digit, where parseNumber's
// general loop costs several.
const char *parsePlainNumber(const char *text, float &value) {
    static constexpr float PowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f,
                                            1e5f, 1e6f, 1e7f, 1e8f, 1e9f};
    constexpr std::uint64_t ExactLimit = 1u << 24;
    constexpr std::size_t MostDigits = 9;
    const auto digitOf = [](char c) { return static_cast<unsigned char>(c - '0'); };
    const char *p = text;
    while (isBlank(*p))
        ++p;
    const char *q = p;
    std::uint64_t digits = 0;
    for (unsigned digit = digitOf(*q); digit < 10; digit = digitOf(*++q))
        digits = digits * 10 + digit;
    const auto wholeDigits = static_cast<std::size_t>(q - p);
    std::size_t decimals = 0;
    if (*q == '.') {
        const char *const fraction = ++q;
        for (unsigned digit = digitOf(*q); digit < 10; digit = digitOf(*++q))
            digits = digits * 10 + digit;
        decimals = static_cast<std::size_t>(q - fraction);
    }
    const std::size_t digitCount = wholeDigits + decimals;
    // More than nine digits may have wrapped `digits` around: parseNumber reads those.
    if (digitCount == 0 || digitCount > MostDigits || digits > ExactLimit ||
        (*q != '\0' && !isBlank(*q)))
        return nullptr;
    value = static_cast<float>(digits) / PowersOfTen[decimals];
    return q;
}

// Reads the five numbers of a data line straight from the line's own bytes when each has
// the plain form parsePlainNumber reads (nearly every price line), with the value it gives:
// the line's end (or a zero byte) ends a number as the end of the copied line does. Returns
// false, leaving the record alone, when any of them has another form or is missing; the
// line is then read from its copy.
bool parsePlainLine(std::string_view line, PriceRecord &record) {
    static constexpr float PowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f,
                                            1e5f, 1e6f, 1e7f, 1e8f, 1e9f};
    constexpr std::uint64_t ExactLimit = 1u << 24;
    constexpr std::size_t MostDigits = 9;
    const auto digitOf = [](char c) { return static_cast<unsigned char>(c - '0'); };
    const char *p = line.data();
    const char *const end = p + line.size();
    float values[5];
    for (float &value : values) {
        while (p < end && isBlank(*p))
            ++p;
        const char *const start = p;
        std::uint64_t digits = 0;
        for (; p < end && digitOf(*p) < 10; ++p)
            digits = digits * 10 + digitOf(*p);
        const auto wholeDigits = static_cast<std::size_t>(p - start);
        std::size_t decimals = 0;
        if (p < end && *p == '.') {
            const char *const fraction = ++p;
            for (; p < end && digitOf(*p) < 10; ++p)
                digits = digits * 10 + digitOf(*p);
            decimals = static_cast<std::size_t>(p - fraction);
        }
        const std::size_t digitCount = wholeDigits + decimals;
        if (digitCount == 0 || digitCount > MostDigits || digits > ExactLimit ||
            (p < end && *p != '\0' && !isBlank(*p)))
            return false;
        value = static_cast<float>(digits) / PowersOfTen[decimals];
    }
    record.Date = values[0];
    record.High = values[1];
    record.Low = values[2];
    record.Close = values[3];
    record.Vol = values[4];
    return true;
}

} // namespace

bool TextPriceFile::open(const std::string &path, std::string &errorText, FileOperations &files) {
    return openChecked(loadFile(path, nullptr, files, true), errorText);
}

bool TextPriceFile::open(const std::string &path, std::string &errorText, PriceFileCache &cache) {
    return openChecked(loadFile(path, &cache, cache.files(), true), errorText);
}

bool TextPriceFile::openChecked(Loading loading, std::string &errorText) const {
    switch (loading) {
    case Loading::Loaded:
        return check(errorText);
    case Loading::Failed:
        errorText = ErrorText::TextCannotFindDataFile;
        return false;
    case Loading::WrongSetup:
        errorText = ErrorText::TextWrongSetup;
        return false;
    case Loading::TooLarge:
        errorText = ErrorText::TextFileTooLarge;
        return false;
    case Loading::Changed:
        errorText = ErrorText::FileChangedWhileRead;
        return false;
    }
    return false;
}

bool TextPriceFile::check(std::string &errorText) const {
    if (m_lineCount < 3) {
        errorText = ErrorText::TextTooFewLines;
        return false;
    }
    if (!m_delimited) {
        errorText = ErrorText::TextWrongSetup;
        return false;
    }
    return true;
}

bool TextPriceFile::load(const std::string &path, FileOperations &files) {
    return loadFile(path, nullptr, files, false) == Loading::Loaded;
}

bool TextPriceFile::load(const std::string &path, PriceFileCache &cache) {
    return loadFile(path, &cache, cache.files(), false) == Loading::Loaded;
}

TextPriceFile::Loading TextPriceFile::loadFile(const std::string &path, PriceFileCache *cache,
                                               FileOperations &files, bool checkStart) {
    reset();
    bool exists = false;
    if (!cache)
        m_file = ReadOnlyFile(files);
    if (!(cache ? cache->open(path, m_file, exists) : m_file.open(path, exists)))
        return Loading::Failed;
    if (cache) {
        if (std::shared_ptr<const TextLineIndex> index =
                cache->findLineIndex(m_file.path(), m_file.stamp())) {
            // Read before at this size and modification time: only the windows' lines are
            // read.
            m_lineCount = index->lineCount();
            m_delimited = index->delimited;
            m_index = std::move(index);
            return Loading::Loaded;
        }
    }
    const auto give = [this](Loading loading) {
        m_file.close();
        if (loading != Loading::Loaded)
            reset();
        return loading;
    };
    if (m_file.size() > MaximumFileBytes)
        return give(Loading::TooLarge);
    // A small file is read whole at once and checked from its bytes: the check of its start
    // first would cost a read of its own for every price file.
    if (checkStart && m_file.size() > StartCheckedApartBytes && startFailsSetup(m_file))
        return give(Loading::WrongSetup);
    try {
        std::string bytes = std::move(m_readBuffer);
        m_readBuffer = std::string();
        if (!m_file.readAll(bytes, static_cast<std::size_t>(MaximumFileBytes)))
            return give(Loading::Failed);
        if (m_file.changedSinceOpened()) {
            // Written to while it was read: the bytes may mix two versions. Read once more.
            const std::string found = m_file.path();
            m_file.close();
            if (!m_file.openExactly(found, exists))
                return give(Loading::Failed);
            if (m_file.size() > MaximumFileBytes)
                return give(Loading::TooLarge);
            if (!m_file.readAll(bytes, static_cast<std::size_t>(MaximumFileBytes)))
                return give(Loading::Failed);
            if (m_file.changedSinceOpened())
                return give(Loading::Changed);
        }
        auto index = cache ? std::make_shared<TextLineIndex>() : nullptr;
        if (!index || !indexLines(bytes, index->starts)) {
            takeContent(std::move(bytes));
            return give(Loading::Loaded);
        }
        // This computation reads its windows from the bytes at hand.
        index->delimited = firstLineDelimited(bytes);
        m_content = std::move(bytes);
        m_cursor = {};
        m_lineCount = index->lineCount();
        m_delimited = index->delimited;
        cache->storeLineIndex(m_file.path(), m_file.stamp(), std::move(index));
    } catch (const std::bad_alloc &) {
        return give(Loading::TooLarge);
    }
    return give(Loading::Loaded);
}

void TextPriceFile::reset() {
    m_file.close();
    m_index.reset();
    m_window.clear();
    m_content.clear();
    prepare();
}

void TextPriceFile::takeContent(std::string bytes) {
    m_content = std::move(bytes);
    m_cursor = {};
    // Most files have neither carriage returns nor Ctrl-Z: one pass counts their lines.
    if (!countLines(m_content, true, m_lineCount)) {
        convertToTextMode(m_content);
        prepare();
    }
    m_delimited = firstLineDelimited(m_content);
}

std::string TextPriceFile::takeReadBuffer() {
    // The storage of a rare large file is let go rather than kept for the files after it.
    constexpr std::size_t KeptBytes = std::size_t(4) << 20;
    std::string buffer = m_content.capacity() >= m_readBuffer.capacity() ? std::move(m_content)
                                                                         : std::move(m_readBuffer);
    reset();
    m_readBuffer = std::string();
    if (buffer.capacity() > KeptBytes)
        return {};
    return buffer;
}

void TextPriceFile::setContent(std::string content) {
    reset();
    m_content = std::move(content);
    prepare();
    m_delimited = firstLineDelimited(m_content);
}

void TextPriceFile::prepare() {
    m_lineCount = countTextLines(m_content);
    m_cursor = {};
}

std::size_t TextPriceFile::lineLengthAt(std::size_t offset) const {
    const std::size_t feed = std::string_view(m_content).find('\n', offset);
    if (feed == std::string_view::npos)
        return m_content.size() - offset; // the last line, without a line feed
    return feed + 1 - offset;
}

std::size_t TextPriceFile::offsetOfLine(std::int64_t k) const {
    // Walk from whichever known point is nearest: the start, the last line reached, or the
    // end of the file (line lineCount() starts at the end).
    Cursor from = m_cursor;
    const std::int64_t fromCursor = k >= from.line ? k - from.line : from.line - k;
    if (k < fromCursor) {
        from = {};
    }
    if (m_lineCount - k < std::min(fromCursor, k)) {
        from = {m_lineCount, m_content.size()};
    }

    while (from.line < k) {
        from.offset += lineLengthAt(from.offset);
        ++from.line;
    }
    if (from.line > k) {
        walkLinesBack(m_content, from.offset, [&from, k](std::size_t start) {
            from.offset = start;
            return --from.line > k;
        });
    }
    m_cursor = from;
    return from.offset;
}

std::string_view TextPriceFile::readIndexedLines(std::int64_t first, std::int64_t end) const {
    const std::vector<std::uint32_t> &starts = m_index->starts;
    const std::size_t begin = starts[static_cast<std::size_t>(first)];
    const std::size_t length = starts[static_cast<std::size_t>(end)] - begin;
    m_window.resize(length);
    // A file cut short since it was indexed gives only the bytes it still has.
    m_window.resize(m_file.readAt(static_cast<std::int64_t>(begin), m_window.data(), length));
    return m_window;
}

std::string_view TextPriceFile::line(std::int64_t k) const {
    if (k < 0 || k >= m_lineCount)
        return {};
    if (m_index)
        return readIndexedLines(k, k + 1);
    const std::size_t offset = offsetOfLine(k);
    return std::string_view(m_content).substr(offset, lineLengthAt(offset));
}

bool TextPriceFile::readLine(std::int64_t k, PriceRecord &record) const {
    if (k < 0 || k >= m_lineCount)
        return false;
    return ParseDataLine(line(k), record) == 5;
}

void TextPriceFile::forEachLine(
    std::int64_t first, std::int64_t count,
    const std::function<void(std::int64_t, std::string_view)> &onLine) const {
    first = std::max<std::int64_t>(first, 0);
    if (count <= 0 || first >= m_lineCount)
        return;
    const std::int64_t end = count >= m_lineCount - first ? m_lineCount : first + count;
    if (m_index) {
        // One positioned read of the window's lines.
        const std::string_view bytes = readIndexedLines(first, end);
        const std::vector<std::uint32_t> &starts = m_index->starts;
        const std::size_t begin = starts[static_cast<std::size_t>(first)];
        for (std::int64_t k = first; k < end; ++k) {
            const std::size_t start = starts[static_cast<std::size_t>(k)] - begin;
            if (start >= bytes.size())
                break;
            const std::size_t stop = std::min<std::size_t>(
                starts[static_cast<std::size_t>(k) + 1] - begin, bytes.size());
            onLine(k, bytes.substr(start, stop - start));
        }
        return;
    }
    // A window near the end, where computations read, is reached walking back from the end
    // and left with the cursor on its first line, as the earlier windows are read next; one
    // nearer the start is walked forward to and left with the cursor past its end.
    const bool nearerEnd = m_lineCount - end <= first;
    const std::size_t firstOffset = offsetOfLine(first);
    const std::string_view content = m_content;
    FeedsForward feeds(content, firstOffset);
    std::size_t offset = firstOffset;
    for (std::int64_t k = first; k < end; ++k) {
        const std::size_t length = feeds.lineLengthAt(offset);
        onLine(k, content.substr(offset, length));
        offset += length;
    }
    m_cursor = nearerEnd ? Cursor{first, firstOffset} : Cursor{end, offset};
}

void TextPriceFile::forEachLineBack(
    std::int64_t first, std::int64_t count,
    const std::function<void(std::int64_t, std::string_view)> &onLine) const {
    first = std::max<std::int64_t>(first, 0);
    if (count <= 0 || first >= m_lineCount)
        return;
    const std::int64_t end = count >= m_lineCount - first ? m_lineCount : first + count;
    if (m_index) {
        // The window's lines come from one positioned read whichever way they are given.
        std::vector<std::pair<std::int64_t, std::string_view>> lines;
        forEachLine(first, end - first, [&lines](std::int64_t k, std::string_view text) {
            lines.emplace_back(k, text);
        });
        for (auto line = lines.rbegin(); line != lines.rend(); ++line)
            onLine(line->first, line->second);
        return;
    }
    const std::string_view content = m_content;
    std::size_t lineEnd = offsetOfLine(end);
    std::int64_t k = end;
    walkLinesBack(content, lineEnd, [&](std::size_t start) {
        onLine(--k, content.substr(start, lineEnd - start));
        lineEnd = start;
        return k > first;
    });
    // Earlier windows are read next.
    m_cursor = {k, lineEnd};
}

std::int64_t
TextPriceFile::readWindow(std::int64_t first, std::int64_t count,
                          const std::function<void(const PriceRecord &)> &onDataLine) const {
    std::int64_t dataLines = 0;
    forEachLine(first, count, [&](std::int64_t, std::string_view text) {
        PriceRecord record;
        if (ParseDataLine(text, record) == 5) {
            onDataLine(record);
            ++dataLines;
        }
    });
    return dataLines;
}

bool OpenTextPriceFile(const std::string &path, TextPriceFile &file, std::string &errorText) {
    return file.open(path, errorText);
}

std::int64_t countTextLines(std::string_view text) {
    std::int64_t count = 0;
    countLines(text, false, count);
    return count;
}

int ParseDataLine(std::string_view line, PriceRecord &record) {
    // strtof wants a terminated string; a zero byte inside the line ends it as it would in
    // the line buffer. A line longer than ParsedLineLength is cut there and marked with a
    // character that ends no number, so that a number the cut runs through is no number.
    constexpr std::size_t Kept = TextPriceFile::ParsedLineLength;
    if (line.size() <= Kept && parsePlainLine(line, record))
        return 5;
    char buffer[Kept + 2];
    const std::size_t length = std::min(line.size(), Kept);
    std::memcpy(buffer, line.data(), length);
    std::size_t end = length;
    if (line.size() > Kept)
        buffer[end++] = 'x';
    buffer[end] = '\0';
    float *const targets[5] = {&record.Date, &record.High, &record.Low, &record.Close, &record.Vol};
    int parsed = 0;
    const char *next = buffer;
    for (float *target : targets) {
        const char *numberEnd = parsePlainNumber(next, *target);
        if (!numberEnd)
            numberEnd = parseNumber(next, *target);
        if (numberEnd == next)
            break;
        next = numberEnd;
        ++parsed;
    }
    return parsed;
}

} // namespace winnow
