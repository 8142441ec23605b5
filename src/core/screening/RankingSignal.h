// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace winnow {

// The signals of the Signals for Ranking dialog, in run order.
enum class RankingSignal {
    Alpha,
    Beta,
    BuyVolume,
    SellVolume,
    StandardDeviation,
    Rating,
    Volatility,
    ClosePrice,
    Volume,
    HighPrice,
    LowPrice,
    PriceRange,
};
inline constexpr int RankingSignalCount = 12;
// The first seven have a period and a number of data points, which the settings keep.
inline constexpr int StatisticalSignalCount = 7;

} // namespace winnow
