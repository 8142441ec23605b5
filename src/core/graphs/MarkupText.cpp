// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/MarkupText.h"

#include "graphs/Utf8Text.h"

namespace winnow {

// Replaces five characters special to markup with entities, byte by byte. This cannot split a
// multi-byte UTF-8 character, whose bytes all lie outside ASCII. Text that is already escaped gets
// its ampersands escaped again.
std::string escapedMarkup(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (char character : sanitizedUtf8(text)) {
        switch (character) {
        case '&':
            result += "&amp;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        case '"':
            result += "&quot;";
            break;
        case '\'':
            result += "&#39;";
            break;
        default:
            result += character;
        }
    }
    return result;
}

} // namespace winnow
