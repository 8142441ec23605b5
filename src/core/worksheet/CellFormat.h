// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace winnow {

enum class NumberFormat {
    General,
    Currency0,  // $1,235
    Currency2,  // $1,234.57
    Fixed,      // 1234.57
    Percent,    // 12%
    Fraction,   // 1 1/4
    Scientific, // 1.23E+03
    Date,       // M/D/YY
    Time,       // H:MM AM/PM
    Custom      // a pattern of 0, #, ".", ",", "%" and literal text
};

enum class HorizontalAlignment { General, Left, Center, Right };

struct CellFont {
    std::string family = "Times";
    int pointSize = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    unsigned color = 0x000000; // 0xRRGGBB

    bool operator==(const CellFont &) const = default;
};

struct CellBorder {
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
    bool outline = false;
    unsigned color = 0x000000;

    bool operator==(const CellBorder &) const = default;
};

struct CellPattern {
    bool solid = false;
    unsigned foreground = 0xFFFFFF;
    unsigned background = 0xFFFFFF;

    bool operator==(const CellPattern &) const = default;
};

// Everything about a cell's look; the cell text itself is kept apart.
struct CellFormat {
    NumberFormat number = NumberFormat::General;
    std::string customPattern;
    CellFont font;
    HorizontalAlignment alignment = HorizontalAlignment::General;
    bool wrap = false;
    CellBorder border;
    CellPattern pattern;
    bool locked = true;
    bool hidden = false;

    bool operator==(const CellFormat &) const = default;
};

// The value of a cell text that is a number: the whole text, blanks and tabs around it aside,
// is a decimal number ("12", "-3.5", "+.25", "1e3"). Hexadecimal, "inf", "nan" and numbers
// too large for a double are not numbers.
std::optional<double> parseCellNumber(std::string_view text);

// Formats a cell text for display. Texts that are not numbers are shown as they stand.
std::string formatCellText(const std::string &text, NumberFormat format,
                           const std::string &customPattern);

} // namespace winnow
