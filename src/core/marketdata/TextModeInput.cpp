// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/TextModeInput.h"

#include <cstring>

namespace winnow {

void convertToTextMode(std::string &bytes) {
    const std::size_t end = bytes.find(TextModeEndOfFile);
    if (end != std::string::npos)
        bytes.resize(end);
    const std::size_t firstReturn = bytes.find('\r');
    if (firstReturn == std::string::npos)
        return;
    std::size_t out = firstReturn;
    for (std::size_t in = firstReturn; in < bytes.size(); ++in) {
        if (bytes[in] == '\r' && in + 1 < bytes.size() && bytes[in + 1] == '\n')
            continue;
        // A carriage return on its own ends a line, as on machines that wrote only that.
        bytes[out++] = bytes[in] == '\r' ? '\n' : bytes[in];
    }
    bytes.resize(out);
}

bool readTextModeLine(std::FILE *file, std::size_t maxCharacters, std::string &line) {
    line.clear();
    while (line.size() < maxCharacters) {
        int c = std::getc(file);
        if (c == EOF || c == static_cast<unsigned char>(TextModeEndOfFile)) {
            if (c != EOF)
                std::ungetc(c, file); // stays at the end for every later read
            break;
        }
        if (c == '\r') {
            // CR LF, and a CR on its own, end the line.
            const int next = std::getc(file);
            if (next != '\n' && next != EOF)
                std::ungetc(next, file);
            c = '\n';
        }
        line += static_cast<char>(c);
        if (c == '\n')
            break;
    }
    return !line.empty();
}

} // namespace winnow
