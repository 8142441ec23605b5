// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "marketdata/CsvPriceFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace winnow {

// One pass over the data lines of a CSV price file, the text after its header given a block
// at a time in file order: how many data lines there are (lines that are not blank), the line
// number of the first, and whether their dates run strictly one way (see CsvOrderCheck). Lines
// end as forEachCsvLine ends them, wherever the blocks are cut; a line longer than
// MaximumCsvLineBytes is a data line whose date is not looked at.
//
// Every line is looked at, so the common lines cost a few dozen instructions each: their ends
// are found 32 bytes at a time, and a line that starts with a date of the month of the line
// before is taken by its day alone.
class CsvLineScan {
public:
    // The scan of the lines under header, which must outlive it.
    explicit CsvLineScan(const CsvHeader &header)
        : m_check(header) {}

    void addBlock(std::string_view block);
    // Takes the last line, when the text does not end with a line end.
    void finish();

    std::int64_t dataLines() const { return m_dataLines; }
    // The line number (from 1, the header's) of the first data line; 0 without one.
    std::int64_t firstDataLine() const { return m_firstDataLine; }
    bool oneWay() const { return m_check.oneWay(); }
    bool falling() const { return m_check.falling(); }

private:
    // Takes one line the general way; tooLong without its text.
    void addLine(std::string_view text, bool tooLong);
    // Takes the line carried from the blocks before when it ends in block, and returns where
    // the lines after it start; the size of the block when it runs on past it.
    std::size_t finishCarried(std::string_view block, std::size_t start);
    // Where the line after a line end at stop starts.
    std::size_t lineAfter(std::string_view block, std::size_t stop);

    // What the loop of addBlock changes, held in locals while it runs.
    struct QuickState {
        std::int64_t dataLines;
        bool rising;
        bool falling;
        bool previousIsKey;
        std::uint64_t previousKey;
        std::uint64_t previousHead;
    };
    QuickState quickState() const;
    void storeQuickState(const QuickState &state);
    // Takes a line the quick way, by its date key or as one more line out of order; false
    // when it must be taken the general way, by addLine.
    static bool takeQuickly(QuickState &state, const char *line, std::size_t length,
                            char separator);

    CsvOrderCheck m_check;
    std::int64_t m_lineNumber = 1; // of the last line taken, up to the first data line
    std::int64_t m_dataLines = 0;
    std::int64_t m_firstDataLine = 0;
    std::vector<std::string_view> m_fields; // scratch space of the order check
    std::string m_carried;                  // the start of a line that runs on into the next block
    bool m_carriedTooLong = false;
    bool m_afterReturn = false; // the block before ended on a carriage return
};

} // namespace winnow
