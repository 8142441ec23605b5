// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportFixture.h"
#include "graphs/MarkupText.h"
#include "graphs/SvgCanvas.h"
#include "graphs/ValueHistogramChart.h"
#include "report/HtmlReport.h"
#include "report/JournalReport.h"
#include "report/PdfReport.h"
#include "report/SweepReport.h"
#include "screen/ScreenFile.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace winnow {
namespace {

using testing::ReportFixture;

// Builds reports from a worksheet, a journal run or a sweep and checks the model first, then the
// HTML or PDF written from it. A ReportFixture holds the sheet, request and directory, which a
// test changes before calling build; addJournalRun adds to a Report that exists already, while
// buildSweepReport makes a new one. HTML is searched for exact markup, with countOf stepping one
// character past each match, so overlapping matches count too. Checks that need an outside program
// are skipped where it is not installed. Smaller tests cover the ranked column, SVG paths,
// histogram bins and compounding.
std::size_t countOf(const std::string &text, const std::string &part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(ReportModelTest, HoldsTheTableInRankOrderThePicksChartsAndTheOverview) {
    ReportFixture fixture;
    // This must be set before build. Tests that leave it alone get all five issues as picks.
    fixture.request.pickCount = 3;
    const Report report = fixture.build();

    ASSERT_EQ(report.table.rows.size(), 6u);
    EXPECT_TRUE(report.table.rows[0].index);
    EXPECT_FALSE(report.table.rows[0].pick);
    // Headings, cells and numeric flags share one index counted from 0, so index 7 is the Score
    // column here and in the numeric check below.
    EXPECT_EQ(report.table.headings[7], "Score");
    EXPECT_EQ(report.table.rows[1].cells[5], "ACME");
    EXPECT_TRUE(report.table.numeric[7]);
    EXPECT_FALSE(report.table.numeric[6]);
    // The first three issue rows after the index are the picks, in rank order.
    EXPECT_EQ(report.picks, (std::vector<std::string>{"ACME", "B&Q", "SHLM"}));
    ASSERT_EQ(report.pickCharts.size(), 3u);
    EXPECT_TRUE(report.pickCharts[0].index.has_value());
    EXPECT_EQ(report.pickCharts[0].issue.graph.priceVolumePoints.size(), 150u);
    EXPECT_EQ(report.data.issueCount, 5);
    EXPECT_EQ(report.data.lastDate, "2025-08-04");
    EXPECT_EQ(report.asOf, report.data.lastDate);
    EXPECT_EQ(report.rankedHeading, "Score");

    ASSERT_EQ(report.overviewCharts.size(), 2u);
    const RowScatter &scatter = report.overviewCharts[0].scatter;
    ASSERT_EQ(scatter.points.size(), 5u) << "every issue row but the index";
    // The marked points are the picks, three of the five; the others are plotted unmarked.
    EXPECT_EQ(std::count_if(scatter.points.begin(), scatter.points.end(),
                            [](const RowScatterPoint &point) { return point.marked; }),
              3);
    EXPECT_EQ(report.overviewCharts[1].histogram.values.size(), 5u);
    EXPECT_TRUE(report.notes.empty());
}

TEST(ReportModelTest, SaysWhatItCouldNotDrawWithoutAnIndexOrReadableFiles) {
    ReportFixture fixture;
    // Replacing the heading of row 1 makes the index an ordinary issue, so there are six issues
    // and no index to compare them with.
    fixture.sheet.setRowHeading(1, "1");
    // Row 3 is B&Q. Its path now names a file that is not there, so its chart is left out and the
    // build still goes on: six issues less one gives the five charts expected below.
    fixture.sheet.setCellText(3, IssueColumn::Path, (fixture.directory / "gone.TXT").string());
    const Report report = fixture.build();

    EXPECT_EQ(report.pickCharts.size(), 5u) << "the old index row is an issue now; one is gone";
    EXPECT_FALSE(report.pickCharts[0].index.has_value());
    // The scatter is missing without an index, which moves the histogram from place 1 to place 0.
    ASSERT_EQ(report.overviewCharts.size(), 1u);
    EXPECT_EQ(report.overviewCharts[0].kind, ReportChartKind::RankedHistogram);
    // The notes come in a fixed order, the missing price chart before the missing index.
    ASSERT_EQ(report.notes.size(), 2u);
    EXPECT_NE(report.notes[0].find("No price chart of B&Q"), std::string::npos) << report.notes[0];
    EXPECT_NE(report.notes[1].find("no index row"), std::string::npos) << report.notes[1];
}

TEST(ReportModelTest, FindsTheColumnTheRowsAreRankedBy) {
    // Each case: the texts of columns 8 and 9 over three rows below an index, and the
    // column found. The rank-order numbers a ranking adds are passed over.
    struct Case {
        std::vector<std::pair<std::string, std::string>> rows;
        // Sheet columns count from 1, which leaves 0 free to mean that no column was found.
        int ranked;
    };
    const std::vector<Case> cases = {
        {{{"5", "1"}, {"3", "7"}, {"1", "2"}}, 8},       // 8 runs down
        {{{"1", "9"}, {"3", "7"}, {"2", "2"}}, 9},       // 8 is no order, 9 runs down
        {{{"1", "0.5"}, {"2", "0.7"}, {"3", "0.9"}}, 9}, // 8 is rank order, 9 runs up
        {{{"a", "4"}, {"b", "9"}, {"c", "1"}}, 9},       // no order: the last column of numbers
        {{{"a", "x"}, {"b", "y"}, {"c", "z"}}, 0},       // no numbers
        {{{"1260101", "3"}, {"1250101", "1"}, {"1240101", "2"}}, 9}, // 8 holds dates
    };
    // The last case shows why dates must be passed over: 1260101, 1250101, 1240101 run down and
    // would otherwise win as a ranking. Column 9 holds 3, 1, 2, which is no order, and is found as
    // the last column of numbers.
    for (const Case &test : cases) {
        Sheet sheet;
        sheet.setCellText(1, 1, "ASCII");
        sheet.setRowHeading(1, "index");
        // A column of seven-digit numbers here is one of dates, as adding issues heads it.
        sheet.setColumnHeading(8, test.rows[0].first.size() == 7 ? "StartDate" : "Score");
        // Row 1 is the index and gets no text in columns 8 and 9, so the ranked rows start at 2.
        int row = 2;
        for (const auto &[eight, nine] : test.rows) {
            sheet.setCellText(row, 1, "ASCII");
            sheet.setCellText(row, 8, eight);
            sheet.setCellText(row, 9, nine);
            ++row;
        }
        EXPECT_EQ(rankedColumnOf(sheet), test.ranked) << test.rows[0].first << test.rows[0].second;
    }
}

TEST(ReportHtmlTest, HoldsEverySectionInOrderAndEveryChartWithItsTitleAndDescription) {
    ReportFixture fixture;
    const std::string html = htmlReport(fixture.build());

    std::size_t at = 0;
    for (const char *section :
         {"id=\"screen\"", "id=\"steps\"", "id=\"result\"", "id=\"picks\"", "id=\"overview\""}) {
        // Each search starts where the last section was found, so a section that comes too early
        // is not found and the test stops there.
        const std::size_t found = html.find(section, at);
        ASSERT_NE(found, std::string::npos) << section;
        at = found;
    }
    EXPECT_EQ(html.find("id=\"changes\""), std::string::npos) << "no journal, no changes";
    EXPECT_EQ(countOf(html, "<figure>"), 7u) << "five picks, the scatter and the histogram";
    EXPECT_EQ(countOf(html, "<svg "), 7u);
    EXPECT_EQ(countOf(html, "<title>"), 8u) << "the page's and each chart's";
    EXPECT_EQ(countOf(html, "<desc>"), 7u);
    EXPECT_EQ(countOf(html, "role=\"img\""), 7u);
    // The tag is left open in the search so that rows with attributes count as well.
    EXPECT_EQ(countOf(html, "<tr"), 7u) << "the headings and six rows";
    EXPECT_NE(html.find("@media print"), std::string::npos);
    EXPECT_NE(html.find("name=\"viewport\""), std::string::npos);
    // Nothing is fetched: no address and no file outside the page.
    EXPECT_EQ(html.find("http:"), html.find("http://www.w3.org/2000/svg"));
    EXPECT_EQ(html.find("https:"), std::string::npos);
    EXPECT_EQ(html.find(" src="), std::string::npos);
    EXPECT_EQ(html.find(" href="), std::string::npos);
}

TEST(ReportHtmlTest, EscapesEveryTextFromTheWorksheet) {
    ReportFixture fixture;
    const std::string html = htmlReport(fixture.build());

    // The page's own script is its only one; the names are text.
    EXPECT_EQ(countOf(html, "<script"), 1u);
    EXPECT_EQ(html.find("<b>screen"), std::string::npos);
    EXPECT_NE(html.find("Morning &lt;b&gt;screen&lt;/b&gt;"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(html.find("Bolt &quot;Quoted&quot; &amp; Sons"), std::string::npos);
    EXPECT_NE(html.find("B&amp;Q"), std::string::npos);
    // The whole page is searched, chart titles and descriptions included, so a single place that
    // writes the name raw fails the test.
    EXPECT_EQ(html.find("B&Q"), std::string::npos);
    // This name holds closing tags, which would end its cell and row early if they were written as
    // markup.
    EXPECT_NE(html.find("Delta &lt;/td&gt;&lt;/tr&gt; Airways"), std::string::npos);
    // Right-to-left names keep their letters, isolated from the text around them.
    EXPECT_NE(html.find("<td>\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d Holdings"), std::string::npos);
    EXPECT_NE(html.find("unicode-bidi:plaintext"), std::string::npos);
}

TEST(ReportHtmlTest, MarkupTextWritesReferencesForMarkupAndReplacesBadBytes) {
    EXPECT_EQ(escapedMarkup("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c&#39;");
    // The control byte 0x01 and the byte 0xff, which cannot occur in UTF-8, each become one
    // question mark, while the letters around them stay.
    EXPECT_EQ(escapedMarkup("x\x01y\xffz"), "x?y?z");
    // A valid two-byte letter passes through unchanged, so the replacement must work on whole
    // UTF-8 sequences and not on every byte above 0x7f.
    EXPECT_EQ(escapedMarkup("\xd7\xa9"), "\xd7\xa9");
}

TEST(ReportHtmlTest, TidyFindsNoErrors) {
    if (!testing::haveProgram("tidy"))
        GTEST_SKIP() << "tidy is not installed";
    ReportFixture fixture;
    const std::string path = (fixture.directory / "report.html").string();
    testing::TemporaryDirectory::writeFile(path, htmlReport(fixture.build()));
    // tidy ends with 2 for errors, 1 for warnings alone.
    const testing::ProgramRun run = testing::runProgram("tidy -q -e '" + path + "'");
    EXPECT_LT(run.status, 2) << run.out;
    EXPECT_EQ(run.out.find("Error"), std::string::npos) << run.out;
}

TEST(SvgCanvasPathsTest, WritesRunsOfOnePenAsOnePathInWholeCoordinates) {
    SvgCanvas canvas(100, 100, 7, 14, SvgCanvas::Form::Paths);
    canvas.setPen(CanvasPen::Grid);
    // The second line begins at (10, 0), where this one ends, so the path goes on with L10 10. The
    // third begins elsewhere and needs a move, M20 20, but stays in the same path because the pen
    // is the same. Changing to the Frame pen starts another path.
    canvas.drawLine(0, 0, 10, 0);
    canvas.drawLine(10, 0, 10, 10);
    canvas.drawLine(20, 20, 30, 20);
    canvas.setPen(CanvasPen::Frame);
    canvas.drawLine(0, 50, 5, 50);
    canvas.setBrush(CanvasBrush::Bar);
    // Right and bottom are exclusive. The fill spans 60 - 40 = 20 units, while the frame joins
    // cell 40 to cell 59 and so measures 19; the two are written as separate paths.
    canvas.drawRectangle(40, 40, 60, 60);
    const std::string document = canvas.document();

    EXPECT_NE(document.find("<path d=\"M0 0L10 0L10 10 M20 20L30 20\""), std::string::npos)
        << document;
    EXPECT_NE(document.find("<path d=\"M0 50L5 50\""), std::string::npos);
    EXPECT_NE(document.find("<path d=\"M40 40h20v20h-20z\" fill=\"#78a0cd\"/>"), std::string::npos);
    EXPECT_NE(document.find("<path d=\"M40 40h19v19h-19z\" fill=\"none\" stroke=\"#606060\""),
              std::string::npos)
        << document;
    EXPECT_EQ(document.find("<line"), std::string::npos);
}

TEST(ValueHistogramTest, CountsValuesInRoundBinsThatTakeInTheRange) {
    // 0.5 to 9.5 in steps of 1: ten bins of width 1 from 0; the infinity is not counted.
    const ValueBins bins = ValueBins::count({0.5, 1.5, 1.7, 9.5, 9.9, INFINITY});
    EXPECT_DOUBLE_EQ(bins.low, 0.0);
    EXPECT_DOUBLE_EQ(bins.width, 1.0);
    ASSERT_EQ(bins.counts.size(), 10u);
    // 0.5 falls in bin 0, 1.5 and 1.7 in bin 1, 9.5 and 9.9 in bin 9, so the total is 1 + 2 + 2 =
    // 5 and the infinity is in neither the bins nor the total.
    EXPECT_EQ(bins.counts[0], 1);
    EXPECT_EQ(bins.counts[1], 2);
    EXPECT_EQ(bins.counts[9], 2);
    EXPECT_EQ(bins.total, 5);
    // One value alone still has a range to count in.
    const ValueBins single = ValueBins::count({3.0});
    // With 3.0 alone the lowest and highest values are equal, so the bin width cannot come from
    // their difference.
    EXPECT_EQ(single.total, 1);
    EXPECT_GE(single.counts.size(), 1u);
    EXPECT_EQ(ValueBins::count({}).total, 0);
}

} // namespace
} // namespace winnow

namespace winnow {
namespace {

// A run of two passing rows whose diff against the run before has one issue of each kind.
struct JournalCase {
    RecordedRun recorded;
    JournalDiff diff;

    JournalCase() {
        recorded.id = 7;
        recorded.run.screen = "Leaders";
        recorded.run.stepsHash = "0123456789abcdef";
        recorded.run.programVersion = "winnow2 1.0";
        for (const char *directory : {"/data/F1", "/data/F2"}) {
            JournalRow row;
            row.issue.directory = directory;
            row.passed = true;
            row.fingerprint = DataFingerprint{100, 5, 20, "2026-11-16"};
            recorded.run.rows.push_back(row);
        }
        // The later run is runB, which matches the recorded id 7; runA is the one the report names
        // as the previous run.
        diff.runA = 6;
        diff.runB = 7;
        const auto entry = [](JournalChange change, const char *symbol, const char *name,
                              int streak) {
            JournalDiffEntry made;
            made.change = change;
            made.issue.symbol = symbol;
            made.issue.name = name;
            made.streak = streak;
            return made;
        };
        // The names carry angle brackets, an ampersand and quotes so that the writers' escaping
        // shows. The dropped issue has no symbol, which makes the report fall back on its name,
        // and a streak of 0 because it is no longer in the run.
        diff.entries = {entry(JournalChange::New, "NEWX", "New <Co>", 1),
                        entry(JournalChange::Kept, "KEPT", "Kept & Sons", 4),
                        entry(JournalChange::Dropped, "", "Gone \"Ltd\"", 0)};
    }
};

TEST(ReportJournalTest, AddsTheRunsDataAndWhatChangedSinceTheRunBefore) {
    JournalCase test;
    Report report;
    // The report starts out empty here, so what is checked below comes from the recorded run and
    // the diff alone.
    addJournalRun(report, test.recorded, test.diff);

    EXPECT_EQ(report.data.lastDate, "2026-11-16");
    EXPECT_EQ(report.data.fingerprint.size(), 16u);
    EXPECT_NE(report.stepsNote.find("0123456789abcdef"), std::string::npos);
    ASSERT_TRUE(report.journal.has_value());
    EXPECT_EQ(report.journal->previousRun, "run 6");
    ASSERT_EQ(report.journal->kept.size(), 1u);
    EXPECT_EQ(report.journal->kept[0].streak, 4);
    ASSERT_EQ(report.journal->dropped.size(), 1u);
    EXPECT_EQ(report.journal->dropped[0].symbol, "Gone \"Ltd\"") << "a name stands for no symbol";

    // A changed data file changes the fingerprint.
    JournalCase changed;
    // Both rows start with equal fingerprints and only the second is altered, so the report's
    // fingerprint has to depend on more than the first row, and on more than the last date, which
    // stays the same.
    changed.recorded.run.rows[1].fingerprint->modified = 6;
    Report other;
    addJournalRun(other, changed.recorded, changed.diff);
    EXPECT_NE(other.data.fingerprint, report.data.fingerprint);

    const WorksheetReportRequest request = journalReportRequest(test.recorded);
    EXPECT_EQ(request.name, "Leaders");
    // Both recorded rows passed, so both are picks, given as sheet rows counted from 1.
    EXPECT_EQ(request.pickRows, (std::vector<int>{1, 2}));
}

TEST(ReportJournalTest, BothWritersShowTheChangesEscaped) {
    ReportFixture fixture;
    JournalCase test;
    Report report = fixture.build();
    // The journal is added to a finished worksheet report, so the page has the usual sections and
    // the changes together.
    addJournalRun(report, test.recorded, test.diff);

    const std::string html = htmlReport(report);
    const std::size_t changes = html.find("id=\"changes\"");
    ASSERT_NE(changes, std::string::npos);
    // If the overview were missing, find would return npos, the largest value, and this comparison
    // would fail too.
    EXPECT_GT(changes, html.find("id=\"overview\"")) << "the changes come after the charts";
    EXPECT_NE(html.find("<bdi>New &lt;Co&gt;</bdi>"), std::string::npos);
    EXPECT_NE(html.find("<bdi>Kept &amp; Sons</bdi> (4 runs in a row)"), std::string::npos);
    EXPECT_NE(html.find("<bdi>Gone &quot;Ltd&quot;</bdi>"), std::string::npos);

    // The HTML checks above have already run at this point; the skip only leaves out the PDF part.
    if (!testing::haveProgram("pdftotext"))
        GTEST_SKIP() << "poppler-utils is not installed";
    const std::filesystem::path pdf = fixture.directory / "journal.pdf";
    testing::TemporaryDirectory::writeFile(pdf, pdfReport(report, PaperSize::A4));
    // The final dash makes pdftotext write to standard output, where the run's text is picked up.
    const testing::ProgramRun text = testing::runProgram("pdftotext '" + pdf.string() + "' -");
    // The extracted PDF text is not markup, so the names are expected with their plain characters
    // and not with the references the HTML needs.
    for (const char *expected : {"Changes since the previous run", "New <Co>",
                                 "Kept & Sons (4 runs in a row)", "Gone \"Ltd\""})
        EXPECT_NE(text.out.find(expected), std::string::npos) << expected;
}

} // namespace
} // namespace winnow

namespace winnow {
namespace {

TEST(ReportModelTest, WritesTheStepsAWorksheetKeepsAsCommandLines) {
    ReportFixture fixture;
    EXPECT_TRUE(fixture.build().steps.empty());
    ScreenStep rank;
    rank.command = "rank";
    rank.setArgument("column", {"Score"});
    rank.setArgument("top", {"5"});
    // The first text cannot be read as a step. It is dropped without a note, and the rank step
    // after it still becomes a command line.
    fixture.sheet.setWorksheetSteps({"{ not a step", ScreenFile::stepText(rank)});
    const Report report = fixture.build();
    // SHEET stands for the worksheet both as input and after -o, so the line shows a step that
    // writes back to the sheet it read.
    EXPECT_EQ(report.steps,
              (std::vector<std::string>{"winnow2-cli rank SHEET --column Score --top 5 -o SHEET"}));
    EXPECT_TRUE(report.stepsNote.empty());
}

} // namespace
} // namespace winnow

namespace winnow {
namespace {

// Makes one day of March 2026 with picks ranked from 1 in the order given. A pick without a return
// still takes a rank and a symbol, so {nullopt, -15.0} gives S1 with nothing and S2 with -15.
// Forward and period returns get the same value, for the picks and for the index, so a test's
// figures hold whichever of the two a calculation reads.
SweepDate sweepDate(int day, std::vector<std::optional<double>> pickReturns,
                    std::optional<double> indexReturn) {
    SweepDate date;
    date.date = {2026, 3, day};
    int rank = 0;
    for (const std::optional<double> &value : pickReturns) {
        SweepPick pick;
        pick.rank = ++rank;
        pick.symbol = "S" + std::to_string(rank);
        pick.forwardReturn = value;
        pick.periodReturn = value;
        date.picks.push_back(pick);
    }
    date.indexReturn = indexReturn;
    date.indexPeriodReturn = indexReturn;
    return date;
}

TEST(ReportSweepTest, CompoundsThePicksAndTheIndexOverTheDatesThatHaveTheirReturns) {
    // Date 1: picks +10% and +20% (mean 15%), index +10%: 15% and 10%.
    // Date 2: no picks (cash, 0%), index -10%: 15% and 1.1 x 0.9 - 1 = -1%.
    // Date 3: the index's period runs past its data: nothing, and nothing compounds.
    // Date 4: one pick without a return and one of -15% (mean -15%), index 0%:
    //         1.15 x 0.85 - 1 = -2.25%, and -1%.
    const std::vector<SweepDate> dates = {sweepDate(2, {10.0, 20.0}, 10.0), sweepDate(3, {}, -10.0),
                                          sweepDate(4, {5.0}, {}),
                                          sweepDate(5, {std::nullopt, -15.0}, 0.0)};
    // Both lists hold one entry for each date, in percent since the start, and an entry is empty
    // where nothing could be compounded.
    const auto [picks, index] = compoundedReturns(dates);
    ASSERT_EQ(picks.size(), 4u);
    EXPECT_NEAR(*picks[0], 15.0, 1e-9);
    EXPECT_NEAR(*index[0], 10.0, 1e-9);
    // A date without picks multiplies by 1, so the picks stay at 15% while the index moves on.
    EXPECT_NEAR(*picks[1], 15.0, 1e-9);
    EXPECT_NEAR(*index[1], -1.0, 1e-9);
    // The picks have a 5% return on this date, but without the index's return neither side moves,
    // which keeps both over the same dates. Counting it would end the picks at 1.15 x 1.05 x 0.85
    // - 1 = 2.64%.
    EXPECT_FALSE(picks[2].has_value());
    EXPECT_FALSE(index[2].has_value());
    // The pick without a return is left out of the mean. Taken as 0% it would make the mean -7.5%
    // and the result 1.15 x 0.925 - 1 = 6.375%.
    EXPECT_NEAR(*picks[3], -2.25, 1e-9);
    EXPECT_NEAR(*index[3], -1.0, 1e-9);
    // The last points are the summary's compounded returns.
    const SweepSummary summary = summarizeSweep(dates);
    // This has to be an ASSERT, since the lines below read the values and must not run when either
    // is empty.
    ASSERT_TRUE(summary.picksCompounded && summary.indexCompounded);
    EXPECT_NEAR(*summary.picksCompounded, *picks[3], 1e-9);
    EXPECT_NEAR(*summary.indexCompounded, *index[3], 1e-9);
}

TEST(ReportSweepTest, HoldsTheDatesTableTheSweepsChartsAndItsSummary) {
    Screen screen;
    screen.name = "Sweep <me>";
    ScreenStep rank;
    rank.command = "rank";
    rank.setArgument("column", {"Alpha"});
    screen.steps = {rank};
    SweepResult sweep;
    sweep.ran = true;
    // The result is filled in by hand as if the sweep had run: one date with two picks and one
    // without, so the table needs a row for a date that picked nothing.
    sweep.dates = {sweepDate(2, {10.0, 20.0}, 10.0), sweepDate(3, {}, -10.0)};
    // The summary is worked out from the dates, so it has to follow them.
    sweep.summary = summarizeSweep(sweep.dates);
    sweep.survivorshipWarning = true;
    SweepReportRequest request;
    request.hold = 5;
    request.every = 2;
    const Report report = buildSweepReport(screen, sweep, request);

    // The report is dated by the last date of the sweep, even though that date has no picks.
    EXPECT_EQ(report.asOf, "2026-03-03");
    ASSERT_EQ(report.table.rows.size(), 2u);
    EXPECT_EQ(report.table.rows[0].cells[0], "2026-03-02");
    // The second cell is the number of picks on that date.
    EXPECT_EQ(report.table.rows[0].cells[1], "2");
    ASSERT_TRUE(report.sweep.has_value());
    EXPECT_EQ(report.sweep->charts.size(), 2u);
    EXPECT_FALSE(report.sweep->summary.empty());
    EXPECT_EQ(report.sweep->warning, SurvivorshipWarning);

    const std::string html = htmlReport(report);
    EXPECT_NE(html.find("<h1><bdi>Sweep &lt;me&gt;</bdi></h1>"), std::string::npos);
    EXPECT_GT(html.find("id=\"sweep\""), html.find("id=\"overview\""));
    // The summary counts the dates with an excess return: the one with picks.
    EXPECT_NE(html.find("<li>Dates: 1</li>"), std::string::npos);
    // The page's only charts are the sweep's own two, since no worksheet or pick stands behind
    // this report.
    EXPECT_EQ(countOf(html, "<svg "), 2u);
    EXPECT_NE(html.find("winnow2-cli rank SHEET --column Alpha -o SHEET"), std::string::npos);
    const std::string pdf = pdfReport(report, PaperSize::Letter);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the document begins with the PDF header.
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
}

} // namespace
} // namespace winnow
