// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the benchmarks that build market-scale universes of their own share: where the
// universes are kept between runs, a calendar of weekdays, random-walk price records over it
// and the writing of a generated file.

#include "app/CalendarDate.h"
#include "marketdata/PriceRecord.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace winnow::bench {

// The folder the generated universes are kept in, so that a rerun skips generating them:
// WINNOW_BENCH_DATA, or winnow-bench-universes in the temporary folder.
inline std::filesystem::path universeRoot() {
    if (const char *root = std::getenv("WINNOW_BENCH_DATA"))
        return root;
    return std::filesystem::temp_directory_path() / "winnow-bench-universes";
}

// The first count weekdays from 4 January 2016 on.
inline std::vector<CalendarDate> weekdays(std::size_t count) {
    std::vector<CalendarDate> days;
    for (std::int64_t day = dayNumber({2016, 1, 4}); days.size() < count; ++day) {
        const CalendarDate date = dateOfDayNumber(day);
        if (weekdayOf(date) < 5)
            days.push_back(date);
    }
    return days;
}

// A random walk of closes over the days (1.5% a day), with highs and lows around them and
// volumes from 10,000 to 1,000,000; dates as the vendor files write them (CYYMMDD).
inline std::vector<PriceRecord> randomRecords(std::mt19937 &random,
                                              const std::vector<CalendarDate> &days) {
    std::normal_distribution<double> step(0.0, 0.015);
    std::uniform_real_distribution<double> volume(1e4, 1e6);
    double close = std::uniform_real_distribution<double>(5.0, 500.0)(random);
    std::vector<PriceRecord> records;
    for (const CalendarDate &day : days) {
        close *= std::exp(step(random));
        PriceRecord record;
        record.Date = static_cast<float>((day.year - 1900) * 10000 + day.month * 100 + day.day);
        record.High = static_cast<float>(close * (1.0 + std::abs(step(random))));
        record.Low = static_cast<float>(close * (1.0 - std::abs(step(random))));
        record.Close = static_cast<float>(close);
        record.Open = record.Close;
        record.Vol = std::round(static_cast<float>(volume(random)));
        records.push_back(record);
    }
    return records;
}

inline void writeFile(const std::filesystem::path &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace winnow::bench
