// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace winnow::demodata {

// A small, fast pseudo-random generator whose sequence is the same on every platform and
// standard library, so generated data sets are reproducible.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed)
        : m_state(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // A uniform value in [0, 1) with 53 random bits.
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

    // A uniform value in [low, high).
    double uniform(double low, double high) { return low + (high - low) * uniform(); }

    // A standard normal value (Box-Muller, one value per call).
    double normal();

private:
    std::uint64_t m_state;
};

} // namespace winnow::demodata
