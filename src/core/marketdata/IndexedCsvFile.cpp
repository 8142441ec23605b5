// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/IndexedCsvFile.h"

#include "marketdata/CsvLineEnds.h"
#include "marketdata/CsvLineScan.h"
#include "marketdata/ErrorTexts.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace winnow {

namespace {

// The position of the last line feed or carriage return of text, or npos: the last line
// feed at memrchr speed, then a carriage return only after it.
std::size_t lastLineEnd(std::string_view text) {
    const char *const base = text.data();
    const void *feed = memrchr(base, '\n', text.size());
    const std::size_t after =
        feed ? static_cast<std::size_t>(static_cast<const char *>(feed) - base) + 1 : 0;
    if (const void *cr = memrchr(base + after, '\r', text.size() - after))
        return static_cast<std::size_t>(static_cast<const char *>(cr) - base);
    return feed ? after - 1 : std::string_view::npos;
}

bool startsWithUtf16Mark(const char (&mark)[2]) {
    const auto first = static_cast<unsigned char>(mark[0]);
    const auto second = static_cast<unsigned char>(mark[1]);
    return (first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF);
}

} // namespace

void IndexedCsvFile::reset() {
    m_file.close();
    m_fromText = false;
    m_text.clear();
    m_size = 0;
    m_blockSize = 0;
    m_blockStart = 0;
    m_readFailed = false;
    m_header = CsvHeader();
    m_newestFirst = false;
    m_order = CsvDateOrder();
    m_dataBegin = 0;
    m_lineCount = 0;
    m_firstDataLine = 0;
    m_startCursor = m_endCursor = 0;
    m_fromStart.clear();
    m_fromEnd.clear();
}

bool IndexedCsvFile::open(const std::string &path, bool adjustedClose, std::string &errorText,
                          FileOperations &files) {
    // A file written to while it was indexed is indexed once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        reset();
        m_adjustedClose = adjustedClose;
        m_file = ReadOnlyFile(files);
        if (!m_file.open(path)) {
            errorText = ErrorText::TextCannotFindDataFile;
            return false;
        }
        if (m_file.size() > MaximumCsvFileBytes) {
            reset();
            errorText = ErrorText::TextFileTooLarge;
            return false;
        }
        m_size = m_file.size();
        char mark[2] = {};
        if (m_size >= 2 && m_file.readAt(0, mark, 2) == 2 && startsWithUtf16Mark(mark)) {
            // Held as its text: a UTF-16 file is converted whole.
            std::string bytes;
            if (!readCsvText(path, files, bytes, errorText)) {
                reset();
                return false;
            }
            return openText(std::move(bytes), adjustedClose, errorText);
        }
        bool indexed = false;
        try {
            indexed = index();
        } catch (const std::bad_alloc &) {
            reset();
            errorText = ErrorText::TextFileTooLarge;
            return false;
        }
        if (m_readFailed) {
            reset();
            errorText = ErrorText::TextCannotFindDataFile;
            return false;
        }
        if (m_file.changedSinceOpened())
            continue;
        if (!indexed) {
            reset();
            errorText = ErrorText::TextWrongSetup;
            return false;
        }
        return checkOpened(errorText);
    }
    reset();
    errorText = ErrorText::FileChangedWhileRead;
    return false;
}

bool IndexedCsvFile::openText(std::string text, bool adjustedClose, std::string &errorText) {
    if (!parse(std::move(text), adjustedClose)) {
        errorText = ErrorText::TextWrongSetup;
        return false;
    }
    return checkOpened(errorText);
}

bool IndexedCsvFile::checkOpened(std::string &errorText) {
    if (recordBack(2))
        return true;
    // Fewer than 3 records: the walks have met, and every record is at hand.
    const auto records = static_cast<std::int64_t>(m_fromStart.size() + m_fromEnd.size());
    errorText = csvFewRecordsError(records, m_lineCount, m_firstDataLine);
    return false;
}

bool IndexedCsvFile::parse(std::string text, bool adjustedClose) {
    reset();
    m_adjustedClose = adjustedClose;
    std::string decoded;
    if (decodeUtf16Csv(text, decoded))
        text = std::move(decoded);
    m_text = std::move(text);
    m_fromText = true;
    m_size = static_cast<std::int64_t>(m_text.size());
    if (!index()) {
        reset();
        return false;
    }
    return true;
}

std::string_view IndexedCsvFile::bytes(std::int64_t begin, std::int64_t end, bool backwards) {
    if (m_fromText)
        return std::string_view(m_text).substr(static_cast<std::size_t>(begin),
                                               static_cast<std::size_t>(end - begin));
    if (begin < m_blockStart || end > blockEnd()) {
        // The block a walk goes on into: before `end` walking back, from `begin` forwards.
        constexpr auto Block = static_cast<std::int64_t>(BlockBytes);
        const std::int64_t start =
            backwards ? std::max<std::int64_t>(0, std::min(m_size, end) - Block) : begin;
        const auto length = static_cast<std::size_t>(std::min(m_size, start + Block) - start);
        if (length > m_blockCapacity) {
            // Left unset: the read fills it.
            m_blockBytes = std::make_unique_for_overwrite<char[]>(length);
            m_blockCapacity = length;
        }
        const std::size_t got = m_file.readAt(start, m_blockBytes.get(), length);
        if (got < length) {
            // Cut short by an error or by a file cut since it was opened: what is missing
            // reads as no line.
            m_readFailed = true;
            std::fill(m_blockBytes.get() + got, m_blockBytes.get() + length, '\0');
        }
        m_blockStart = start;
        m_blockSize = length;
    }
    return std::string_view(m_blockBytes.get() + (begin - m_blockStart),
                            static_cast<std::size_t>(end - begin));
}

std::string_view IndexedCsvFile::chunkFrom(std::int64_t offset) {
    if (m_fromText)
        return bytes(offset, m_size, false);
    const bool held = offset >= m_blockStart && offset < blockEnd();
    return bytes(offset,
                 held ? blockEnd()
                      : std::min(m_size, offset + static_cast<std::int64_t>(BlockBytes)),
                 false);
}

std::int64_t IndexedCsvFile::lineEndFrom(std::int64_t offset) {
    while (offset < m_size) {
        const std::string_view chunk = chunkFrom(offset);
        // Line feeds at memchr speed; a carriage return only before the first of them.
        const void *feed = std::memchr(chunk.data(), '\n', chunk.size());
        const std::size_t feedAt =
            feed ? static_cast<std::size_t>(static_cast<const char *>(feed) - chunk.data())
                 : chunk.size();
        if (const void *cr = std::memchr(chunk.data(), '\r', feedAt))
            return offset + (static_cast<const char *>(cr) - chunk.data());
        if (feed)
            return offset + static_cast<std::int64_t>(feedAt);
        offset += static_cast<std::int64_t>(chunk.size());
    }
    return m_size;
}

IndexedCsvFile::Span IndexedCsvFile::lineFrom(std::int64_t start) {
    Span line;
    line.start = start;
    line.end = lineEndFrom(start);
    line.next = line.end;
    if (line.end < m_size) {
        line.next = line.end + 1;
        if (byteAt(line.end, false) == '\r' && line.next < m_size &&
            byteAt(line.next, false) == '\n')
            ++line.next;
    }
    return line;
}

IndexedCsvFile::Span IndexedCsvFile::lineBefore(std::int64_t next) {
    Span line;
    line.next = next;
    std::int64_t end = next;
    // The line end before next, when there is one: a line feed, a carriage return and line
    // feed, or a carriage return.
    if (end > m_dataBegin) {
        const char last = byteAt(end - 1, true);
        if (last == '\n') {
            --end;
            if (end > m_dataBegin && byteAt(end - 1, true) == '\r')
                --end;
        } else if (last == '\r') {
            --end;
        }
    }
    line.end = end;
    constexpr auto Block = static_cast<std::int64_t>(BlockBytes);
    std::int64_t start = end;
    while (start > m_dataBegin) {
        // The block at hand up to start, or a block that ends at start.
        const bool held = !m_fromText && start > m_blockStart && start <= blockEnd();
        const std::int64_t begin =
            m_fromText ? m_dataBegin : std::max(m_dataBegin, held ? m_blockStart : start - Block);
        const std::string_view chunk = bytes(begin, start, true);
        const std::size_t found = lastLineEnd(chunk);
        if (found != std::string_view::npos) {
            start = begin + static_cast<std::int64_t>(found) + 1;
            break;
        }
        start = begin;
    }
    line.start = start;
    return line;
}

std::string_view IndexedCsvFile::lineText(const Span &line, bool backwards) {
    if (line.end - line.start > static_cast<std::int64_t>(MaximumCsvLineBytes))
        return {};
    return bytes(line.start, line.end, backwards);
}

bool IndexedCsvFile::readLine(std::string_view text, PriceRecord &record) {
    return readCsvLine(text, m_header, m_adjustedClose, record, m_fields);
}

namespace {

// The start of a line that runs on from one block into the next, and how the block before
// ended. A line longer than a data line may be keeps no text, only that it is too long.
struct CarriedLine {
    std::string text;
    bool tooLong = false;
    bool afterReturn = false; // the block before ended on a carriage return

    bool any() const { return !text.empty() || tooLong; }
    std::string_view shown() const { return tooLong ? std::string_view() : std::string_view(text); }
    void clear() {
        text.clear();
        tooLong = false;
    }

    // Where the line after a line end at stop of block starts.
    std::size_t lineAfter(std::string_view block, std::size_t stop) {
        std::size_t next = stop + 1;
        if (block[stop] == '\r') {
            if (next < block.size() && block[next] == '\n')
                ++next;
            else if (next == block.size())
                afterReturn = true;
        }
        return next;
    }

    // Adds the block's text from start up to the first line end; returns where that end is,
    // the size of the block when the line runs on past it.
    std::size_t extend(std::string_view block, std::size_t start) {
        const std::size_t found = block.find_first_of("\r\n", start);
        const std::size_t stop = found == std::string_view::npos ? block.size() : found;
        const std::string_view piece = block.substr(start, stop - start);
        tooLong = tooLong || text.size() + piece.size() > MaximumCsvLineBytes;
        if (tooLong)
            text.clear();
        else
            text.append(piece);
        return stop;
    }

    // Starts a line that runs on with the rest of a block.
    void carry(std::string_view rest) {
        tooLong = rest.size() > MaximumCsvLineBytes;
        if (!tooLong)
            text.assign(rest);
    }
};

} // namespace

// Calls onLine(text, tooLong) for every line of the data in file order, without its line end,
// reading the blocks in turn: a line that runs on into the next block is carried over, one
// longer than a data line may be is given as tooLong, without its text.
template <typename OnLine> void IndexedCsvFile::forEachLineForwards(OnLine &&onLine) {
    CarriedLine carried;
    for (std::int64_t offset = m_dataBegin; offset < m_size;) {
        // The rest of the block the header was read from, then a block at a time.
        const std::string_view chunk = chunkFrom(offset);
        offset += static_cast<std::int64_t>(chunk.size());
        const std::size_t size = chunk.size();
        std::size_t start = carried.afterReturn && size > 0 && chunk[0] == '\n' ? 1 : 0;
        carried.afterReturn = false;
        if (carried.any()) {
            // The end of the line the block before left unended, if it is in this block.
            const std::size_t stop = carried.extend(chunk, start);
            if (stop == size)
                continue;
            onLine(carried.shown(), carried.tooLong);
            carried.clear();
            start = carried.lineAfter(chunk, stop);
        }
        // The lines wholly in this block.
        forEachCsvLineEnd(chunk, [&](std::size_t stop) {
            // Before start: the line feed after a carriage return, or the end of the line
            // carried into this block.
            if (stop < start)
                return true;
            const std::string_view piece = chunk.substr(start, stop - start);
            const bool tooLong = piece.size() > MaximumCsvLineBytes;
            onLine(tooLong ? std::string_view() : piece, tooLong);
            start = carried.lineAfter(chunk, stop);
            return true;
        });
        // No line end after start in this block: the line runs on.
        if (start < size)
            carried.carry(chunk.substr(start));
    }
    // A last line without a line end.
    if (carried.any())
        onLine(carried.shown(), carried.tooLong);
}

// One pass over the lines: their number, and whether their dates run strictly one way. The
// walks start at the two ends; a file whose dates stray is read whole and put in order.
bool IndexedCsvFile::index() {
    const Span header = lineFrom(0);
    if (header.end > static_cast<std::int64_t>(MaximumCsvLineBytes) ||
        !readCsvHeader(bytes(0, header.end, false), m_header))
        return false;
    m_dataBegin = header.next;
    CsvLineScan scan(m_header);
    for (std::int64_t offset = m_dataBegin; offset < m_size;) {
        // The rest of the block the header was read from, then a block at a time.
        const std::string_view chunk = chunkFrom(offset);
        offset += static_cast<std::int64_t>(chunk.size());
        scan.addBlock(chunk);
    }
    scan.finish();
    m_lineCount = scan.dataLines();
    m_firstDataLine = scan.firstDataLine();
    m_startCursor = m_dataBegin;
    m_endCursor = m_size;
    if (!scan.oneWay())
        readAllInOrder();
    else
        m_newestFirst = scan.falling();
    return true;
}

void IndexedCsvFile::readAllInOrder() {
    std::vector<PriceRecord> records;
    PriceRecord record;
    forEachLineForwards([&](std::string_view text, bool tooLong) {
        if (!tooLong && readLine(text, record))
            records.push_back(record);
    });
    m_order = putCsvRecordsInDateOrder(records);
    m_newestFirst = false;
    m_fromStart = std::move(records);
    m_fromEnd.clear();
    m_startCursor = m_endCursor = m_size;
}

bool IndexedCsvFile::stepFromStart() {
    if (walksMet())
        return false;
    const Span line = lineFrom(m_startCursor);
    m_startCursor = std::min(line.next, m_endCursor);
    const std::string_view text = lineText(line, false);
    PriceRecord record;
    if (!text.empty() && readLine(text, record))
        m_fromStart.push_back(record);
    return true;
}

bool IndexedCsvFile::stepFromEnd() {
    if (walksMet())
        return false;
    const Span line = lineBefore(m_endCursor);
    m_endCursor = std::max(line.start, m_startCursor);
    const std::string_view text = lineText(line, true);
    PriceRecord record;
    if (!text.empty() && readLine(text, record))
        m_fromEnd.push_back(record);
    return true;
}

std::optional<PriceRecord> IndexedCsvFile::recordBack(std::int64_t back) {
    if (back < 0)
        return std::nullopt;
    const auto wanted = static_cast<std::uint64_t>(back);
    std::vector<PriceRecord> &newest = m_newestFirst ? m_fromStart : m_fromEnd;
    const std::vector<PriceRecord> &oldest = m_newestFirst ? m_fromEnd : m_fromStart;
    while (wanted >= newest.size() && stepNewest()) {
    }
    if (wanted < newest.size())
        return newest[static_cast<std::size_t>(wanted)];
    const std::uint64_t total = oldest.size() + newest.size();
    if (wanted >= total)
        return std::nullopt;
    return oldest[static_cast<std::size_t>(total - 1 - wanted)];
}

std::optional<PriceRecord> IndexedCsvFile::recordFromOldest(std::int64_t k) {
    if (k < 0)
        return std::nullopt;
    const auto wanted = static_cast<std::uint64_t>(k);
    std::vector<PriceRecord> &oldest = m_newestFirst ? m_fromEnd : m_fromStart;
    const std::vector<PriceRecord> &newest = m_newestFirst ? m_fromStart : m_fromEnd;
    while (wanted >= oldest.size() && stepOldest()) {
    }
    if (wanted < oldest.size())
        return oldest[static_cast<std::size_t>(wanted)];
    const std::uint64_t total = oldest.size() + newest.size();
    if (wanted >= total)
        return std::nullopt;
    return newest[static_cast<std::size_t>(total - 1 - wanted)];
}

} // namespace winnow
