// SPDX-License-Identifier: GPL-3.0-or-later
#include "screening/SignalsController.h"

#include "ScreeningFixture.h"
#include "app/Settings.h"
#include "demodata/DemoDataGenerator.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <system_error>
#include <unistd.h>

namespace winnow {
namespace {

using Signal = SignalsController::Signal;
using Texts = std::vector<std::string>;

// Expected in two situations: a run started with no signal selected, and a run that was paused
// before its last row.
const char *const NoSignalText = "Click to select the signals, or select all.";

// A small generated MetaStock directory, made once: the index F1 and four issues.
class SignalsControllerTest : public ::testing::Test, public testing::ScreeningFixture {
protected:
    // Runs once before the first test and is static, so it can reach the directory name but none
    // of the per-test members.
    static void SetUpTestSuite() {
        // One directory per process: CTest runs the cases of this suite in parallel processes.
        dataDirectory() = (std::filesystem::path(::testing::TempDir()) /
                           ("signals-demo-" + std::to_string(::getpid())))
                              .string();
        // Process numbers are reused, so a directory left by an earlier process could have the
        // same name.
        std::filesystem::remove_all(dataDirectory());
        demodata::DemoDataOptions options;
        options.issueCount = 4;
        options.recordCount = 120;
        std::string error;
        ASSERT_TRUE(demodata::generateDemoData(dataDirectory(), options, error)) << error;
    }
    static void TearDownTestSuite() {
        // The overload with an error code does not throw, so a failed clean-up does not disturb
        // the test results.
        std::error_code ignored;
        std::filesystem::remove_all(dataDirectory(), ignored);
    }
    // The function-local static is built on first use and returned by reference, which lets the
    // suite set-up assign the name that every later test reads.
    static std::string &dataDirectory() {
        static std::string directory;
        return directory;
    }

    // Rows 1 to 5: F1 (labelled as given) and F2 to F5. A failed suite set-up fails every
    // case instead of letting it pass as skipped.
    void SetUp() override {
        ASSERT_FALSE(HasFatalFailure());
        // F5 belongs to row 5, the last row added below. A failed assertion here keeps the test
        // body from running.
        ASSERT_TRUE(std::filesystem::exists(dataDirectory() + "/MS/F5.DAT"));
        // Several tests call SetUp() again inside a loop. That refills the sheet, but the dialog,
        // the settings and the beep count go on as they are.
        addIssues("index");
    }

    void addIssues(const std::string &indexLabel) {
        // Copying an empty sheet over this one removes the columns and headings of earlier runs,
        // so the first new column is 8 again.
        sheet.copyAllFrom(Sheet());
        for (int row = 1; row <= 5; ++row) {
            sheet.setCellText(row, 1, "MetaStock");
            sheet.setCellText(row, 2, dataDirectory() + "/MS/F" + std::to_string(row));
            sheet.setCellText(row, 3, "28");
            sheet.setCellText(row, 4, "7");
            sheet.setCellText(row, 5, "Daily");
            // Column 7 is the last one filled. Tests therefore read a last used column of 7 as
            // "nothing was computed" and look for the first result in column 8.
            sheet.setCellText(row, 7, "Issue " + std::to_string(row));
        }
        // An empty label leaves the sheet without an index row.
        sheet.setRowHeading(1, indexLabel);
    }

    // Selects exactly the given signals. open() selects them all and toggleSignal() flips, so
    // everything is cleared first; a signal listed twice would end up off.
    void select(std::initializer_list<Signal> signals) {
        m_dialog.clearAll();
        for (Signal signal : signals)
            m_dialog.toggleSignal(signal);
    }

    // Both ends are included. A column without a heading gives an empty text, which tests use to
    // show that no further column was added.
    Texts headings(int from, int to) const {
        Texts texts;
        for (int c = from; c <= to; ++c)
            texts.push_back(sheet.columnHeading(c));
        return texts;
    }

    // Called after open() so that the list holds the messages of the run and not the opening
    // status.
    void recordStatuses() {
        m_dialog.setStatusListener([this](const std::string &text) { m_statuses.push_back(text); });
    }

    // Declared before m_dialog, which is constructed from it; members are built in the order of
    // declaration. Tests change it later and the dialog sees the new values.
    Settings m_settings;
    SignalsController m_dialog{screening, m_settings, user};
    Texts m_statuses;
};

TEST_F(SignalsControllerTest, OpeningSelectsEverySignalAndFindsTheIndexRow) {
    // The values differ from one another, so a field filled from the wrong position would show.
    // Rating reads position 4, which is 31, and StandardDeviation position 5, which is 41.
    m_settings.periods = {6, 7, 8, 9, 31, 41, 10};
    m_settings.dataPoints = {50, 51, 52, 53, 81, 54, 55};
    // A count of zero is shown as "1" on opening, the smallest N a run accepts.
    screening.PeriodsAgoCount = 0;
    addIssues("Index"); // either case counts on opening
    m_dialog.open(&active);

    for (const auto &entry : SignalsController::signalTable()) {
        EXPECT_TRUE(m_dialog.isSelected(entry.signal)) << entry.caption;
        EXPECT_EQ(m_dialog.indicator(entry.signal), IndicatorColor::Chosen) << entry.caption;
    }
    EXPECT_EQ(m_dialog.periodText(Signal::Alpha), "6");
    EXPECT_EQ(m_dialog.periodText(Signal::Rating), "31"); // the settings keep Rating fifth
    EXPECT_EQ(m_dialog.periodText(Signal::StandardDeviation), "41");
    EXPECT_EQ(m_dialog.dataPointsText(Signal::Volatility), "55");
    EXPECT_EQ(m_dialog.periodsAgoText(), "1");
    EXPECT_EQ(m_dialog.indexRowText(), "1");
    EXPECT_EQ(driver.IndexRow(), 1);
    EXPECT_EQ(m_dialog.status(), "Select the signals and periods;  Output current values, or the "
                                 "values of  N periods ago, or the difference between the two.");
    EXPECT_EQ(user.beeps, 0);
}

TEST_F(SignalsControllerTest, OpeningWithoutAnIndexRowOrAWorksheetSaysSo) {
    // Rows with issues but no label: opening reports the missing index with one beep.
    addIssues("");
    m_dialog.open(&active);
    EXPECT_EQ(m_dialog.status(),
              "Alpha and Beta requie an index file.  Enter the index row number below, or "
              "double-click on index row label and enter 'index'.");
    EXPECT_EQ(user.beeps, 1);

    // This dialog shares user with the first, so the beep count goes on from 1 to 2.
    SignalsController other(screening, m_settings, user);
    other.open(nullptr);
    EXPECT_EQ(other.status(), "You have not yet opened a document.");
    EXPECT_EQ(user.beeps, 2);
    // Starting a run without a worksheet gives the same message as opening without one.
    other.current(nullptr);
    EXPECT_EQ(other.status(), "You have not yet opened a document.");
}

TEST_F(SignalsControllerTest, NoSignalSelectedAddsNoColumn) {
    m_dialog.open(&active);
    // Opening has selected every signal, so they have to be cleared to reach the empty selection.
    m_dialog.clearAll();
    EXPECT_EQ(m_dialog.indicator(Signal::Alpha), IndicatorColor::Off);
    user.beeps = 0;
    m_dialog.current(&active);
    EXPECT_EQ(m_dialog.status(), NoSignalText);
    EXPECT_EQ(user.beeps, 1);
    EXPECT_EQ(sheet.lastUsedColumn(), 7);
}

// A worksheet whose rows hold no issue sends the user to add some: the controller tells its
// navigation listener, which the program acts on.
TEST_F(SignalsControllerTest, AWorksheetWithoutIssuesSendsTheUserToAddSome) {
    // Row 1 keeps a text in column 7 but has no data source, so the sheet is not empty and yet
    // holds no issue.
    sheet.copyAllFrom(Sheet());
    sheet.setCellText(1, 7, "no issue");
    m_dialog.open(&active);
    // A signal must be selected, or the run would stop at the empty selection instead.
    select({Signal::ClosePrice});
    std::vector<Navigation> told;
    m_dialog.setNavigationListener([&told](Navigation navigation) { told.push_back(navigation); });
    m_dialog.current(&active);
    // The listener is told exactly once, and the run adds no column.
    EXPECT_EQ(told, (std::vector<Navigation>{Navigation::NoIssues}));
    EXPECT_EQ(sheet.lastUsedColumn(), 7);
}

TEST_F(SignalsControllerTest, PriceSignalsRunWithoutTheIndexRow) {
    addIssues("");
    m_dialog.open(&active);
    m_dialog.setIndexRowText("abc"); // not read
    select({Signal::ClosePrice, Signal::Volume, Signal::HighPrice, Signal::LowPrice,
            Signal::PriceRange});
    // Started after opening, so the list compared below begins with the first signal's message.
    recordStatuses();
    m_dialog.current(&active);

    EXPECT_EQ(headings(8, 12), (Texts{"ClosePrice", "Volume", "HighPrice", "LowPrice", "Range"}));
    for (int column = 8; column <= 12; ++column) {
        for (int row = 1; row <= 5; ++row)
            EXPECT_FALSE(sheet.cellText(row, column).empty()) << row << ", " << column;
    }
    // One message per signal in column order, then a plain "Done.": the index row is named only
    // when the run used it.
    EXPECT_EQ(m_statuses, (Texts{"Please wait - Retrieving Closing Price for all rows.",
                                 "Please wait - Retrieving Volume for all rows.",
                                 "Please wait - Retrieving High Price for all rows.",
                                 "Please wait - Retrieving Low Price for all rows.",
                                 "Please wait - Retrieving Price Range for all rows.", "Done."}));
    // A completed run deselects the signals it computed.
    for (const auto &entry : SignalsController::signalTable())
        EXPECT_FALSE(m_dialog.isSelected(entry.signal)) << entry.caption;
    EXPECT_EQ(m_dialog.indexRowText(), "abc");
    EXPECT_FALSE(m_dialog.isBusy());
}

TEST_F(SignalsControllerTest, AlphaFindsTheLabelledRowWhenTheFieldIsEmpty) {
    addIssues("");
    sheet.setRowHeading(1, "index");
    m_dialog.open(&active);
    // Opening filled the field from the label. Emptying it makes the run search for the labelled
    // row itself.
    m_dialog.setIndexRowText("");
    select({Signal::Alpha});
    m_dialog.current(&active);

    // The row found by the search is written back into the field.
    EXPECT_EQ(m_dialog.indexRowText(), "1");
    EXPECT_EQ(m_dialog.status(), "Done. The current index row is 1");
    EXPECT_EQ(sheet.columnHeading(8), "Alpha");
    EXPECT_FALSE(sheet.cellText(3, 8).empty());
    EXPECT_FALSE(m_dialog.isSelected(Signal::Alpha));
}

TEST_F(SignalsControllerTest, CapitalIndexIsFoundOnOpeningButNotByTheRunsOwnSearch) {
    const char *invalidText =
        "Alpha and Beta requie a valid index file.  Enter the index row number below, or "
        "double-click on index row label and enter 'index'.";
    addIssues("Index");
    m_dialog.open(&active);
    ASSERT_EQ(m_dialog.indexRowText(), "1");

    // With the field empty the run has to search, and that search matches "index" in lower case
    // only.
    m_dialog.setIndexRowText("");
    select({Signal::Beta, Signal::Volume});
    m_dialog.current(&active);
    EXPECT_EQ(m_dialog.status(), invalidText);
    // A search that finds nothing leaves "0" in the field.
    EXPECT_EQ(m_dialog.indexRowText(), "0");
    EXPECT_EQ(sheet.lastUsedColumn(), 7); // no signal computed
    // Both signals stay selected, so the next press needs no new selection. Volume does not need
    // the index row, but it is held back along with Beta.
    EXPECT_TRUE(m_dialog.isSelected(Signal::Beta));
    EXPECT_TRUE(m_dialog.isSelected(Signal::Volume));

    // With the row number in the field the run goes ahead and labels the row "index".
    m_dialog.setIndexRowText("1");
    m_dialog.current(&active);
    // The heading was "Index"; the run rewrites it in lower case.
    EXPECT_EQ(sheet.rowHeading(1), "index");
    EXPECT_EQ(m_dialog.status(), "Done. The current index row is 1");
    EXPECT_EQ(headings(8, 9), (Texts{"Beta", "Volume"}));
}

TEST_F(SignalsControllerTest, ChosenIndexRowTakesTheLabelFromAnEarlierOne) {
    // Row 1 is labelled, but the field names row 3; the driver uses the first labelled row,
    // so row 1 must give up its label for row 3 to be the index of the run.
    m_dialog.open(&active);
    m_dialog.setIndexRowText("3");
    select({Signal::Alpha});
    m_dialog.current(&active);
    EXPECT_EQ(sheet.rowHeading(3), "index");
    // The earlier index row gets its row number back as its heading.
    EXPECT_EQ(sheet.rowHeading(1), "1");
    EXPECT_EQ(driver.IndexRow(), 3);
    EXPECT_EQ(m_dialog.status(), "Done. The current index row is 3");
}

TEST_F(SignalsControllerTest, OutputModesNameTheColumn) {
    // One output button with the column heading and engine state it must leave behind.
    struct Case {
        const char *button;
        const char *n;
        const char *heading;
        // The sign carries the mode: 0 for current values, 3 for three periods ago and -3 for the
        // difference over three periods.
        int periodsAgo; // left in the engine
        int periodsAgoCount;
    };
    const Case cases[] = {
        {"Current", "3", "Alpha", 0, 1}, // does not read the N field
        {"Periods Ago", "3", "AlphaP3", 3, 3},
        {"Difference", "3", "AlphaD3", -3, 3},
    };
    for (const Case &c : cases) {
        // Refills the sheet so that the column of each case lands at 8.
        SetUp();
        m_dialog.open(&active);
        select({Signal::Alpha});
        m_dialog.setPeriodsAgoText(c.n);
        // Held as a std::string so that == compares the characters and not two pointers.
        std::string button = c.button;
        if (button == "Current")
            m_dialog.current(&active);
        else if (button == "Periods Ago")
            m_dialog.periodsAgo(&active);
        else
            m_dialog.difference(&active);
        EXPECT_EQ(sheet.columnHeading(8), c.heading) << c.button;
        EXPECT_EQ(engine().PeriodsAgo, c.periodsAgo) << c.button;
        EXPECT_EQ(screening.PeriodsAgoCount, c.periodsAgoCount) << c.button;
        EXPECT_FALSE(sheet.cellText(2, 8).empty()) << c.button;
        // Put back to 1 so that the 3 stored by one case does not carry over into the next.
        screening.PeriodsAgoCount = 1;
    }
}

TEST_F(SignalsControllerTest, WrongPeriodsAgoStartsNoRun) {
    // Both are whole numbers, but below 1. They get this message, while an empty or unreadable N
    // is reported by naming the field.
    for (const char *n : {"0", "-2"}) {
        m_dialog.open(&active);
        select({Signal::Volume});
        m_dialog.setPeriodsAgoText(n);
        m_dialog.periodsAgo(&active);
        EXPECT_EQ(m_dialog.status(), "Wrong entry for N Periods Ago.") << n;
        // Both buttons that use N apply the same check.
        m_dialog.difference(&active);
        EXPECT_EQ(m_dialog.status(), "Wrong entry for N Periods Ago.") << n;
        EXPECT_EQ(sheet.lastUsedColumn(), 7) << n;
    }
}

// The As of field: empty for the latest data, a date for a run as of it, anything else
// stops the run before it starts, naming the field.
TEST_F(SignalsControllerTest, TheAsOfFieldDatesTheRun) {
    struct Case {
        const char *asOf;
        const char *status; // nothing: the run writes its column
        const char *cell;   // row 2's cell then, or nothing for a number
    };
    // Blanks around a date are ignored. The years 2099 and 1901 are real dates outside the
    // generated data, so those runs start; 2001-02-30 has the right form but no such day exists,
    // so that run does not.
    const Case cases[] = {
        {"", nullptr, nullptr},
        {" 2099-01-01 ", nullptr, "Error - no data at the as-of date."},
        {"1901-01-01", nullptr, "Error - no data at the as-of date."},
        {"2001-02-30",
         "As of \"2001-02-30\" is not a date YYYY-MM-DD: enter one, or leave it empty for the "
         "latest data.",
         nullptr},
    };
    for (const Case &c : cases) {
        // Adds the As of text to every failure message of this pass, including those from the
        // checks without a message of their own.
        SCOPED_TRACE(c.asOf);
        SetUp();
        m_dialog.open(&active);
        select({Signal::ClosePrice});
        m_dialog.setAsOfText(c.asOf);
        m_dialog.current(&active);
        if (c.status) {
            EXPECT_EQ(m_dialog.status(), c.status);
            // A refused date stops the run before any column is added.
            EXPECT_EQ(sheet.lastUsedColumn(), 7);
            continue;
        }
        // A date without data still gives a column: the error is written in the cells, not in the
        // status. Later checks read that column, hence the assertion.
        ASSERT_EQ(sheet.lastUsedColumn(), 8);
        if (c.cell)
            EXPECT_EQ(sheet.cellText(2, 8), c.cell);
        else
            EXPECT_NE(sheet.cellText(2, 8).find('.'), std::string::npos) << sheet.cellText(2, 8);
    }
}

TEST_F(SignalsControllerTest, PeriodFieldsAreReadAtTheRun) {
    struct Case {
        const char *periodText;
        const char *dataPointsText;
        int period; // in force for the run and kept in the settings
        int dataPoints;
    };
    // Blanks and a leading plus are accepted, so " 9 " is read as 9 and "+40" as 40. Numbers below
    // 1 are raised to 1 here, unlike N, where they stop the run.
    const Case cases[] = {
        {"12", "30", 12, 30}, {" 9 ", "+40", 9, 40}, {"0", "-4", 1, 1}, // below 1: raised to 1
    };
    for (const Case &c : cases) {
        // Neither 7 nor 44 is an expected result in the cases, so a setting the run failed to
        // store would show.
        m_settings.periods[6] = 7; // Volatility is the seventh in the settings
        m_settings.dataPoints[6] = 44;
        SetUp();
        m_dialog.open(&active);
        select({Signal::Volatility});
        m_dialog.setPeriodText(Signal::Volatility, c.periodText);
        m_dialog.setDataPointsText(Signal::Volatility, c.dataPointsText);
        m_dialog.current(&active);
        // The engine keeps the values of the last run, so they can be read after it has ended.
        EXPECT_EQ(engine().Period, c.period) << c.periodText;
        EXPECT_EQ(engine().DataPoints, c.dataPoints) << c.dataPointsText;
        EXPECT_EQ(m_settings.periods[6], c.period) << c.periodText;
        EXPECT_EQ(m_settings.dataPoints[6], c.dataPoints) << c.dataPointsText;
    }
}

TEST_F(SignalsControllerTest, AFieldWithoutAValidNumberIsNamedAndNothingRuns) {
    struct Case {
        Signal signal;
        const char *period;
        const char *dataPoints;
        const char *periodsAgo;
        const char *indexRow;
        // N is read by Periods Ago but not by Current, so the case with an empty N must use the
        // former button.
        bool periodsAgoRun;
        const char *status;
    };
    // A bad field is named with the text typed, or reported as empty. An index row has two checks:
    // "abc" is not a number from 1 to 1048576, while 999 is one but lies beyond the five rows in
    // use.
    const Case cases[] = {
        {Signal::Volatility, "abc", "40", "1", "", false,
         "Period of Volatility \"abc\" is not a whole number."},
        {Signal::Rating, "30", "", "1", "", false,
         "DataPoints of Rating is empty: enter a whole number."},
        {Signal::Rating, "30", "8x", "1", "", false,
         "DataPoints of Rating \"8x\" is not a whole number."},
        {Signal::Volume, "5", "40", "", "", true,
         "N of Periods Ago is empty: enter a whole number."},
        {Signal::Alpha, "5", "40", "1", "abc", false,
         "Index Row \"abc\" is not a whole number from 1 to 1048576."},
        // A row the worksheet does not have is not silently replaced by the labelled one.
        {Signal::Alpha, "5", "40", "1", "999", false,
         "Index row 999 is outside the worksheet, which has 5 rows."},
    };
    for (const Case &c : cases) {
        SetUp();
        m_dialog.open(&active);
        select({c.signal});
        // Only the statistical signals are given period texts here; for the others the case's
        // values are left unused.
        if (SignalsController::isStatistical(c.signal)) {
            m_dialog.setPeriodText(c.signal, c.period);
            m_dialog.setDataPointsText(c.signal, c.dataPoints);
        }
        m_dialog.setPeriodsAgoText(c.periodsAgo);
        m_dialog.setIndexRowText(c.indexRow);
        if (c.periodsAgoRun)
            m_dialog.periodsAgo(&active);
        else
            m_dialog.current(&active);
        EXPECT_EQ(m_dialog.status(), c.status);
        EXPECT_EQ(sheet.lastUsedColumn(), 7) << c.status; // nothing computed
        // The signal stays selected, so the user can correct the field and press the button again.
        EXPECT_TRUE(m_dialog.isSelected(c.signal));
    }
}

TEST_F(SignalsControllerTest, AValueAboveTheEnginesLimitIsRefusedBeforeTheRun) {
    struct Case {
        const char *period;
        const char *dataPoints;
        std::string status;
    };
    // Each case puts one field above its limit and keeps the other valid: 280 for the period, 400
    // for the data points. The message quotes the number as typed.
    const Case cases[] = {
        {"300", "40", "Period of Volatility \"300\" is above 280, the most it takes."},
        {"5", "500", "DataPoints of Volatility \"500\" is above 400, the most it takes."},
        {"99999999", "40", "Period of Volatility \"99999999\" is above 280, the most it takes."},
    };
    for (const Case &c : cases) {
        SetUp();
        m_dialog.open(&active);
        select({Signal::Volatility});
        // Copied before the fields are changed, so the comparison below covers every setting and
        // not just the two fields under test.
        const Settings before = m_settings;
        m_dialog.setPeriodText(Signal::Volatility, c.period);
        m_dialog.setDataPointsText(Signal::Volatility, c.dataPoints);
        user.questions.clear();
        m_dialog.current(&active);
        // Nothing is asked, computed or stored: the field keeps what was typed.
        EXPECT_EQ(m_dialog.status(), c.status);
        EXPECT_TRUE(user.questions.empty()) << c.status;
        EXPECT_EQ(m_settings, before) << c.status;
        // The refused text is neither cut down to 280 nor replaced.
        EXPECT_EQ(m_dialog.periodText(Signal::Volatility), c.period);
    }
    // The largest values run.
    m_dialog.setPeriodText(Signal::Volatility, "280");
    m_dialog.setDataPointsText(Signal::Volatility, "400");
    m_dialog.current(&active);
    EXPECT_TRUE(user.questions.empty());
    // The stored period shows that the run was accepted.
    EXPECT_EQ(m_settings.periods[6], 280);
}

TEST_F(SignalsControllerTest, ProgressIsToldAfterEachRowOfTheRun) {
    // Price signals need no index row, so the run goes ahead without a label.
    addIssues("");
    m_dialog.open(&active);
    select({Signal::ClosePrice, Signal::Volume});
    // Pairs of rows done and row count, in the order reported.
    std::vector<std::pair<int, int>> told;
    m_dialog.setProgressListener([&told](const RunProgress &progress) {
        told.emplace_back(progress.rowsDone, progress.rowCount);
    });
    m_dialog.current(&active);
    // One pass over the five rows fills both columns: one report per row.
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}));
    // Only the run is followed: the driver is left without a listener.
    told.clear();
    // The dialog still has its own progress listener here. Running the driver directly reports
    // nothing to it, because the run took its link to the driver off when it ended.
    active.driver.run(OperationRequest::of(Operation::ClosePrice));
    EXPECT_TRUE(told.empty());
}

TEST_F(SignalsControllerTest, PriceSignalsLeaveThePeriodsAsTheyStand) {
    m_dialog.open(&active);
    select({Signal::ClosePrice});
    // Volatility is not selected, so these texts are not read and must not reach the settings.
    m_dialog.setPeriodText(Signal::Volatility, "17");
    m_dialog.setDataPointsText(Signal::Volatility, "23");
    // Copies taken before the run, to compare with the settings after it.
    const std::array<int, 7> periods = m_settings.periods;
    const std::array<int, 7> dataPoints = m_settings.dataPoints;
    m_dialog.current(&active);
    EXPECT_EQ(sheet.columnHeading(8), "ClosePrice");
    EXPECT_EQ(m_settings.periods, periods);
    EXPECT_EQ(m_settings.dataPoints, dataPoints);
    // The typed text survives the run, although it was not stored.
    EXPECT_EQ(m_dialog.periodText(Signal::Volatility), "17");
}

TEST_F(SignalsControllerTest, PauseStopsAtARowWithEveryColumnOfTheRowsDoneFilled) {
    m_dialog.open(&active);
    select({Signal::Alpha, Signal::Beta, Signal::Rating, Signal::Volume});
    int rowsDone = 0;
    // Told after each row: what a user does while the run goes on.
    m_dialog.setProgressListener([&](const RunProgress &) {
        // The second report comes after row 2, so the pause leaves rows 1 and 2 filled and rows 3
        // to 5 empty.
        if (++rowsDone == 2)
            m_dialog.pause();
    });
    m_dialog.current(&active);

    // All four headings are there although the run stopped early; the empty fifth text shows that
    // nothing else was added.
    EXPECT_EQ(headings(8, 12), (Texts{"Alpha", "Beta", "Rating", "Volume", ""}));
    for (int column = 8; column <= 11; ++column) {
        EXPECT_FALSE(sheet.cellText(1, column).empty()) << column;
        EXPECT_FALSE(sheet.cellText(2, column).empty()) << column;
        EXPECT_EQ(sheet.cellText(3, column), "") << column;
        EXPECT_EQ(sheet.cellText(5, column), "") << column;
    }
    // Signals are deselected when their run completes, and this one did not.
    for (Signal signal : {Signal::Alpha, Signal::Beta, Signal::Rating, Signal::Volume})
        EXPECT_TRUE(m_dialog.isSelected(signal));
    EXPECT_EQ(m_dialog.status(), NoSignalText);
    EXPECT_FALSE(m_dialog.isBusy());

    // Pressing Current again computes the signals that are still outstanding, into the
    // columns they had.
    m_dialog.setProgressListener(nullptr);
    m_dialog.current(&active);
    EXPECT_EQ(headings(8, 12), (Texts{"Alpha", "Beta", "Rating", "Volume", ""}));
    // Row 5 of the last column was empty after the pause; now the run has reached the end.
    EXPECT_FALSE(sheet.cellText(5, 11).empty());
    EXPECT_EQ(m_dialog.status(), "Done. The current index row is 1");
}

TEST_F(SignalsControllerTest, ButtonsActDuringARunForTheNextRun) {
    m_dialog.open(&active);
    select({Signal::ClosePrice, Signal::HighPrice, Signal::LowPrice});
    // Starts at a value no beep count can give, so the check below also fails if the listener is
    // never called.
    int beepsOfSecondStart = -1;
    bool done = false;
    // Told after each row: what a user does while the run goes on.
    m_dialog.setProgressListener([&](const RunProgress &) {
        // Acts on the first report only. Without this, PriceRange would be toggled again after
        // each of the five rows.
        if (done)
            return;
        done = true;
        // The listener is called from inside current(), so the dialog is still busy and the calls
        // below reach it in the middle of the run.
        EXPECT_TRUE(m_dialog.isBusy());
        int before = user.beeps;
        m_dialog.difference(&active); // a second run does not start: only a beep
        beepsOfSecondStart = user.beeps - before;
        m_dialog.toggleSignal(Signal::PriceRange); // selected for the next run
        m_dialog.setDefaults();
    });
    m_dialog.current(&active);
    EXPECT_EQ(beepsOfSecondStart, 1);
    // The run's columns were fixed when it started.
    EXPECT_EQ(headings(8, 11), (Texts{"ClosePrice", "HighPrice", "LowPrice", ""}));
    // setDefaults() takes effect on the fields at once, even during a run.
    EXPECT_EQ(m_dialog.periodText(Signal::Rating), "30");
    // PriceRange was not part of this run. It keeps its selection when the run's own signals are
    // deselected, and gets no column yet.
    EXPECT_TRUE(m_dialog.isSelected(Signal::PriceRange));
    EXPECT_FALSE(m_dialog.isSelected(Signal::HighPrice));
}

TEST_F(SignalsControllerTest, CloseDuringARunStopsItAndShowsNothingMore) {
    m_dialog.open(&active);
    select({Signal::Volume, Signal::HighPrice});
    recordStatuses();
    // Told after each row: what a user does while the run goes on.
    m_dialog.setProgressListener([&](const RunProgress &) {
        // Closes at the first report, after row 1; a further report would find the dialog already
        // closed.
        if (!m_dialog.isClosed())
            m_dialog.close();
    });
    m_dialog.current(&active);
    EXPECT_TRUE(m_dialog.isClosed());
    // Both signals are announced before the first row is reported. After closing, no "Done."
    // follows.
    EXPECT_EQ(m_statuses, (Texts{"Please wait - Retrieving Volume for all rows.",
                                 "Please wait - Retrieving High Price for all rows."}));
    // The first row is done in both columns, the rest are left.
    EXPECT_FALSE(sheet.cellText(1, 9).empty());
    EXPECT_EQ(sheet.cellText(2, 9), "");
    // Closing must not leave the dialog marked as busy.
    EXPECT_FALSE(m_dialog.isBusy());
}

TEST_F(SignalsControllerTest, DefaultChangesOnlyTheFields) {
    m_dialog.open(&active);
    m_dialog.setPeriodText(Signal::Alpha, "12");
    m_dialog.setDataPointsText(Signal::Rating, "7");
    m_dialog.setPeriodsAgoText("9");
    // Opening selected every signal, so this switches Beta off. It must still be off after
    // setDefaults().
    m_dialog.toggleSignal(Signal::Beta);
    // Differs from the default of 5, so the last check shows that setDefaults() does not write to
    // the settings.
    m_settings.periods[0] = 12;
    m_dialog.setDefaults();

    EXPECT_EQ(m_dialog.periodText(Signal::Alpha), "5");
    EXPECT_EQ(m_dialog.dataPointsText(Signal::Rating), "80");
    EXPECT_EQ(m_dialog.periodText(Signal::StandardDeviation), "40");
    EXPECT_EQ(m_dialog.periodsAgoText(), "1");
    EXPECT_FALSE(m_dialog.isSelected(Signal::Beta));
    EXPECT_EQ(m_settings.periods[0], 12);
}

TEST_F(SignalsControllerTest, FindsSignalsByCaptionOrOperation) {
    struct Case {
        const char *name;
        // Empty when no signal has the name.
        std::optional<Signal> signal;
    };
    // A signal is found by its caption or by its shorter operation name. "buyvol" and "RANGE" show
    // that upper and lower case do not matter; an unknown or empty name finds nothing.
    const Case cases[] = {
        {"Alpha", Signal::Alpha},
        {"buyvol", Signal::BuyVolume},
        {"Buy Volume Signal", Signal::BuyVolume},
        {"Std", Signal::StandardDeviation},
        {"ClosePrice", Signal::ClosePrice},
        {"Closing Price", Signal::ClosePrice},
        {"RANGE", Signal::PriceRange},
        {"Price Range", Signal::PriceRange},
        {"Momentum", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SignalsController::findSignal(c.name), c.signal) << c.name;
}

} // namespace
} // namespace winnow

namespace winnow {
namespace {

// The "Regression quality" group runs after the twelve against the same index row, with its
// own selection and fields, and leaves the twelve as they were.
TEST_F(SignalsControllerTest, RegressionQualityGroupRunsAfterTheTwelve) {
    addIssues("");
    sheet.setRowHeading(1, "index");
    m_dialog.open(&active);
    // Nothing of the group is selected until the user picks it; Select All is the twelve's.
    for (const QualitySignalInfo &entry : qualitySignalTable()) {
        // Opening selects the twelve but leaves this group off.
        EXPECT_FALSE(m_dialog.isQualitySelected(entry.signal)) << entry.caption;
        EXPECT_EQ(m_dialog.qualityPeriodText(entry.signal), "5");
        EXPECT_EQ(m_dialog.qualityDataPointsText(entry.signal), "40");
    }
    recordStatuses();
    select({Signal::Beta});
    // BetaStdErr is picked before RSquared, yet its column comes after it: the order of the
    // columns does not follow the order of picking.
    m_dialog.toggleQualitySignal(QualitySignal::BetaStdErr);
    m_dialog.toggleQualitySignal(QualitySignal::RSquared);
    // Differs from the default of 40, so the stored value checked below must come from this field.
    m_dialog.setQualityDataPointsText(QualitySignal::RSquared, "60");
    // An empty field makes the run find the labelled row, as it does for Alpha and Beta.
    m_dialog.setIndexRowText("");
    m_dialog.periodsAgo(&active);

    // N is still 1 from opening, which gives the suffix P1. Beta comes first because the twelve
    // run before the group.
    EXPECT_EQ(headings(8, 10), (Texts{"BetaP1", "RSquaredP1", "BetaStdErrP1"}));
    EXPECT_EQ(m_dialog.status(), "Done. The current index row is 1");
    // The statuses are told in run order: the twelve's, then the group's.
    const auto told = [this](const std::string &text) {
        return std::find(m_statuses.begin(), m_statuses.end(), text) - m_statuses.begin();
    };
    EXPECT_LT(told("Please wait - Generating Beta for all rows."),
              told("Please wait - Generating R Squared for all rows."));
    EXPECT_LT(told("Please wait - Generating R Squared for all rows."),
              told("Please wait - Generating Beta Std Error for all rows."));
    EXPECT_FALSE(m_dialog.isQualitySelected(QualitySignal::RSquared));
    EXPECT_FALSE(m_dialog.isQualitySelected(QualitySignal::BetaStdErr));
    EXPECT_EQ(screening.qualityDataPoints[0], 60);
    // Starts at row 2, since row 1 is the index itself.
    for (int row = 2; row <= 5; ++row) {
        // rfind with position 0 matches at the start only, so this checks that the cell begins
        // with "0.", as a value between 0 and 1 does.
        EXPECT_NE(sheet.cellText(row, 9).rfind("0.", 0), std::string::npos) << row;
        EXPECT_EQ(sheet.cellText(row, 10).find("Error"), std::string::npos) << row;
    }

    // A measure alone still needs the index row, as Alpha and Beta do.
    addIssues("");
    m_dialog.clearAll();
    m_dialog.toggleQualitySignal(QualitySignal::Correlation);
    m_dialog.setIndexRowText("");
    m_dialog.current(&active);
    // The sheet was refilled just before, so an empty heading in column 8 means that the run added
    // nothing.
    EXPECT_EQ(sheet.columnHeading(8), "");
    // It stays selected, and the next press uses it without a new selection.
    EXPECT_TRUE(m_dialog.isQualitySelected(QualitySignal::Correlation));

    // A field without a number is named, and nothing runs.
    m_dialog.setQualityPeriodText(QualitySignal::Correlation, "x");
    m_dialog.current(&active);
    EXPECT_NE(m_dialog.status().find("Period of Correlation"), std::string::npos)
        << m_dialog.status();

    // Resets the group's fields along with those of the twelve: "x" becomes 5 and the 60 typed for
    // RSquared goes back to 40.
    m_dialog.setDefaults();
    EXPECT_EQ(m_dialog.qualityPeriodText(QualitySignal::Correlation), "5");
    EXPECT_EQ(m_dialog.qualityDataPointsText(QualitySignal::RSquared), "40");
}

} // namespace
} // namespace winnow
