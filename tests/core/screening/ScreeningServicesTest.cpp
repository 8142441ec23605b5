// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreeningFixture.h"
#include "screening/FilterService.h"
#include "screening/RankService.h"
#include "screening/SignalsService.h"

#include <gtest/gtest.h>

namespace winnow {
namespace {

using Texts = std::vector<std::string>;

// Eight issues with their values in column 8; row 3 is labelled as the index.
class ScreeningServicesTest : public ::testing::Test, public testing::ScreeningFixture {
protected:
    // The table tests call this again for each case, because rankings and index choices change
    // rows and labels. It resets the sheet only; the recorded statuses must be cleared separately.
    void SetUp() override {
        sheet.copyAllFrom(Sheet());
        addPlainRows(8, {"4", "9", "5", "1", "7", "12", "3", "8"});
        sheet.setColumnHeading(8, "Alpha");
        sheet.setRowHeading(3, "index");
    }

    // The callback writes into this fixture, so it may only be used while the test is alive. Texts
    // are appended, which lets a test check their order as well as the last one.
    std::function<void(const std::string &)> recordStatus() {
        return [this](const std::string &text) { m_statuses.push_back(text); };
    }

    Texts m_statuses;
};

// No dialog is involved: column, direction, what to keep and where to put it arrive in the
// request, and the outcome comes back in the result and through the status callback.
TEST_F(ScreeningServicesTest, RankingTakesEverythingFromItsRequest) {
    struct Case {
        const char *name;
        RankRequest request;
        RankResult::Status status;
        Texts column8;
        // Compared only for a ranking that is done; the zeros of the refused cases are not
        // checked.
        int keptRows;
        int selectedColumn;
        const char *lastStatus;
    };
    const char *const done =
        "Done. Click to activate the spreadsheet and select a column for the next operation.";
    // The request values are, in order: column, lowest first, what to keep, row count, percentage,
    // add the rank order, output to the same sheet, and a status callback filled in later. Of 8
    // rows, 25 percent keeps 2, the index and the 12; 10 percent is 0.8 of a row, rounds down to
    // none and is refused.
    const Case cases[] = {
        {"all rows, highest first",
         {8, false, RankKeep::AllRows, 5, 10, false, true, {}},
         RankResult::Status::Done,
         {"5", "12", "9", "8", "7", "4", "3", "1"},
         8,
         8,
         done},
        {"top 3 rows, lowest first",
         {8, true, RankKeep::TopRows, 3, 10, false, true, {}},
         RankResult::Status::Done,
         {"5", "1", "3", "", "", "", "", ""},
         3,
         8,
         done},
        {"top 25 percent with the rank order",
         {8, false, RankKeep::TopPercent, 5, 25, true, true, {}},
         RankResult::Status::Done,
         {"5", "12", "", "", "", "", "", ""},
         2,
         9,
         done},
        {"top 0 rows",
         {8, false, RankKeep::TopRows, 0, 10, false, true, {}},
         RankResult::Status::Refused,
         {"4", "9", "5", "1", "7", "12", "3", "8"},
         0,
         8,
         "Error - Re-enter a larger number or use other options."},
        {"a percentage that keeps no row",
         {8, false, RankKeep::TopPercent, 5, 10, false, true, {}},
         RankResult::Status::Refused,
         {"4", "9", "5", "1", "7", "12", "3", "8"},
         0,
         8,
         "Error - Re-enter a larger percentage or use other options."},
        {"a column outside the sheet",
         {0, false, RankKeep::AllRows, 5, 10, false, true, {}},
         RankResult::Status::Refused,
         {"4", "9", "5", "1", "7", "12", "3", "8"},
         0,
         0,
         "Click to activate a spreadsheet and select a column for ranking."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        m_statuses.clear();
        // The table is const, so the callback is attached to a copy.
        RankRequest request = c.request;
        request.status = recordStatus();
        const RankResult result = rankRows(request, active, user);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(column(8, 8), c.column8);
        if (result.done()) {
            EXPECT_EQ(result.keptRows, c.keptRows);
            EXPECT_EQ(sheet.rowHeading(1), "index");
            EXPECT_EQ(driver.IndexRow(), 1);
        }
        // Checked for refusals too: they hand back the column asked for, even 0. With the rank
        // order added, the selection moves to the new column 9.
        EXPECT_EQ(result.selectedColumn, c.selectedColumn);
        // Has to stop the test when nothing was told, since back() on an empty vector is
        // undefined.
        ASSERT_FALSE(m_statuses.empty());
        EXPECT_EQ(m_statuses.back(), c.lastStatus);
        EXPECT_FALSE(user.waitCursor);
    }
}

TEST_F(ScreeningServicesTest, RankingIntoANewWorksheetLeavesTheSourceAlone) {
    // Column and direction are left to the request's own defaults, which the expected texts show
    // to be column 8, highest first.
    RankRequest request;
    request.keep = RankKeep::TopRows;
    request.topRows = 2;
    request.outputToSame = false;
    EXPECT_TRUE(rankRows(request, active, user).done());
    ASSERT_EQ(createdSheets.size(), 1u);
    EXPECT_EQ(column(8, 3, createdSheets.front().get()), (Texts{"5", "12", ""}));
    EXPECT_EQ(column(8, 8), (Texts{"4", "9", "5", "1", "7", "12", "3", "8"}));
}

// Each step works on the rows the one before it left. Above 4 leaves 9, 7, 12 and 8 beside the
// index; below 9 then drops 12 and 9, as an equal value does not pass. The margins are 9 - 7 = 2
// and 9 - 8 = 1, so 7 comes before 8.
TEST_F(ScreeningServicesTest, FilterRunsItsStepsInTheGivenOrder) {
    FilterRequest request;
    request.compareColumn = 8;
    request.status = recordStatus();
    FilterStep greater;
    greater.condition = FilterCondition::GreaterThan;
    greater.value = 4.0f;
    FilterStep less;
    less.condition = FilterCondition::LessThan;
    less.value = 9.0f;
    request.steps = {greater, less};

    const FilterResult result = filterRows(request, active, user);
    EXPECT_TRUE(result.done());
    EXPECT_TRUE(result.stopped.empty());
    EXPECT_EQ(result.navigation, Navigation::None);
    // The index row first, then the issues above 4 and below 9, highest margin first.
    EXPECT_EQ(column(8, 5), (Texts{"5", "7", "8", "", ""}));
    EXPECT_EQ(sheet.rowHeading(1), "index");
    // One running status for each step, in the order of the steps, and the closing text last.
    EXPECT_EQ(m_statuses, (Texts{filterConditionInfo(FilterCondition::GreaterThan).runningStatus,
                                 filterConditionInfo(FilterCondition::LessThan).runningStatus,
                                 "Filtering Done."}));
}

// The highest value is 12, so nobody is above 100. That step is reported as stopped and removes no
// rows, and the next step still runs on the whole list.
TEST_F(ScreeningServicesTest, AFilterStepNobodyPassesStopsThatStepOnly) {
    FilterRequest request;
    request.compareColumn = 8;
    request.status = recordStatus();
    FilterStep nobody;
    nobody.condition = FilterCondition::GreaterThan;
    nobody.value = 100.0f;
    FilterStep some;
    some.condition = FilterCondition::LessThan;
    some.value = 4.5f;
    request.steps = {nobody, some};
    const FilterResult result = filterRows(request, active, user);
    EXPECT_FALSE(result.done());
    EXPECT_EQ(result.stopped, (std::vector<FilterCondition>{FilterCondition::GreaterThan}));
    // The margins below 4.5 are 3.5, 1.5 and 0.5 for 1, 3 and 4. The index stays on top although
    // its own 5 would not pass.
    EXPECT_EQ(column(8, 4), (Texts{"5", "1", "3", "4"}));
    EXPECT_EQ(m_statuses.back(), filterEndStatus(0));
}

// A number in the field goes before a label in the sheet: with 5 typed and row 3 labelled, row 5
// is taken. An empty field falls back to the label and is filled with the row found. A result of 0
// means that no row was taken.
TEST_F(ScreeningServicesTest, TheSignalsIndexRowComesFromTheFieldOrTheLabel) {
    struct Case {
        const char *field;
        const char *label; // of row 3
        int row;
        const char *fieldAfter;
        const char *status; // nothing when the row is taken
    };
    // The label must be in lower case here: "Index" is not recognised, and the field then shows 0.
    // A number outside the sheet stays in the field as it was typed.
    const Case cases[] = {
        {"5", "index", 5, "5", nullptr},
        {"", "index", 3, "3", nullptr},
        {"12", "index", 0, "12", "Index row 12 is outside the worksheet, which has 8 rows."},
        {"", "Index", 0, "0",
         "Alpha and Beta requie a valid index file.  Enter the index row number below, or "
         "double-click on index row label and enter 'index'."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        SetUp();
        m_statuses.clear();
        sheet.setRowHeading(3, c.label);
        // A string of its own, because the call writes the chosen row back into it.
        std::string field = c.field;
        EXPECT_EQ(chooseSignalsIndexRow(active, field, user, recordStatus()), c.row);
        EXPECT_EQ(field, c.fieldAfter);
        if (c.status) {
            EXPECT_EQ(m_statuses, (Texts{c.status}));
        } else {
            EXPECT_TRUE(m_statuses.empty());
            // Taking a row also labels it and tells the driver; both must name the same row.
            EXPECT_EQ(sheet.rowHeading(c.row), "index");
            EXPECT_EQ(driver.IndexRow(), c.row);
        }
    }
}

// The run on the calling thread, or taken in steps through the scheduler with the inline
// poster, as the command-line tool takes it: done, either way, once the call returns.
SignalsResult signalsRunOf(bool scheduled, const SignalsRequest &request,
                           RowOperationDriver &driver) {
    if (!scheduled)
        return runSignals(request, driver);
    // The callback fills these locals by reference. That works only because the inline poster
    // finishes the run before scheduleSignals returns; a poster that ran it later would write to
    // variables already gone.
    SignalsResult result;
    bool ended = false;
    scheduleSignals(request, driver, TaskPoster::inlinePoster(), [&](const SignalsResult &told) {
        result = told;
        ended = true;
    });
    // Tells a real result from the default one that would be returned if the callback had not been
    // called.
    EXPECT_TRUE(ended);
    return result;
}

// The sign of periodsAgo picks the suffix: 0 gives the plain name, 2 gives "P2", and -3 gives "D3"
// with the sign dropped. Both ways of running must agree.
TEST_F(ScreeningServicesTest, ASignalsRunHeadsItsColumnsByItsMode) {
    struct Case {
        int periodsAgo;
        const char *heading;
    };
    const Case cases[] = {{0, "Volume"}, {2, "VolumeP2"}, {-3, "VolumeD3"}};
    for (const bool scheduled : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.heading) + (scheduled ? " scheduled" : ""));
            SetUp();
            SignalsRequest request;
            request.columns = {SignalColumn{"Volume", std::nullopt, std::nullopt}};
            request.periodsAgo = c.periodsAgo;
            request.threads = 1;
            const SignalsResult result = signalsRunOf(scheduled, request, driver);
            // The fixture's issues point to files that do not exist, and the run still counts as
            // succeeded: an issue without data does not fail the whole run.
            EXPECT_TRUE(result.succeeded());
            EXPECT_EQ(result.navigation, Navigation::None);
            // Column 8 is the last one used, so the signal goes into column 9.
            EXPECT_EQ(sheet.columnHeading(9), c.heading);
        }
    }
}

TEST_F(ScreeningServicesTest, ASignalsRunWithoutAnIndexRowAsksForOne) {
    for (const bool scheduled : {false, true}) {
        SCOPED_TRACE(scheduled ? "scheduled" : "on the calling thread");
        SetUp();
        // Replaces the index label with a plain number, so neither the request nor the sheet names
        // an index row for Alpha.
        sheet.setRowHeading(3, "3");
        SignalsRequest request;
        request.columns = {SignalColumn{"Alpha", 5, 40}};
        const SignalsResult result = signalsRunOf(scheduled, request, driver);
        EXPECT_FALSE(result.succeeded());
        // The result says what the user has to supply, so a caller can lead there instead of only
        // reporting a failure.
        EXPECT_EQ(result.navigation, Navigation::NeedsIndexRow);
        EXPECT_EQ(signalsEndStatus(result.stoppedEarly, -1, 0),
                  "Click to select the signals, or select all.");
    }
}

} // namespace
} // namespace winnow
