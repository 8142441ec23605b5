// SPDX-License-Identifier: GPL-3.0-or-later
#include "audit/SeriesAudit.h"

#include "audit/AuditDate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string_view>
#include <tuple>

namespace winnow {

namespace {

// A gap is longer than this many weekdays; a stale file ends longer than this many days
// before the latest; a run of records without volume is at least this long.
constexpr std::int64_t MaxGapWeekdays = 10;
constexpr std::int64_t MaxStaleDays = 10;
constexpr std::size_t ZeroVolumeRun = 5;
// A split's ratio lies within this share of its factor; the volume is compared over this many
// records before and from the split on.
constexpr double SplitTolerance = 0.03;
constexpr std::size_t VolumeRecords = 5;

std::string number(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

void addFinding(std::vector<AuditFinding> &findings, const AuditedSeries &series, AuditCheck check,
                float date, std::string detail) {
    findings.push_back({series.symbol, series.issue, check, date, std::move(detail)});
}

void checkOrder(const AuditedSeries &series, std::vector<AuditFinding> &findings) {
    const std::vector<PriceRecord> &records = series.records;
    for (std::size_t i = 1; i < records.size(); ++i) {
        const float date = records[i].Date;
        const float before = records[i - 1].Date;
        if (date == before)
            addFinding(findings, series, AuditCheck::Order, date, "date repeated");
        else if (date < before)
            addFinding(findings, series, AuditCheck::Order, date, "after " + isoDateText(before));
    }
    const float last = records.empty() ? 0.0f : records.back().Date;
    if (series.reorderedLines > 0)
        addFinding(findings, series, AuditCheck::Order, last,
                   std::to_string(series.reorderedLines) + " lines out of date order");
    if (series.mergedLines > 0)
        addFinding(findings, series, AuditCheck::Order, last,
                   std::to_string(series.mergedLines) + " lines repeat the date of another");
}

// The gaps between records in the file's order, each from a record to the next later one:
// the days of a date are worked out only where the next record may lie more than 14 days on
// (a date number at most 14 above the one before is a day of the same month, and 14 days hold
// no more than 10 weekdays between them).
struct Spacing {
    std::size_t steps = 0;      // records that follow a valid earlier date
    std::size_t closeSteps = 0; // of them, those within four days of it
    std::vector<std::pair<std::size_t, std::int64_t>> gaps; // record before, weekdays missing
};

Spacing spacingOf(const std::vector<PriceRecord> &records) {
    Spacing spacing;
    DayNumbers numbers;
    bool havePrevious = false;
    float previousDate = 0.0f;
    std::int64_t previousDay = 0;
    std::size_t previousIndex = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const float date = records[i].Date;
        const float step = date - previousDate;
        std::int64_t day = 0;
        // A whole step, told by a cast rather than a call of floor: step lies in [1, 14] here.
        if (havePrevious && step >= 1.0f && step <= 14.0f &&
            step == static_cast<float>(static_cast<int>(step))) {
            day = previousDay + static_cast<std::int64_t>(step);
        } else {
            const std::optional<std::int64_t> found = numbers.of(date);
            if (!found)
                continue;
            day = *found;
            if (havePrevious && day > previousDay) {
                const std::int64_t missing = weekdaysBetween(previousDay, day);
                if (missing > MaxGapWeekdays)
                    spacing.gaps.emplace_back(previousIndex, missing);
            }
        }
        if (havePrevious && day > previousDay) {
            ++spacing.steps;
            if (day - previousDay <= 4)
                ++spacing.closeSteps;
        }
        // A date out of order is the order check's: the gaps go on from the latest date.
        if (!havePrevious || day > previousDay) {
            havePrevious = true;
            previousDate = date;
            previousDay = day;
            previousIndex = i;
        }
    }
    return spacing;
}

// Whether the series is one of daily records: as its listing says, or, without one, when
// half its steps or more are of four days at most (a weekend and a holiday).
bool isDaily(const AuditedSeries &series, const Spacing &spacing) {
    const char letter = series.periodicity.empty() ? '\0' : series.periodicity.front();
    if (letter == 'D' || letter == 'd')
        return true;
    if (letter != '\0' && std::string_view("WwMmQqYy").find(letter) != std::string_view::npos)
        return false;
    return spacing.steps > 0 && 2 * spacing.closeSteps >= spacing.steps;
}

void checkGaps(const AuditedSeries &series, std::vector<AuditFinding> &findings) {
    const Spacing spacing = spacingOf(series.records);
    if (spacing.gaps.empty() || !isDaily(series, spacing))
        return;
    const std::vector<PriceRecord> &records = series.records;
    for (const auto &[index, missing] : spacing.gaps) {
        // The record after the gap: the next one later than the record before it.
        std::size_t next = index + 1;
        while (next < records.size() && !(records[next].Date > records[index].Date))
            ++next;
        addFinding(findings, series, AuditCheck::Gap, records[index].Date,
                   std::to_string(missing) + " weekdays without a record, to " +
                       isoDateText(next < records.size() ? records[next].Date : 0.0f));
    }
}

// Which quantities the file holds: a quantity that is 0 in every record is not in the file
// (a text line has no open; an index often no volume).
struct HeldQuantities {
    bool open = false;
    bool high = false;
    bool low = false;
    bool volume = false;
};

HeldQuantities heldQuantities(const std::vector<PriceRecord> &records) {
    HeldQuantities held;
    for (const PriceRecord &record : records) {
        held.open = held.open || record.Open != 0.0f;
        held.high = held.high || record.High != 0.0f;
        held.low = held.low || record.Low != 0.0f;
        held.volume = held.volume || record.Vol != 0.0f;
    }
    return held;
}

// Whether a record is sound: every price held above 0, the high not below the low, the open
// and close inside the range, the volume not below 0. The usual case, told without a text.
bool soundBar(const PriceRecord &record, const HeldQuantities &held) {
    if (!(record.Close > 0.0f) || record.Vol < 0.0f)
        return false;
    if (held.open && !(record.Open > 0.0f))
        return false;
    if (held.high && !(record.High > 0.0f))
        return false;
    if (held.low && !(record.Low > 0.0f))
        return false;
    if (!held.high || !held.low)
        return true;
    if (record.High < record.Low || record.Close > record.High || record.Close < record.Low)
        return false;
    return !held.open || (record.Open <= record.High && record.Open >= record.Low);
}

std::string barProblems(const PriceRecord &record, const HeldQuantities &held) {
    std::string problems;
    const auto add = [&problems](const std::string &text) {
        if (!problems.empty())
            problems += "; ";
        problems += text;
    };
    const auto positive = [&](const char *name, float value, bool isHeld) {
        if (isHeld && !(value > 0.0f))
            add(std::string(name) + " " + number(value) + " not above 0");
    };
    positive("open", record.Open, held.open);
    positive("high", record.High, held.high);
    positive("low", record.Low, held.low);
    positive("close", record.Close, true);
    if (held.high && held.low) {
        if (record.High < record.Low) {
            add("high " + number(record.High) + " below low " + number(record.Low));
        } else {
            const auto inside = [&](const char *name, float value, bool isHeld) {
                if (isHeld && (value > record.High || value < record.Low))
                    add(std::string(name) + " " + number(value) + " outside " + number(record.Low) +
                        " to " + number(record.High));
            };
            inside("open", record.Open, held.open);
            inside("close", record.Close, true);
        }
    }
    if (record.Vol < 0.0f)
        add("volume " + number(record.Vol) + " below 0");
    return problems;
}

void checkBars(const AuditedSeries &series, std::vector<AuditFinding> &findings) {
    const std::vector<PriceRecord> &records = series.records;
    const HeldQuantities held = heldQuantities(records);
    for (const PriceRecord &record : records) {
        if (soundBar(record, held))
            continue;
        std::string problems = barProblems(record, held);
        if (!problems.empty())
            addFinding(findings, series, AuditCheck::Bar, record.Date, std::move(problems));
    }
    if (!held.volume)
        return;
    for (std::size_t i = 0; i < records.size();) {
        std::size_t end = i;
        while (end < records.size() && records[end].Vol == 0.0f)
            ++end;
        if (end - i >= ZeroVolumeRun)
            addFinding(findings, series, AuditCheck::Bar, records[i].Date,
                       std::to_string(end - i) + " records without volume, to " +
                           isoDateText(records[end - 1].Date));
        i = end > i ? end : i + 1;
    }
}

struct SplitFactor {
    double ratio;
    const char *name;
};

constexpr std::array<SplitFactor, 12> SplitFactors = {{
    {1.0 / 2, "1/2"},
    {1.0 / 3, "1/3"},
    {2.0 / 3, "2/3"},
    {1.0 / 4, "1/4"},
    {1.0 / 5, "1/5"},
    {1.0 / 10, "1/10"},
    {2.0, "2"},
    {3.0, "3"},
    {3.0 / 2, "3/2"},
    {4.0, "4"},
    {5.0, "5"},
    {10.0, "10"},
}};

double meanVolume(const std::vector<PriceRecord> &records, std::size_t first, std::size_t end) {
    double sum = 0.0;
    for (std::size_t k = first; k < end; ++k)
        sum += records[k].Vol;
    return end > first ? sum / static_cast<double>(end - first) : 0.0;
}

void checkSplits(const AuditedSeries &series, std::vector<AuditFinding> &findings) {
    const std::vector<PriceRecord> &records = series.records;
    for (std::size_t i = 1; i < records.size(); ++i) {
        const double before = records[i - 1].Close;
        const double close = records[i].Close;
        if (!(before > 0.0) || !(close > 0.0))
            continue;
        const double ratio = close / before;
        // Most days move far less than the nearest factors, 2/3 and 3/2, less 3%.
        if (ratio > (2.0 / 3.0) * (1.0 + SplitTolerance) && ratio < 1.5 * (1.0 - SplitTolerance))
            continue;
        const auto factor = std::find_if(
            SplitFactors.begin(), SplitFactors.end(), [ratio](const SplitFactor &candidate) {
                return std::abs(ratio / candidate.ratio - 1.0) <= SplitTolerance;
            });
        if (factor == SplitFactors.end())
            continue;
        // The volume moves the other way by a like factor: between half and twice the
        // split's own factor, as logarithms.
        const std::size_t first = i >= VolumeRecords ? i - VolumeRecords : 0;
        const double volumeBefore = meanVolume(records, first, i);
        const double volumeAfter =
            meanVolume(records, i, std::min(records.size(), i + VolumeRecords));
        if (!(volumeBefore > 0.0) || !(volumeAfter > 0.0))
            continue;
        const double moved = std::log(volumeAfter / volumeBefore) / std::log(1.0 / factor->ratio);
        if (moved < 0.5 || moved > 2.0)
            continue;
        char detail[160];
        std::snprintf(detail, sizeof detail,
                      "close %s after %s (ratio %.3f, near %s), volume x%.2f",
                      number(close).c_str(), number(before).c_str(), ratio, factor->name,
                      volumeAfter / volumeBefore);
        addFinding(findings, series, AuditCheck::Split, records[i].Date, detail);
    }
}

std::string upperTrimmed(const std::string &text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    std::string result = text.substr(first, last - first + 1);
    for (char &c : result) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

} // namespace

std::vector<AuditFinding> auditSeriesRecords(const AuditedSeries &series) {
    std::vector<AuditFinding> findings;
    checkOrder(series, findings);
    checkGaps(series, findings);
    checkBars(series, findings);
    checkSplits(series, findings);
    return findings;
}

SeriesFacts seriesFactsOf(const AuditedSeries &series) {
    SeriesFacts facts;
    facts.symbol = series.symbol;
    facts.issue = series.issue;
    facts.periodicity = series.periodicity;
    facts.recordCount = series.records.size();
    // The latest date, and a fingerprint of every date and close: each record's two numbers
    // as one 64-bit word, mixed into the hash by a multiply and a rotation. The records are
    // dealt round four hashes in turn, which are mixed together at the end: each multiply
    // waits for the one before it in its own hash only, so four run at once.
    float latest = 0.0f;
    bool latestValid = true;
    const auto mix = [](std::uint64_t hash, std::uint64_t word) {
        hash = (hash ^ word) * 0xBF58476D1CE4E5B9ULL;
        return hash ^ (hash >> 31);
    };
    const auto wordOf = [&latest](const PriceRecord &record) {
        if (record.Date > latest)
            latest = record.Date;
        std::uint32_t date = 0;
        std::uint32_t close = 0;
        std::memcpy(&date, &record.Date, sizeof date);
        std::memcpy(&close, &record.Close, sizeof close);
        return (std::uint64_t{date} << 32) | close;
    };
    const std::uint64_t seed = 0x9E3779B97F4A7C15ULL ^ facts.recordCount;
    std::array<std::uint64_t, 4> lanes = {seed, seed + 1, seed + 2, seed + 3};
    const std::vector<PriceRecord> &records = series.records;
    std::size_t i = 0;
    for (; i + 4 <= records.size(); i += 4) {
        for (std::size_t lane = 0; lane < 4; ++lane)
            lanes[lane] = mix(lanes[lane], wordOf(records[i + lane]));
    }
    for (std::size_t lane = 0; i < records.size(); ++i, ++lane)
        lanes[lane] = mix(lanes[lane], wordOf(records[i]));
    std::uint64_t hash = seed;
    for (const std::uint64_t lane : lanes)
        hash = mix(hash, lane);
    latestValid = dayNumberOf(latest).has_value();
    if (latestValid) {
        facts.lastDate = latest;
    } else {
        // A date that is no date (past the calendar's end, say) does not count as the last.
        DayNumbers numbers;
        for (const PriceRecord &record : series.records) {
            if (record.Date > facts.lastDate && numbers.of(record.Date))
                facts.lastDate = record.Date;
        }
    }
    facts.fingerprint = hash;
    return facts;
}

std::vector<std::vector<AuditFinding>> auditAcrossSeries(std::span<const SeriesFacts> series,
                                                         std::span<const std::string> files) {
    std::vector<std::vector<AuditFinding>> findings(series.size());
    std::optional<std::int64_t> latest;
    float latestDate = 0.0f;
    for (const SeriesFacts &facts : series) {
        const std::optional<std::int64_t> day = dayNumberOf(facts.lastDate);
        if (day && (!latest || *day > *latest)) {
            latest = day;
            latestDate = facts.lastDate;
        }
    }
    const auto add = [&](std::size_t k, AuditCheck check, std::string detail) {
        findings[k].push_back(
            {series[k].symbol, series[k].issue, check, series[k].lastDate, std::move(detail)});
    };
    for (std::size_t k = 0; k < series.size(); ++k) {
        const std::optional<std::int64_t> day = dayNumberOf(series[k].lastDate);
        if (latest && day && *latest - *day > MaxStaleDays)
            add(k, AuditCheck::Stale,
                "last record " + std::to_string(*latest - *day) + " days before " +
                    isoDateText(latestDate));
    }
    // The first file of a series or of a symbol is the one the others repeat.
    std::map<std::pair<std::uint64_t, std::size_t>, std::size_t> firstOfSeries;
    std::map<std::pair<std::string, std::string>, std::size_t> firstOfSymbol;
    for (std::size_t k = 0; k < series.size(); ++k) {
        const SeriesFacts &facts = series[k];
        if (facts.recordCount >= 3) {
            const auto [found, inserted] =
                firstOfSeries.try_emplace({facts.fingerprint, facts.recordCount}, k);
            if (!inserted) {
                add(k, AuditCheck::Duplicate, "same series as " + files[found->second]);
                continue;
            }
        }
        const std::string symbol = upperTrimmed(facts.symbol);
        if (symbol.empty())
            continue;
        const auto [found, inserted] =
            firstOfSymbol.try_emplace({symbol, upperTrimmed(facts.periodicity)}, k);
        if (!inserted)
            add(k, AuditCheck::Duplicate, "symbol also in " + files[found->second]);
    }
    return findings;
}

} // namespace winnow
