// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace winnow {

// The colours of the small indicator panels and condition markers of the screening dialogs.
// Every indicator shows exactly one of these; a view paints it with rgbOf().
enum class IndicatorColor {
    Grey,      // not selected, or off
    Green,     // a selected signal or condition, an Output To choice that is on
    Red,       // the chosen Keep option of the ranking
    Magenta,   // the chosen ranking order, a selected cell-value condition
    LightGrey, // a filter condition that stopped the last run ("highlighted")
};

// Whether an indicator says its option is chosen (or its signal or condition selected): the
// views show that without colour too, with a check mark and in the button's accessible
// description.
constexpr bool isChosenIndicator(IndicatorColor color) {
    return color == IndicatorColor::Green || color == IndicatorColor::Red ||
           color == IndicatorColor::Magenta;
}

// The colour as 0xRRGGBB.
constexpr unsigned rgbOf(IndicatorColor color) {
    switch (color) {
    case IndicatorColor::Grey:
        return 0x808080;
    case IndicatorColor::Green:
        return 0x00FF00;
    case IndicatorColor::Red:
        return 0xFF0000;
    case IndicatorColor::Magenta:
        return 0xFF00FF;
    case IndicatorColor::LightGrey:
        return 0xC0C0C0;
    }
    return 0x808080;
}

} // namespace winnow
