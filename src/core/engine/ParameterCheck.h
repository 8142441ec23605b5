// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace winnow {

struct EngineParameters;
class UserInteraction;

// The largest Period and DataPoints the engine computes with; the dialogs' fields take no
// more.
inline constexpr int MaximumPeriod = 280;
inline constexpr int MaximumDataPoints = 400;

// Asks about parameters out of range, in this order: a negative Period (Yes: 5), a Period
// above 280 (Yes: 280), negative DataPoints (Yes: 40), DataPoints above 400 (Yes: 400). Yes
// keeps the corrected value; returns false as soon as the user answers No. A run asks once,
// before its rows, for each operation that checks its parameters.
bool checkParameters(EngineParameters &parameters, UserInteraction &user);

} // namespace winnow
