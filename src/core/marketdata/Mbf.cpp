// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/Mbf.h"

#include <bit>
#include <cstdint>

namespace winnow {

void ieeeToMbf(float value, unsigned char bytes[4]) {
    const std::uint32_t word = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t sign = word >> 31;
    std::uint32_t exponent = (word >> 23) & 0xFFu;
    std::uint32_t fraction = word & 0x7FFFFFu;
    if (exponent == 0 || (exponent == 0xFF && fraction != 0)) {
        // Zero, subnormals and NaN.
        bytes[0] = bytes[1] = bytes[2] = bytes[3] = 0;
        return;
    }
    if (exponent >= 0xFE) {
        // Infinity and the top IEEE exponent do not fit the MBF exponent byte: saturate.
        exponent = 0xFD;
        fraction = 0x7FFFFFu;
    }
    const std::uint32_t mbfExponent = exponent + 2;
    bytes[0] = static_cast<unsigned char>(fraction & 0xFFu);
    bytes[1] = static_cast<unsigned char>((fraction >> 8) & 0xFFu);
    bytes[2] = static_cast<unsigned char>(((fraction >> 16) & 0x7Fu) | (sign << 7));
    bytes[3] = static_cast<unsigned char>(mbfExponent);
}

} // namespace winnow
