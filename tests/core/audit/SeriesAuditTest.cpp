// SPDX-License-Identifier: GPL-3.0-or-later
#include "audit/SeriesAudit.h"

#include "audit/AuditDate.h"
#include "audit/AuditFinding.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace winnow {
namespace {

// The weekdays from Monday 1 January 2024 on, as date numbers.
std::vector<float> weekdayDates(int count) {
    // The table holds for 2024 with its 29 February, so a count must not lead past 28 February
    // 2025. The sixty weekdays asked for below end on 22 March 2024.
    constexpr int DaysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}; // 2024
    std::vector<float> dates;
    int year = 2024, month = 1, day = 1, weekday = 0; // 0 is Monday
    while (static_cast<int>(dates.size()) < count) {
        // 1 January 2024 becomes 124 * 10000 + 100 + 1 = 1240101. A float holds whole numbers of
        // this size exactly, so dates can be compared for equality.
        if (weekday < 5)
            dates.push_back(static_cast<float>((year - 1900) * 10000 + month * 100 + day));
        weekday = (weekday + 1) % 7;
        if (++day > DaysInMonth[month - 1]) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    return dates;
}

// Sixty weekdays of a quiet issue: closes that wander a little about 100, the open at the
// close, a range of 1 about it, and a steady volume.
AuditedSeries quietSeries(const std::string &symbol = "ACME") {
    AuditedSeries series;
    series.symbol = symbol;
    series.issue = symbol + " INC";
    series.periodicity = "Daily";
    const std::vector<float> dates = weekdayDates(60);
    for (std::size_t i = 0; i < dates.size(); ++i) {
        PriceRecord record;
        record.Date = dates[i];
        // The closes run 100, 100.2, 100.4, 100.6, 100.8 and start again, and the volumes below
        // run 1000, 1010, 1020. They vary enough not to look frozen, yet stay far from what any
        // check reports.
        record.Close = 100.0f + 0.2f * static_cast<float>(i % 5);
        record.Open = record.Close;
        record.High = record.Close + 1.0f;
        record.Low = record.Close - 1.0f;
        record.Vol = 1000.0f + static_cast<float>(i % 3) * 10.0f;
        series.records.push_back(record);
    }
    return series;
}

// Drops the records from `first` on for `count` records (a gap of that many weekdays).
void dropRecords(AuditedSeries &series, std::size_t first, std::size_t count) {
    // The records after the hole move down in the vector but keep their dates, and that jump in
    // dates is the gap. The range must lie within the series: first + count may not exceed its
    // size.
    auto &records = series.records;
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(first),
                  records.begin() + static_cast<std::ptrdiff_t>(first + count));
}

// From record `from` on the closes are multiplied by priceFactor and the volumes by
// volumeFactor, as an unadjusted split leaves them.
void scaleFrom(AuditedSeries &series, std::size_t from, float priceFactor, float volumeFactor) {
    // All four prices take the same factor, so each bar keeps its shape and its close stays
    // between low and high. Scaling the close alone would add bar findings to the split under
    // test.
    for (std::size_t i = from; i < series.records.size(); ++i) {
        PriceRecord &record = series.records[i];
        record.Close *= priceFactor;
        record.Open *= priceFactor;
        record.High *= priceFactor;
        record.Low *= priceFactor;
        record.Vol *= volumeFactor;
    }
}

// Keeps order and repeats, so comparing with an expected list also catches a check that fires
// twice.
std::vector<AuditCheck> checksOf(const std::vector<AuditFinding> &findings) {
    std::vector<AuditCheck> checks;
    for (const AuditFinding &finding : findings)
        checks.push_back(finding.check);
    return checks;
}

struct SeriesCase {
    const char *what;
    std::function<void(AuditedSeries &)> change;
    std::vector<AuditCheck> expected;
};

// Each check firing on a small series, and a near miss that does not.
TEST(SeriesAudit, EachCheckFiresAndItsNearMissDoesNot) {
    using C = AuditCheck;
    // The split rows show that price and volume must both fit. A factor of 0.5 at record 30 gives
    // 50 / 100.8 = 0.496, which passes as 1/2 when the volume doubles but not when it stays flat
    // or halves. A factor of 0.52 gives 52.0 / 100.8 = 0.516, which is too far off even with
    // doubled volume.
    const SeriesCase cases[] = {
        {"a quiet series", [](AuditedSeries &) {}, {}},
        {"two dates swapped",
         [](AuditedSeries &s) { std::swap(s.records[10].Date, s.records[11].Date); },
         {C::Order}},
        {"a date repeated",
         [](AuditedSeries &s) { s.records[20].Date = s.records[19].Date; },
         {C::Order}},
        {"a CSV file put in order by its reader",
         [](AuditedSeries &s) { s.reorderedLines = 2; },
         {C::Order}},
        {"11 weekdays missing", [](AuditedSeries &s) { dropRecords(s, 20, 11); }, {C::Gap}},
        {"10 weekdays missing: no gap", [](AuditedSeries &s) { dropRecords(s, 20, 10); }, {}},
        {"a weekly series with weeks apart: no gap",
         [](AuditedSeries &s) {
             // Fifteen missing weekdays would be a gap in a daily series, where eleven are enough.
             // Only the periodicity keeps this row without a finding.
             s.periodicity = "Weekly";
             dropRecords(s, 20, 15);
         },
         {}},
        {"a high below its low",
         [](AuditedSeries &s) { std::swap(s.records[5].High, s.records[5].Low); },
         {C::Bar}},
        {"a close at its high: no bar",
         [](AuditedSeries &s) { s.records[5].Close = s.records[5].High; },
         {}},
        {"a close above its high",
         [](AuditedSeries &s) { s.records[5].Close = s.records[5].High + 0.5f; },
         {C::Bar}},
        {"a zero low", [](AuditedSeries &s) { s.records[7].Low = 0.0f; }, {C::Bar}},
        {"no open in the file (a text line): no bar",
         [](AuditedSeries &s) {
             // An open of 0 in the whole series means that the source has none, and it is not held
             // against the bar's range, unlike the zero low in the row before.
             for (PriceRecord &record : s.records)
                 record.Open = 0.0f;
         },
         {}},
        {"five records without volume",
         [](AuditedSeries &s) {
             // The five records in a row give one finding for the run, not one for each record.
             for (std::size_t i = 30; i < 35; ++i)
                 s.records[i].Vol = 0.0f;
         },
         {C::Bar}},
        {"four records without volume: no bar",
         [](AuditedSeries &s) {
             for (std::size_t i = 30; i < 34; ++i)
                 s.records[i].Vol = 0.0f;
         },
         {}},
        {"a 2-for-1 split left unadjusted",
         [](AuditedSeries &s) { scaleFrom(s, 30, 0.5f, 2.0f); },
         {C::Split}},
        {"a 1-for-10 reverse split",
         [](AuditedSeries &s) { scaleFrom(s, 30, 10.0f, 0.1f); },
         {C::Split}},
        {"a 3-for-2 split",
         [](AuditedSeries &s) { scaleFrom(s, 30, 2.0f / 3.0f, 1.5f); },
         {C::Split}},
        {"a 0.5 ratio with flat volume: no split",
         [](AuditedSeries &s) { scaleFrom(s, 30, 0.5f, 1.0f); },
         {}},
        {"a ratio 4% from 1/2 with doubled volume: no split",
         [](AuditedSeries &s) { scaleFrom(s, 30, 0.52f * 1.0f, 2.0f); },
         {}},
        {"a halving while the volume halves too: no split",
         [](AuditedSeries &s) { scaleFrom(s, 30, 0.5f, 0.5f); },
         {}},
    };
    for (const SeriesCase &row : cases) {
        SCOPED_TRACE(row.what);
        // Every row starts from a new series, so changes do not add up from row to row.
        AuditedSeries series = quietSeries();
        row.change(series);
        const std::vector<AuditFinding> findings = auditSeriesRecords(series);
        EXPECT_EQ(checksOf(findings), row.expected);
        for (const AuditFinding &finding : findings) {
            EXPECT_EQ(finding.symbol, "ACME");
            EXPECT_EQ(finding.issue, "ACME INC");
            EXPECT_FALSE(finding.detail.empty());
        }
    }
}

TEST(SeriesAudit, FindingsNameTheRecordAndWhatWasFound) {
    // Record 29 closes at 100 + 0.2 * 4 = 100.8 and record 30 at 100 * 0.5 = 50, hence the ratio
    // 0.496. Their volumes alone would give 2000 / 1020 = 1.96; the 1.99 in the text shows that
    // more records than these two are compared.
    AuditedSeries split = quietSeries();
    scaleFrom(split, 30, 0.5f, 2.0f);
    const std::vector<AuditFinding> findings = auditSeriesRecords(split);
    // Stops the test before front() is called on an empty vector.
    ASSERT_EQ(findings.size(), 1u);
    // Record 30 is the 31st weekday of 2024: Monday 12 February.
    EXPECT_EQ(auditFindingLine(findings.front()),
              "ACME\tACME INC\tsplit\t2024-02-12\tclose 50 after 100.8 (ratio 0.496, near 1/2), "
              "volume x1.99");

    AuditedSeries gap = quietSeries();
    // The finding carries the date of the last record before the hole, number 19, and its text
    // names the first one after it.
    dropRecords(gap, 20, 11);
    const std::vector<AuditFinding> gaps = auditSeriesRecords(gap);
    ASSERT_EQ(gaps.size(), 1u);
    // Records 20 to 30 gone: Friday 26 January is followed by Tuesday 13 February.
    EXPECT_EQ(auditFindingLine(gaps.front()),
              "ACME\tACME INC\tgap\t2024-01-26\t11 weekdays without a record, to 2024-02-13");
}

// The checks across issues: a file that ends early, and two files of one series or symbol.
TEST(SeriesAudit, StaleAndDuplicateAcrossIssues) {
    // The outer list of expected has one entry for each series, in their order. Of two files that
    // are alike, the later one gets the finding and the earlier one stays without.
    struct Row {
        const char *what;
        std::function<void(std::vector<AuditedSeries> &)> change;
        std::vector<std::vector<AuditCheck>> expected; // per series
    };
    using C = AuditCheck;
    const Row rows[] = {
        {"three distinct issues", [](std::vector<AuditedSeries> &) {}, {{}, {}, {}}},
        // The last of sixty weekdays is Friday 22 March; eight fewer end on Tuesday 12 March,
        // ten days before it, and nine fewer on Monday 11 March, eleven days before.
        {"a file ending 11 days before the others",
         [](std::vector<AuditedSeries> &s) { s[1].records.resize(51); },
         {{}, {C::Stale}, {}}},
        {"a file ending 10 days before: not stale",
         [](std::vector<AuditedSeries> &s) { s[1].records.resize(52); },
         {{}, {}, {}}},
        {"the same series in a second file",
         [](std::vector<AuditedSeries> &s) { s[2].records = s[0].records; },
         {{}, {}, {C::Duplicate}}},
        {"the same closes one day later: no duplicate",
         [](std::vector<AuditedSeries> &s) {
             s[2].records = s[0].records;
             // Gives each record the date of the next one. Going upwards, it reads each date
             // before that date is overwritten. The last record has no successor and gets one day
             // more: 22 March becomes 23 March.
             for (std::size_t i = 0; i + 1 < s[2].records.size(); ++i)
                 s[2].records[i].Date = s[2].records[i + 1].Date;
             s[2].records.back().Date += 1.0f;
         },
         {{}, {}, {}}},
        {"one symbol in two files",
         [](std::vector<AuditedSeries> &s) { s[1].symbol = "acme "; },
         {{}, {C::Duplicate}, {}}},
        {"one symbol daily and weekly: no duplicate",
         [](std::vector<AuditedSeries> &s) {
             // The closes of the two series still differ, so the symbol is all that could make
             // them duplicates, and the other periodicity rules that out.
             s[1].symbol = "ACME";
             s[1].periodicity = "Weekly";
         },
         {{}, {}, {}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<AuditedSeries> series = {quietSeries("ACME"), quietSeries("BOLT"),
                                             quietSeries("CRUX")};
        // Each its own closes, so that only a change makes two alike.
        for (std::size_t k = 0; k < series.size(); ++k) {
            // Only the close moves, by 0, 10 or 20, which puts it above the high in the second and
            // third series. That does no harm here, because this test never runs
            // auditSeriesRecords, which judges the bars.
            for (PriceRecord &record : series[k].records)
                record.Close += static_cast<float>(k) * 10.0f;
        }
        // Must come after the closes were set apart: the rows that copy series 0 would otherwise
        // have their copies shifted and no longer be alike.
        row.change(series);
        std::vector<SeriesFacts> facts;
        // Facts are taken from each series by itself; the comparison across issues then works on
        // the facts and the file names, which run in the same order.
        for (const AuditedSeries &one : series)
            facts.push_back(seriesFactsOf(one));
        const std::vector<std::string> files = {"F1", "F2", "F3"};
        const auto findings = auditAcrossSeries(facts, files);
        ASSERT_EQ(findings.size(), row.expected.size());
        for (std::size_t k = 0; k < findings.size(); ++k)
            EXPECT_EQ(checksOf(findings[k]), row.expected[k]) << "series " << k;
    }
}

TEST(AuditDate, DaysWeekdaysAndIsoTexts) {
    // 1 January 1970 is day 0; 1 March 2024 follows a 29 February.
    EXPECT_EQ(dayNumberOf(700101.0f), 0);
    // The difference is 2 and not 1 because 29 February lies between the two dates. Both are valid
    // dates, so the optionals may be dereferenced.
    EXPECT_EQ(*dayNumberOf(1240301.0f) - *dayNumberOf(1240228.0f), 2);
    EXPECT_EQ(*dayNumberOf(1000301.0f) - *dayNumberOf(1000228.0f), 2); // 2000 is a leap year
    EXPECT_EQ(dayNumberOf(1230229.0f), std::nullopt);                  // 2023 is not
    // Month 13 is refused, not carried over into the next year.
    EXPECT_EQ(dayNumberOf(1241301.0f), std::nullopt);
    // Friday 5 to Monday 15 January 2024: 8, 9, 10, 11, 12 between them.
    EXPECT_EQ(weekdaysBetween(*dayNumberOf(1240105.0f), *dayNumberOf(1240115.0f)), 5);
    // Neither end is counted. From Friday 5 to Monday 8 there is only a weekend, so the result is
    // 0.
    EXPECT_EQ(weekdaysBetween(*dayNumberOf(1240105.0f), *dayNumberOf(1240108.0f)), 0);
    EXPECT_EQ(isoDateText(1240105.0f), "2024-01-05");
    // A number that is no date is shown as the plain number, so a text can still be made for a
    // damaged record.
    EXPECT_EQ(isoDateText(0.0f), "0");
}

TEST(AuditFinding, SummaryCountsAndNamesTheWorst) {
    AuditSummary summary;
    EXPECT_EQ(summary.text(), "");
    summary.add(AuditCheck::Gap);
    summary.add(AuditCheck::Split);
    summary.add(AuditCheck::Bar);
    // Split was added second of three, so the name shown depends on the rank of the checks and not
    // on the order of adding.
    EXPECT_EQ(summary.text(), "3: split");
}

} // namespace
} // namespace winnow
