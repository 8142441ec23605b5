#include "marketdata/Mbf.h"

#include <bit>
#include <cstdint>

namespace winnow {

float MbfToIeee(const unsigned char bytes[4]) {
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
