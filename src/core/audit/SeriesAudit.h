// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audit/AuditFinding.h"
#include "marketdata/PriceRecord.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace winnow {

// One issue's price records as its file holds them, read once, with what the audit names
// the issue by.
struct AuditedSeries {
    std::string symbol;
    std::string issue;
    // "Daily", "Weekly", ... as the listing gives it; empty when it gives none (the gap check
    // then judges from the records' spacing).
    std::string periodicity;
    // In the file's order.
    std::vector<PriceRecord> records;
    // A CSV file is read in date order: the lines its reader put in order or dropped for a
    // later line of the same date are counted here instead.
    std::int64_t reorderedLines = 0;
    std::int64_t mergedLines = 0;
    // The bytes of the last file read, kept so that the next file of the same reader is read
    // into their room.
    std::string readBuffer;
};

// The checks of one series by itself: order, gap, bar and split, in that order.
std::vector<AuditFinding> auditSeriesRecords(const AuditedSeries &series);

// What the checks across issues need of one series, kept instead of its records.
struct SeriesFacts {
    std::string symbol;
    std::string issue;
    std::string periodicity;
    std::size_t recordCount = 0;
    float lastDate = 0.0f;
    // A fingerprint of the dates and closes: equal for two files of the same series.
    std::uint64_t fingerprint = 0;
};

SeriesFacts seriesFactsOf(const AuditedSeries &series);

// The checks across the issues, stale and duplicate, each series' findings in series order:
// findings[k] are the findings of series k. file names each series in a duplicate's detail.
std::vector<std::vector<AuditFinding>> auditAcrossSeries(std::span<const SeriesFacts> series,
                                                         std::span<const std::string> files);

} // namespace winnow
