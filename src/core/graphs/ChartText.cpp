// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/ChartText.h"

#include "engine/NumberText.h"
#include "graphs/ChartDate.h"

#include <algorithm>
#include <optional>

namespace winnow {

namespace {

// The length of the first count characters of a UTF-8 text, in bytes; continuation bytes
// belong to the character before them.
std::size_t prefixOfCharacters(std::string_view text, std::size_t count) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Continuation bytes have the form 10xxxxxx. In the pair C3 A9, C3 & C0 is C0 and starts a
        // character, while A9 & C0 is 80 and is passed over.
        if ((byte & 0xC0) != 0x80) {
            // Stops on the first byte of the character after the wanted ones, so a cut never
            // splits a character.
            if (characters == count)
                return i;
            ++characters;
        }
    }
    return text.size();
}

} // namespace

std::string fittedText(const Canvas &canvas, std::string_view text, int width) {
    if (canvas.textSize(text).width <= width)
        return std::string(text);
    const std::string ellipsis = "...";
    // The longest prefix that fits with the ellipsis, found by halving.
    std::size_t low = 0;
    // Counted in bytes, which is never less than the number of characters; a middle beyond the
    // last character simply yields the whole text.
    std::size_t high = text.size();
    while (low < high) {
        // Rounds up so that the search ends: with low 3 and high 4, rounding down would try 3
        // again and leave low unchanged for ever.
        const std::size_t middle = (low + high + 1) / 2;
        const std::string candidate =
            std::string(text.substr(0, prefixOfCharacters(text, middle))) + ellipsis;
        if (canvas.textSize(candidate).width <= width)
            low = middle;
        else
            high = middle - 1;
    }
    // A low of 0 doesn't tell whether the bare ellipsis fits, as no candidate without characters
    // was measured.
    if (low == 0 && canvas.textSize(ellipsis).width > width)
        return {};
    return std::string(text.substr(0, prefixOfCharacters(text, low))) + ellipsis;
}

int widestText(const Canvas &canvas, const std::vector<std::string> &texts) {
    int width = 0;
    for (const std::string &text : texts)
        width = std::max(width, canvas.textSize(text).width);
    return width;
}

std::string_view nameText(std::string_view name) {
    // Only trailing blanks and tabs go; a name of nothing else becomes empty. The result points
    // into the caller's characters and must not outlive them.
    const std::size_t last = name.find_last_not_of(" \t");
    return last == std::string_view::npos ? std::string_view() : name.substr(0, last + 1);
}

std::string chartDateText(const Canvas &canvas, float date) {
    std::string text = formatFixed(date, 0);
    if (const std::optional<CalendarDate> calendarDate = calendarDateOf(text))
        return canvas.dateText(*calendarDate);
    return text;
}

} // namespace winnow
