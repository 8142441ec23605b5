// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/TextModeLineReader.h"

#include "marketdata/TextModeInput.h"

#include <algorithm>

namespace winnow {

int TextModeLineReader::peek() {
    if (m_position == m_length) {
        if (m_atEnd)
            return -1;
        // A file of size 0 is asked once all the same: the system's own files tell no size.
        if (m_file.atEnd() && m_file.size() > 0) {
            m_atEnd = true;
            return -1;
        }
        m_length = m_file.read(m_block, sizeof m_block);
        m_position = 0;
        if (m_length == 0) {
            m_atEnd = true;
            return -1;
        }
    }
    const int c = static_cast<unsigned char>(m_block[m_position]);
    if (c == static_cast<unsigned char>(TextModeEndOfFile)) {
        m_atEnd = true;
        m_position = m_length = 0;
        return -1;
    }
    return c;
}

int TextModeLineReader::next() {
    const int c = peek();
    if (c >= 0)
        ++m_position;
    return c;
}

bool TextModeLineReader::readLine(std::size_t maxCharacters, std::string &line) {
    line.clear();
    while (line.size() < maxCharacters) {
        if (peek() < 0)
            break;
        // Take the run of ordinary bytes at once, then one byte that needs a look.
        const char *run = m_block + m_position;
        const std::size_t available = std::min(m_length - m_position, maxCharacters - line.size());
        std::size_t ordinary = 0;
        while (ordinary < available && run[ordinary] != '\n' && run[ordinary] != '\r' &&
               run[ordinary] != TextModeEndOfFile)
            ++ordinary;
        line.append(run, ordinary);
        m_position += ordinary;
        if (ordinary == available)
            continue;
        int c = next();
        if (c < 0)
            break;
        if (c == '\r') {
            // CR LF, and a CR on its own, end the line.
            if (peek() == '\n')
                next();
            c = '\n';
        }
        line += static_cast<char>(c);
        if (c == '\n')
            break;
    }
    return !line.empty();
}

bool TextModeLineReader::readWholeLine(std::size_t keptCharacters, std::string &line) {
    if (!readLine(keptCharacters, line))
        return false;
    // A read stops at the limit, after a line feed or at the end of the file; only at the
    // limit does the line go on.
    bool goesOn = line.size() == keptCharacters && line.back() != '\n';
    while (goesOn && readLine(sizeof m_block, m_skipped))
        goesOn = m_skipped.back() != '\n';
    return true;
}

} // namespace winnow
