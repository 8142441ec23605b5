// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <cstdint>

namespace winnow {

// The 4-byte Microsoft Binary Format single of the vendors' price files, bytes in file
// order b0 b1 b2 b3: b3 is the exponent biased by 129, bit 7 of b2 the sign, and the rest of
// b2, b1 and b0 the 23 fraction bits, most significant first.

// Converts an MBF single to an IEEE single. An all-zero word is +0.0. A word whose exponent
// byte is 0 or 1 has no IEEE single value under the conversion rule and gives 0.0 as well.
// Inline: every record a run reads decodes several of them.
inline float MbfToIeee(const unsigned char bytes[4]) {
    const std::uint32_t exponent = bytes[3];
    // Exponent bytes 0 and 1 would need an IEEE exponent field below zero; the all-zero word
    // is the MBF zero, and the rest cannot be shown, so both give 0.
    if (exponent < 2)
        return 0.0f;
    const std::uint32_t sign = (bytes[2] & 0x80u) << 24;
    const std::uint32_t fraction = (std::uint32_t(bytes[2] & 0x7Fu) << 16) |
                                   (std::uint32_t(bytes[1]) << 8) | std::uint32_t(bytes[0]);
    return std::bit_cast<float>(sign | ((exponent - 2) << 23) | fraction);
}

// Converts an IEEE single to MBF, for the writers of test and demo files. Zero, values too
// small for MBF and NaN give the all-zero word; values too large saturate to the largest
// MBF magnitude; IEEE subnormals become 0.
void ieeeToMbf(float value, unsigned char bytes[4]);

} // namespace winnow
