// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace winnow {

// A range symmetric about zero, -m to +m, where m is the larger of the absolute values of a
// pair's maximum and minimum.
struct SymmetricRange {
    float limit = 0.0f; // m

    float minimum() const { return -limit; }
    float maximum() const { return limit; }

    static SymmetricRange of(float maximum, float minimum);
};

} // namespace winnow
