// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace winnow {

// When formula cells are computed again: after every change, for the cells that depend on it
// (Automatic), or only on Recalc (Manual). In Manual mode a formula that is typed or pasted
// is still computed itself, so it never shows a value it has not had.
enum class CalculationMode { Automatic, Manual };

} // namespace winnow
