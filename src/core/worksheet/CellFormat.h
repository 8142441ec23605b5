#pragma once

#include <string>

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

// Formats a cell text for display. Texts that are not numbers are shown as they stand.
std::string formatCellText(const std::string &text, NumberFormat format,
                           const std::string &customPattern);

} // namespace winnow
