// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FileOperations.h"
#include "marketdata/PriceRecord.h"
#include "marketdata/ReadOnlyFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace winnow {

class PriceFileCache;
struct TextLineIndex;

// The text price file of an ASCII or EXCEL issue: one line per period, oldest first, each
// holding Date, High, Low, Close and Vol separated by white space.
//
// A line is one physical line, its line feed included, however long it is: a line of 150
// characters is one period, its tail no record of its own. The file is read as the vendors'
// programs wrote it, in text mode: a carriage return before a line feed is dropped, one on
// its own ends a line, and a Ctrl-Z byte ends the file.
//
// A file is read only when it is a regular file of at most MaximumFileBytes; the set-up
// check looks at its start before the rest is read, so a large file that is no price file
// costs one small read.
//
// Without a cache the whole file is read into memory; lines are counted at memchr speed and reached
// by walking from the nearer end of the file, so a window near the end costs only its own lines.
// Line numbers run from 0 (the oldest period) to lineCount() - 1.
//
// Typical use by a computation:
//   TextPriceFile file;
//   if (!OpenTextPriceFile(path, file, errorText)) -> errorText is the result
//   RecordWindow window = textLineWindow(file.lineCount(), n, back);
//   file.readWindow(window.first, window.length, [&](const PriceRecord &record) { ... });
class TextPriceFile {
public:
    // Characters of the first line the set-up check looks at, and characters of a line its
    // numbers are read from (see ParseDataLine).
    static constexpr int SetupCheckLength = 197;
    static constexpr std::size_t ParsedLineLength = 4096;
    // The most one text price file may hold.
    static constexpr std::int64_t MaximumFileBytes = std::int64_t(256) << 20;

    // Opens the file (exact name, then a case-insensitive match in its directory), counts its
    // lines and checks them. Fails with
    //   ErrorText::TextCannotFindDataFile when the file cannot be opened or read, or is no
    //                                     regular file,
    //   ErrorText::TextTooFewLines        when it has fewer than 3 lines,
    //   ErrorText::TextWrongSetup         when its first 197 characters hold neither a tab
    //                                     nor a line feed,
    //   ErrorText::TextFileTooLarge       when it holds more than MaximumFileBytes or there
    //                                     is no memory to read it,
    //   ErrorText::FileChangedWhileRead   when it was written to while it was read, twice
    //                                     (after the first time it is read again).
    bool open(const std::string &path, std::string &errorText,
              FileOperations &files = systemFileOperations());

    // The same through a cache. A file already indexed at the same size and modification
    // time is not read again: it stays open and only the lines of each window are read from
    // it. A file met for the first time is read whole and its line index kept.
    bool open(const std::string &path, std::string &errorText, PriceFileCache &cache);

    // Reads the file without the checks of open (the directory lister's use). Returns false
    // when it cannot be opened or read.
    bool load(const std::string &path, FileOperations &files = systemFileOperations());
    bool load(const std::string &path, PriceFileCache &cache);

    // Uses text already in memory, as if it were the file's content (no checks).
    void setContent(std::string content);

    // Gives the storage the next file read whole is read into, and takes it back with the
    // content (this file is then empty): a caller reading many files keeps one buffer from
    // file to file instead of allocating and clearing one for each.
    void setReadBuffer(std::string buffer) { m_readBuffer = std::move(buffer); }
    std::string takeReadBuffer();

    std::int64_t lineCount() const { return m_lineCount; }

    // The whole file as text mode reads it, its lines one after the other, when it was read
    // whole (opened or loaded without a cache, or set); empty for a file read through its
    // line index. The text lasts until the next call that reads or resets this file.
    std::string_view content() const { return m_index ? std::string_view() : m_content; }

    // Line k, its line feed included; empty when k is outside the file.
    // The text lasts until the next call on this file.
    std::string_view line(std::int64_t k) const;

    // Parses line k into record (see ParseDataLine). Returns true when the line exists and
    // begins with five numbers; a line that begins with fewer sets only those.
    bool readLine(std::int64_t k, PriceRecord &record) const;

    // Reads the `count` lines from line `first` on (first clamped to line 0) and calls
    // onDataLine for every line that begins with five numbers, oldest first; lines past the
    // end of the file and other lines are skipped. Only the window's lines are parsed.
    // Returns the number of data lines passed to onDataLine.
    std::int64_t readWindow(std::int64_t first, std::int64_t count,
                            const std::function<void(const PriceRecord &)> &onDataLine) const;

    // Calls onLine(number, text) for every line of [first, first + count) that exists.
    void forEachLine(std::int64_t first, std::int64_t count,
                     const std::function<void(std::int64_t, std::string_view)> &onLine) const;
    // The same, the last line first: a window near the end of the file is found walking
    // back from its end once, and a reader that keeps lines newest first fills them in order.
    void forEachLineBack(std::int64_t first, std::int64_t count,
                         const std::function<void(std::int64_t, std::string_view)> &onLine) const;

private:
    enum class Loading { Loaded, Failed, WrongSetup, TooLarge, Changed };
    Loading loadFile(const std::string &path, PriceFileCache *cache, FileOperations &files,
                     bool checkStart);
    bool openChecked(Loading loading, std::string &errorText) const;
    struct Cursor {
        std::int64_t line = 0;  // line number
        std::size_t offset = 0; // byte offset of its start in m_content
    };
    bool check(std::string &errorText) const;
    void reset();
    void takeContent(std::string bytes);
    std::string_view readIndexedLines(std::int64_t first, std::int64_t end) const;
    void prepare();
    std::size_t offsetOfLine(std::int64_t k) const;
    std::size_t lineLengthAt(std::size_t offset) const;

    std::string m_content; // the file as text mode reads it
    std::string m_readBuffer;
    std::int64_t m_lineCount = 0;
    mutable Cursor m_cursor;  // the last line reached, to walk on from it
    bool m_delimited = false; // the outcome of the set-up check

    // A file read through its line index: kept open, and the window's lines read into
    // m_window.
    ReadOnlyFile m_file;
    std::shared_ptr<const TextLineIndex> m_index;
    mutable std::string m_window;
};

// Opens and checks a text price file; see TextPriceFile::open.
bool OpenTextPriceFile(const std::string &path, TextPriceFile &file, std::string &errorText);

// Counts the lines of text as TextPriceFile does (text already in text-mode form).
std::int64_t countTextLines(std::string_view text);

// Parses the leading numbers of a data line: Date, High, Low, Close and Vol, in this order,
// each a finite decimal number within the single-precision range, read as strtof reads it
// in the "C" locale (white space before it skipped, one optional sign) and ended by white
// space or the end of the line; anything after the fifth is ignored. "nan", "inf",
// hexadecimal numbers, numbers that overflow a single, numbers with two signs ("+-5") and
// numbers run together with other characters are no numbers. The numbers are looked for in
// the first ParsedLineLength characters of a line, far more than a price line holds; a
// number that runs on past them is no number.
// Stores the numbers it could read into record and returns how many (5 for a data line,
// fewer when the line does not begin with five numbers). The other quantities of record are
// left alone.
int ParseDataLine(std::string_view line, PriceRecord &record);

} // namespace winnow
