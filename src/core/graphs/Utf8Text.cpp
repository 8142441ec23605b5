// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/Utf8Text.h"

namespace winnow {

namespace {

// The length of the well-formed UTF-8 sequence at the start of text, or 0.
std::size_t sequenceLength(std::string_view text) {
    // The cast keeps bytes from 0x80 up positive where char is signed. Text must not be empty, as
    // byte(0) is read at once; both callers see to that.
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // The smallest code point that needs this length; it exposes overlong forms such as C0 80,
    // which decodes to 0.
    unsigned int lowest = 0;
    unsigned int codePoint = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        lowest = 0x80;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        lowest = 0x800;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        lowest = 0x10000;
        codePoint = lead & 0x07;
    } else {
        // A continuation byte, or 0xF8 and above, cannot start a sequence.
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC grows from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms, values past the Unicode limit and surrogates are malformed even when their
    // bit patterns fit.
    if (codePoint < lowest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

std::size_t utf8CharacterCount(std::string_view text) {
    // Every text a chart measures passes here, most of them plain ASCII: those bytes are
    // counted without working out a sequence.
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        ++count;
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = sequenceLength(text.substr(i));
        // A malformed byte moves on by one, so the loop always ends.
        i += length == 0 ? 1 : length;
    }
    return count;
}

std::string sanitizedUtf8(std::string_view text) {
    std::string result;
    // Enough for the whole result, since a '?' replaces one byte and valid sequences are copied
    // unchanged.
    result.reserve(text.size());
    while (!text.empty()) {
        std::size_t length = sequenceLength(text);
        if (length == 0) {
            result += '?';
            text.remove_prefix(1);
            continue;
        }
        unsigned char lead = static_cast<unsigned char>(text[0]);
        if (length == 1 && (lead < 0x20 || lead == 0x7F))
            result += '?';
        else
            result.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    return result;
}

} // namespace winnow
