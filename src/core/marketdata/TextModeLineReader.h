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

private:
    int next(); // the next byte, or -1 at the end
    int peek(); // the same without taking it

    ReadOnlyFile &m_file;
    char m_block[4096];
    std::size_t m_position = 0;
    std::size_t m_length = 0;
    bool m_atEnd = false;
};

} // namespace winnow
