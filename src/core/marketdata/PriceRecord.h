// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace winnow {

// The quantities of one price record or text line, as IEEE singles. A text line holds only
// Date, High, Low, Close and Vol; its other quantities stay 0.
struct PriceRecord {
    float Date = 0, Time = 0, Open = 0, High = 0, Low = 0, Close = 0, Vol = 0, Oi = 0;

    bool operator==(const PriceRecord &) const = default;
};

} // namespace winnow
