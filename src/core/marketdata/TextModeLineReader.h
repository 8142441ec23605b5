// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "marketdata/ReadOnlyFile.h"

#include <cstddef>
#include <string>

namespace winnow {

// Reads an open file line by line as fgets does in text mode (see TextModeInput.h): at most
// a given number of characters per read, stopping after a line feed, a carriage return before
// a line feed dropped and one on its own read as a line feed, a Ctrl-Z ending the file. Reads the
// file in blocks, so a long file never sits in memory as a whole.
class TextModeLineReader {
public:
    explicit TextModeLineReader(ReadOnlyFile &file)
        : m_file(file) {}

    // Reads the next line into line. Returns false at the end of the file (nothing read).
    bool readLine(std::size_t maxCharacters, std::string &line);

    // Reads the next line whole, however long, and keeps its first keptCharacters (its line
    // feed among them when they reach it) in line, so that a huge line costs no memory.
    // Returns false at the end of the file (nothing read).
    bool readWholeLine(std::size_t keptCharacters, std::string &line);

private:
    int next(); // the next byte, or -1 at the end
    int peek(); // the same without taking it

    ReadOnlyFile &m_file;
    std::string m_skipped; // the part of a line readWholeLine does not keep
    char m_block[4096];
    std::size_t m_position = 0;
    std::size_t m_length = 0;
    bool m_atEnd = false;
};

} // namespace winnow
