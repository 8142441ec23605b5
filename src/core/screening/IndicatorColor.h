// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace winnow {

// What the small indicator panels and condition markers of the screening dialogs say, each
// in one colour of its own in every dialog: the Signals, Rank and Filter dialogs light every
// chosen option, selected signal or selected condition in the same colour, so that a colour
// never means two things and one meaning never has two colours. A view paints it with
// rgbOf().
enum class IndicatorColor {
    Off,     // not chosen, not selected, switched off (grey)
    Chosen,  // the chosen option of a group, a selected signal or condition, a setting on (green)
    Stopped, // a filter condition that stopped the last run, "highlighted" (light grey)
};

// Whether an indicator says its option is chosen (or its signal or condition selected): the
// views show that without colour too, with a check mark and in the button's accessible
// description.
constexpr bool isChosenIndicator(IndicatorColor color) {
    return color == IndicatorColor::Chosen;
}

// The colour as 0xRRGGBB.
constexpr unsigned rgbOf(IndicatorColor color) {
    switch (color) {
    case IndicatorColor::Off:
        return 0x808080;
    case IndicatorColor::Chosen:
        return 0x00FF00;
    case IndicatorColor::Stopped:
        return 0xC0C0C0;
    }
    return 0x808080;
}

} // namespace winnow
