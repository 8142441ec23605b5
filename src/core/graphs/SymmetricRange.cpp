// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/SymmetricRange.h"

#include <algorithm>
#include <cmath>

namespace winnow {

// The sign is dropped before comparing: maximum 2 and minimum -5 give a limit of 5.
SymmetricRange SymmetricRange::of(float maximum, float minimum) {
    return {std::max(std::fabs(maximum), std::fabs(minimum))};
}

} // namespace winnow
