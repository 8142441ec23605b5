// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FileOperations.h"
#include "marketdata/CsvLineEnds.h"
#include "marketdata/PriceRecord.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace winnow {

// The columns a CSV price file's first line names, as field numbers from 0 (-1: absent).
// Names are compared without regard to case and without decorations: quotes, angle brackets,
// blanks, underscores and other punctuation are dropped, so "<DATE>", "Adj Close" and
// "adj_close" are all recognised.
struct CsvColumns {
    int Date = -1;         // "Date", "DTYYYYMMDD"
    int Time = -1;         // "Time"
    int Open = -1;         // "Open"
    int High = -1;         // "High"
    int Low = -1;          // "Low"
    int Close = -1;        // "Close"
    int adjClose = -1;     // "Adj Close"
    int Volume = -1;       // "Volume", "Vol"
    int openInterest = -1; // "Open Interest", "OpenInt"
    int ticker = -1;       // "Ticker", "Symbol"
    int per = -1;          // "Per" (the periodicity letter)
};

struct CsvHeader {
    char separator = ',';
    CsvColumns columns;
};

// Reads a header line: the separator is the one of comma, semicolon and tab that occurs most
// often in it (comma on a tie), the columns are found by name in any order. Returns false
// when the line names no Date column or neither a Close nor an Adj Close column.
bool readCsvHeader(std::string_view line, CsvHeader &header);

// Reads a date field as a date number of the price records (year - 1900, month, day:
// YYYMMDD): "YYYY-MM-DD" (a time may follow after a blank or "T"), "YYYYMMDD", "MM/DD/YYYY" or
// "DD.MM.YYYY". Returns false for anything else and for dates that do not exist.
bool readCsvDate(std::string_view field, float &dateNumber);

// Reads a time field, "HH:MM:SS", "HH:MM" or "HHMMSS", as the number HHMMSS.
bool readCsvTime(std::string_view field, float &time);

// The most one CSV price file may hold, as for a text price file, and the longest line read
// as a data line: a longer one is skipped unread (no price line comes near it), so that no
// reader holds more than this of one line.
inline constexpr std::int64_t MaximumCsvFileBytes = std::int64_t(256) << 20;
inline constexpr std::size_t MaximumCsvLineBytes = 16384;

// When bytes start with a UTF-16 byte order mark (little or big endian), sets utf8 to their
// text in UTF-8 without the mark and returns true; code units that form no character become
// U+FFFD. Returns false for any other bytes, leaving utf8 alone.
bool decodeUtf16Csv(std::string_view bytes, std::string &utf8);

// The text of a field as splitCsvLine gives it: a quoted field's doubled quotes are one quote
// each ("a ""b"" c" is the text a "b" c).
std::string csvFieldText(std::string_view field);

// Reads one data line through a header into record (all of it: the quantities the header
// has no column for are set as CsvPriceFile says). fields is scratch space, left holding no
// particular fields (splitCsvLine gives them). Returns false when the line is not usable (see
// CsvPriceFile).
bool readCsvLine(std::string_view line, const CsvHeader &header, bool adjustedClose,
                 PriceRecord &record, std::vector<std::string_view> &fields);

// How far the usable lines of a file stray from date order, counted in the order the file
// runs (newest first when its first usable line is later than its last): a reordered line is
// earlier than a line before it, a merged line is dropped for a later line of the same moment.
struct CsvDateOrder {
    std::int64_t reordered = 0;
    std::int64_t merged = 0;
    bool newestFirst = false;
};

// Puts records, read in file order, strictly oldest first: reversed when the file is newest
// first, sorted by moment where it strays, and of the records of one moment the last in file
// order kept.
CsvDateOrder putCsvRecordsInDateOrder(std::vector<PriceRecord> &records);

// The moment of a record, for ordering: the Date with the Time.
inline double csvMoment(const PriceRecord &record) {
    return static_cast<double>(record.Date) * 1e6 + static_cast<double>(record.Time);
}

// Reads the moment of a data line, its date and time fields alone. Returns false when they
// cannot be read. fields is scratch space.
bool readCsvMoment(std::string_view line, const CsvHeader &header, double &moment,
                   std::vector<std::string_view> &fields);

// Whether the moments of a file's lines, given in file order, run strictly one way: a file
// whose lines all do needs no sorting (lines without a moment are left out).
//
// Lines are taken whole (addLine) or as moments read before (add). A line that starts with a
// date of the form YYYY-MM-DD as its first field, in a file without a Time column, is not
// read for its moment: such dates sort as their text does, so their eight digits, taken as
// one number (a key), are compared instead; and where the year and month are those of the
// line before, byte for byte, only the day is looked at. Other lines are read with
// readCsvMoment.
class CsvOrderCheck {
public:
    // The check of the lines under header, which must outlive it.
    explicit CsvOrderCheck(const CsvHeader &header)
        : m_header(&header)
        , m_leadingDate(header.columns.Date == 0 && header.columns.Time < 0) {}

    // Takes the moment of a data line of at most MaximumCsvLineBytes, if it has one. fields
    // is scratch space.
    void addLine(std::string_view line, std::vector<std::string_view> &fields) {
        if (m_leadingDate && addLeadingDate(line))
            return;
        double moment = 0;
        if (readCsvMoment(line, *m_header, moment, fields))
            add(moment);
    }

    void add(double moment) {
        if (m_previousIsKey) {
            m_previous = keyMoment(m_previousKey);
            m_previousIsKey = false;
        }
        if (m_havePrevious) {
            m_rising = m_rising && moment > m_previous;
            m_falling = m_falling && moment < m_previous;
        }
        m_previous = moment;
        m_havePrevious = true;
    }
    bool oneWay() const { return m_rising || m_falling; }
    bool falling() const { return m_falling && !m_rising; }

    // The key of "YYYY-MM-DD" given as its first eight bytes and its last two, each read as
    // one number with the first byte highest: its digits in order, one byte each, so that
    // keys compare as the dates do. Returns false unless the dashes are in place, the rest are
    // digits and the year is from 1800 to 2999 (whose date numbers, see readCsvDate, are
    // exact in a single).
    static bool dateKey(std::uint64_t head, std::uint16_t day, std::uint64_t &key) {
        // YYYY-MM-: the dashes at bytes 4 and 7 (counted from the first).
        if ((head & 0x00000000FF0000FFu) != 0x000000002D00002Du)
            return false;
        key = (head & 0xFFFFFFFF00000000u) | (head & 0x0000000000FFFF00u) << 8 | day;
        // Every byte a digit: its high half 3, and still 3 after adding 6 to its low half.
        constexpr std::uint64_t High = 0xF0F0F0F0F0F0F0F0u;
        constexpr std::uint64_t Threes = 0x3030303030303030u;
        if (((key & High) ^ Threes) | (((key + 0x0606060606060606u) & High) ^ Threes))
            return false;
        return key - 0x3138303000000000u < 0x3330303000000000u - 0x3138303000000000u;
    }

private:
    // Takes the lines of the same month as the line before itself, by the same keys.
    friend class CsvLineScan;

    static constexpr std::size_t DateBytes = 10;

    // Takes a line that starts with a date "YYYY-MM-DD" followed by the separator or nothing
    // by its key. Returns false for any other line.
    bool addLeadingDate(std::string_view line) {
        if (line.size() < DateBytes ||
            (line.size() > DateBytes && line[DateBytes] != m_header->separator))
            return false;
        std::uint64_t head = 0;
        std::uint16_t day = 0;
        std::memcpy(&head, line.data(), sizeof head);
        std::memcpy(&day, line.data() + 8, sizeof day);
        if constexpr (std::endian::native == std::endian::little) {
            head = __builtin_bswap64(head);
            day = __builtin_bswap16(day);
        }
        if (m_previousIsKey && head == m_previousHead) {
            // The year and month of the line before, checked with it: only the day is new.
            constexpr std::uint16_t High = 0xF0F0;
            constexpr std::uint16_t Threes = 0x3030;
            if ((day & High) != Threes || ((day + 0x0606) & High) != Threes)
                return false;
            addKey((m_previousKey & ~std::uint64_t(0xFFFF)) | day, head);
            return true;
        }
        std::uint64_t key = 0;
        if (!dateKey(head, day, key))
            return false;
        addKey(key, head);
        return true;
    }

    void addKey(std::uint64_t key, std::uint64_t head) {
        if (!m_previousIsKey) {
            add(keyMoment(key));
        } else {
            m_rising = m_rising && key > m_previousKey;
            m_falling = m_falling && key < m_previousKey;
        }
        m_previousKey = key;
        m_previousHead = head;
        m_previousIsKey = true;
    }

    // The moment readCsvMoment gives the date of a key.
    static double keyMoment(std::uint64_t key) {
        int digits = 0;
        for (int shift = 56; shift >= 0; shift -= 8)
            digits = digits * 10 + static_cast<int>((key >> shift) & 0xFF) - '0';
        const int year = digits / 10000;
        return static_cast<double>(static_cast<float>((year - 1900) * 10000 + digits % 10000)) *
               1e6;
    }

    const CsvHeader *m_header; // outlives the check
    bool m_leadingDate = false;
    bool m_rising = true;
    bool m_falling = true;
    bool m_havePrevious = false;
    double m_previous = 0;
    // The key of the line before and its first eight bytes, when it had one (m_previous is
    // then not yet its moment).
    bool m_previousIsKey = false;
    std::uint64_t m_previousKey = 0;
    std::uint64_t m_previousHead = 0;
};

// The date order of a CSV price file's text for a listing: the date fields alone are read,
// unless they stray from order, when the file is parsed to count what was put in order and to
// give the first and the last date of its records in order (both 0 without records).
struct CsvListedOrder {
    CsvDateOrder order;
    float firstDate = 0;
    float lastDate = 0;
};
CsvListedOrder readCsvListedOrder(std::string_view text);

// The text a file of fewer than 3 usable records gives: ErrorText::TextTooFewLines, unless it
// has 3 data lines or more and none of them is usable (the lines are then there but cannot be
// read, and the text says so, from the first data line's number).
std::string csvFewRecordsError(std::int64_t records, std::int64_t dataLines,
                               std::int64_t firstDataLine);

// A CSV price file: a header line naming the columns, then one line per period, oldest or
// newest first. The records are always given oldest first, so that the last record is the
// most recent period, as in the other price files.
//
// Dates out of order are put in order and a date given twice keeps its last line (in file
// order): the records always run strictly oldest first. A moment is the Date with the Time.
//
// A line whose fields do not all hold values (an empty field, "null", "NaN", a number that is
// not a finite decimal, a missing field, a date that does not exist, a line longer than
// MaximumCsvLineBytes) is skipped. A quoted number may group its digits by thousands: with
// commas between the fields "1,000.5" is 1000.5; with semicolons or tabs the last of a point
// and a comma is the decimal mark, so "1.000,5" is 1000.5 too. Quantities
// the file has no column for are 0, except that High, Low and Open take the Close when their
// columns are missing. With the adjusted close the Close is the Adj Close column's and Open,
// High and Low are scaled by the same ratio, so that splits and dividends do not show as
// falls; without it the Adj Close column is not read.
class CsvPriceFile {
public:
    // Reads and parses a file (found as vendor files are, in any case; UTF-16 with a byte
    // order mark is read as its text). Fails with
    //   ErrorText::TextCannotFindDataFile when it cannot be opened or read,
    //   ErrorText::TextFileTooLarge       when it holds more than MaximumCsvFileBytes or
    //                                     there is no memory to read it,
    //   ErrorText::TextWrongSetup         when its first line is no price header,
    //   ErrorText::TextTooFewLines        when it has fewer than 3 usable lines, and the
    //                                     text of csvFewRecordsError when this is because
    //                                     no line of many is usable.
    bool open(const std::string &path, bool adjustedClose, std::string &errorText,
              FileOperations &files = systemFileOperations());

    // Parses a file's text read before, with the checks of open after the reading.
    bool openText(std::string_view text, bool adjustedClose, std::string &errorText);

    // Parses a file's text. Returns false when its first line is no price header.
    bool parse(std::string_view text, bool adjustedClose);

    const CsvHeader &header() const { return m_header; }
    const std::vector<PriceRecord> &records() const { return m_records; }
    // The Ticker and Per fields of the first usable line (empty without those columns).
    const std::string &ticker() const { return m_ticker; }
    const std::string &period() const { return m_period; }
    // The data lines that were skipped, and whether the file was newest first.
    std::int64_t skippedLines() const { return m_skippedLines; }
    bool newestFirst() const { return m_order.newestFirst; }
    // The lines after the header that are not blank, and the line number (from 1, the
    // header's) of the first of them.
    std::int64_t dataLines() const { return m_dataLines; }
    std::int64_t firstDataLine() const { return m_firstDataLine; }
    // The usable lines that were out of date order, and those dropped for a later line of the
    // same moment (see CsvDateOrder).
    std::int64_t reorderedLines() const { return m_order.reordered; }
    std::int64_t mergedLines() const { return m_order.merged; }

private:
    CsvHeader m_header;
    std::vector<PriceRecord> m_records;
    std::int64_t m_dataLines = 0;
    std::int64_t m_firstDataLine = 0;
    CsvDateOrder m_order;
    std::string m_ticker;
    std::string m_period;
    std::int64_t m_skippedLines = 0;
};

// Reads a CSV price file whole (found as vendor files are, in any case), UTF-16 as its text in
// UTF-8. Returns false when it cannot be opened or read, holds more than MaximumCsvFileBytes or
// there is no memory for it; errorText then tells which (see CsvPriceFile::open).
bool readCsvText(const std::string &path, FileOperations &files, std::string &text,
                 std::string &errorText);

// Calls onLine(text) for every line of text, without its line end: a line feed, a carriage
// return and line feed, or a lone carriage return. A last line without a line end counts.
template <typename OnLine> void forEachCsvLine(std::string_view text, OnLine &&onLine);

// The fields of one line, trimmed of blanks and unquoted (a quoted field may hold the
// separator, and a quote doubled; csvFieldText gives its text).
void splitCsvLine(std::string_view line, char separator, std::vector<std::string_view> &fields);

template <typename OnLine> void forEachCsvLine(std::string_view text, OnLine &&onLine) {
    std::size_t start = 0;
    const bool completed = forEachCsvLineEnd(text, [&](std::size_t end) {
        // The line feed after a carriage return, passed over.
        if (end < start)
            return true;
        if (!onLine(text.substr(start, end - start)))
            return false;
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
        return true;
    });
    if (completed && start < text.size())
        onLine(text.substr(start));
}

} // namespace winnow
