#include "marketdata/IndexedCsvFile.h"

#include "marketdata/ErrorTexts.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace winnow {

namespace {

bool isBlankLine(std::string_view line) {
    for (char c : line) {
        if (c != ' ' && c != '\t')
            return false;
    }
    return true;
}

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
    m_block.clear();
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
    const auto held = static_cast<std::int64_t>(m_block.size());
    if (begin < m_blockStart || end > m_blockStart + held) {
        // The block a walk goes on into: before `end` walking back, from `begin` forwards.
        constexpr auto Block = static_cast<std::int64_t>(BlockBytes);
        const std::int64_t start =
            backwards ? std::max<std::int64_t>(0, std::min(m_size, end) - Block) : begin;
        const std::int64_t length = std::min(m_size, start + Block) - start;
        m_block.resize(static_cast<std::size_t>(length));
        const std::size_t got = m_file.readAt(start, m_block.data(), m_block.size());
        if (got < m_block.size()) {
            // Cut short by an error or by a file cut since it was opened: what is missing
            // reads as no line.
            m_readFailed = true;
            std::fill(m_block.begin() + static_cast<std::ptrdiff_t>(got), m_block.end(), '\0');
        }
        m_blockStart = start;
    }
    return std::string_view(m_block).substr(static_cast<std::size_t>(begin - m_blockStart),
                                            static_cast<std::size_t>(end - begin));
}

std::int64_t IndexedCsvFile::lineEndFrom(std::int64_t offset) {
    constexpr auto Block = static_cast<std::int64_t>(BlockBytes);
    while (offset < m_size) {
        // The rest of the block at hand, or a block from offset on.
        const bool held = !m_fromText && offset >= m_blockStart &&
                          offset < m_blockStart + static_cast<std::int64_t>(m_block.size());
        const std::int64_t end =
            m_fromText ? m_size
                       : (held ? m_blockStart + static_cast<std::int64_t>(m_block.size())
                               : std::min(m_size, offset + Block));
        const std::string_view chunk = bytes(offset, end, false);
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
        const bool held = !m_fromText && start > m_blockStart &&
                          start <= m_blockStart + static_cast<std::int64_t>(m_block.size());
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

// Calls onLine(text, tooLong) for every line of the data in file order, without its line end,
// reading the blocks in turn: a line that runs on into the next block is carried over, one
// longer than a data line may be is given as tooLong, without its text.
template <typename OnLine> void IndexedCsvFile::forEachLineForwards(OnLine &&onLine) {
    constexpr auto Block = static_cast<std::int64_t>(BlockBytes);
    std::string carried; // the start of a line that runs on into the next block
    bool carriedTooLong = false;
    bool afterReturn = false; // the block before ended on a carriage return
    for (std::int64_t offset = m_dataBegin; offset < m_size;) {
        const std::int64_t end = m_fromText ? m_size : std::min(m_size, offset + Block);
        const std::string_view chunk = bytes(offset, end, false);
        offset = end;
        const char *const base = chunk.data();
        const std::size_t size = chunk.size();
        std::size_t start = afterReturn && size > 0 && base[0] == '\n' ? 1 : 0;
        afterReturn = false;
        // Most files end their lines with line feeds alone: a block without a carriage
        // return needs no look for one in each line.
        const bool returns = std::memchr(base, '\r', size) != nullptr;
        while (start < size) {
            // Line feeds at memchr speed; a carriage return only before the first of them.
            const void *feed = std::memchr(base + start, '\n', size - start);
            std::size_t stop =
                feed ? static_cast<std::size_t>(static_cast<const char *>(feed) - base) : size;
            if (const void *cr = returns ? std::memchr(base + start, '\r', stop - start) : nullptr)
                stop = static_cast<std::size_t>(static_cast<const char *>(cr) - base);
            const std::string_view piece = chunk.substr(start, stop - start);
            if (stop == size) {
                // No line end in this block: the line runs on.
                carriedTooLong =
                    carriedTooLong || carried.size() + piece.size() > MaximumCsvLineBytes;
                if (carriedTooLong)
                    carried.clear();
                else
                    carried.append(piece);
                break;
            }
            std::string_view text = piece;
            bool tooLong = carriedTooLong || piece.size() > MaximumCsvLineBytes;
            if (!carried.empty() && !tooLong) {
                tooLong = carried.size() + piece.size() > MaximumCsvLineBytes;
                carried.append(piece);
                text = carried;
            }
            onLine(tooLong ? std::string_view() : text, tooLong);
            carried.clear();
            carriedTooLong = false;
            start = stop + 1;
            if (base[stop] == '\r') {
                if (start < size && base[start] == '\n')
                    ++start;
                else if (start == size)
                    afterReturn = true;
            }
        }
    }
    // A last line without a line end.
    if (!carried.empty() || carriedTooLong)
        onLine(carriedTooLong ? std::string_view() : std::string_view(carried), carriedTooLong);
}

// One pass over the lines: their number, and whether their dates run strictly one way. The
// walks start at the two ends; a file whose dates stray is read whole and put in order.
bool IndexedCsvFile::index() {
    const Span header = lineFrom(0);
    if (header.end > static_cast<std::int64_t>(MaximumCsvLineBytes) ||
        !readCsvHeader(bytes(0, header.end, false), m_header))
        return false;
    m_dataBegin = header.next;
    CsvOrderCheck check;
    std::int64_t lineNumber = 1;
    forEachLineForwards([&](std::string_view text, bool tooLong) {
        ++lineNumber;
        if (!tooLong && isBlankLine(text))
            return;
        if (m_lineCount++ == 0)
            m_firstDataLine = lineNumber;
        // Only the date and the time are read.
        double moment = 0;
        if (!tooLong && check.oneWay() && readCsvMoment(text, m_header, moment, m_fields))
            check.add(moment);
    });
    m_startCursor = m_dataBegin;
    m_endCursor = m_size;
    if (!check.oneWay())
        readAllInOrder();
    else
        m_newestFirst = check.falling();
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
