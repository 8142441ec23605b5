// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FileOperations.h"
#include "marketdata/CsvPriceFile.h"
#include "marketdata/PriceRecord.h"
#include "marketdata/ReadOnlyFile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace winnow {

// A CSV price file read for a computation, which needs only the records of its windows. The
// file stays open and is read in blocks: one pass over it finds its line ends a block at a
// time (CsvLineScan) and checks, from the date fields alone, that they run in date order;
// after that a line is read and parsed only when a record it may hold is asked for, walking
// in from the newest end or from the oldest end. What it holds is a block of the file and the
// records asked for, not the file.
//
// The records are exactly those CsvPriceFile gives, oldest first with the unusable lines
// skipped. A file whose dates stray from order (or repeat) is parsed whole once and its
// records put in order as CsvPriceFile puts them; only such a file is held whole, as records.
// A UTF-16 file is read whole and held as its text.
//
// How many records there are is known only once the two walks meet; until then lineCount()
// is an upper bound.
class IndexedCsvFile {
public:
    // Bytes read from the file at a time.
    static constexpr std::size_t BlockBytes = 65536;

    // Opens and indexes a file (found as vendor files are, in any case). Fails with the error
    // texts of CsvPriceFile::open, and ErrorText::FileChangedWhileRead when it was written to
    // while it was indexed.
    bool open(const std::string &path, bool adjustedClose, std::string &errorText,
              FileOperations &files = systemFileOperations());

    // Indexes a file's text read before, with the checks of open after the reading.
    bool openText(std::string text, bool adjustedClose, std::string &errorText);
    // Indexes a file's text. Returns false when its first line is no price header.
    bool parse(std::string text, bool adjustedClose);

    // The data lines: the lines after the header that are not blank.
    std::int64_t lineCount() const { return m_lineCount; }

    // The lines put in date order and those merged into a later line of the same moment (see
    // CsvDateOrder).
    std::int64_t reorderedLines() const { return m_order.reordered; }
    std::int64_t mergedLines() const { return m_order.merged; }

    // The record `back` records before the newest (0: the newest), or nothing when the file
    // holds no more.
    std::optional<PriceRecord> recordBack(std::int64_t back);

    // The record k records after the oldest (0: the oldest), or nothing.
    std::optional<PriceRecord> recordFromOldest(std::int64_t k);

private:
    // A line of the file: its text [start, end), and where the line after it starts.
    struct Span {
        std::int64_t start = 0;
        std::int64_t end = 0;
        std::int64_t next = 0;
    };
    void reset();
    bool checkOpened(std::string &errorText);
    bool index();
    // The bytes [begin, end) (at most BlockBytes), from the text or the block read around
    // them; a block read for a walk back from the end ends at `end`.
    std::string_view bytes(std::int64_t begin, std::int64_t end, bool backwards);
    // The bytes from offset on to the end of the block at hand when it holds offset, else to
    // the end of a block read from offset (the rest of the text when it is held).
    std::string_view chunkFrom(std::int64_t offset);
    std::int64_t blockEnd() const { return m_blockStart + static_cast<std::int64_t>(m_blockSize); }
    char byteAt(std::int64_t offset, bool backwards) {
        return bytes(offset, offset + 1, backwards)[0];
    }
    // The first line end at or after offset, or the end of the file.
    std::int64_t lineEndFrom(std::int64_t offset);
    // The line starting at start, and the line ending before `next`, the start of the line
    // after it (or the end of the data).
    Span lineFrom(std::int64_t start);
    Span lineBefore(std::int64_t next);
    // The text of a line, empty when it is longer than a data line may be.
    std::string_view lineText(const Span &line, bool backwards);
    bool readLine(std::string_view text, PriceRecord &record);
    template <typename OnLine> void forEachLineForwards(OnLine &&onLine);
    // Parses every data line, in file order, and puts the records in date order.
    void readAllInOrder();
    // Takes the next line of the walk from the start of the file, or from its end. Returns
    // false when the walks have met.
    bool stepFromStart();
    bool stepFromEnd();
    bool stepOldest() { return m_newestFirst ? stepFromEnd() : stepFromStart(); }
    bool stepNewest() { return m_newestFirst ? stepFromStart() : stepFromEnd(); }
    bool walksMet() const { return m_startCursor >= m_endCursor; }

    // The file, or the text held in memory (m_fromText).
    ReadOnlyFile m_file;
    bool m_fromText = false;
    std::string m_text;
    std::int64_t m_size = 0;
    // The block read last: m_blockSize bytes from m_blockStart, in storage kept from block to
    // block.
    std::unique_ptr<char[]> m_blockBytes;
    std::size_t m_blockCapacity = 0;
    std::size_t m_blockSize = 0;
    std::int64_t m_blockStart = 0;
    bool m_readFailed = false;

    CsvHeader m_header;
    bool m_adjustedClose = false;
    bool m_newestFirst = false;
    CsvDateOrder m_order;
    std::int64_t m_dataBegin = 0;
    std::int64_t m_lineCount = 0;
    std::int64_t m_firstDataLine = 0;
    std::vector<std::string_view> m_fields; // scratch space of readLine
    // The lines before m_startCursor and from m_endCursor on have been parsed; their records
    // are m_fromStart, in file order, and m_fromEnd, the last line first.
    std::int64_t m_startCursor = 0;
    std::int64_t m_endCursor = 0;
    std::vector<PriceRecord> m_fromStart;
    std::vector<PriceRecord> m_fromEnd;
};

} // namespace winnow
