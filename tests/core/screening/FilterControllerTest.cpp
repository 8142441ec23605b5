// SPDX-License-Identifier: GPL-3.0-or-later
#include "screening/FilterController.h"

#include "ScreeningFixture.h"
#include "app/Settings.h"
#include "demodata/DemoDataGenerator.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <set>

namespace winnow {
namespace {

using Condition = FilterController::Condition;
using Field = FilterController::Field;
using Texts = std::vector<std::string>;

const char *const DoneText = "Filtering Done.";
// Ends a run in which a condition stopped or none was selected. It can appear although rows are
// left, as when a later condition still finds some.
const char *const NoneText =
    "None of the remaining stocks can meet the highlighted conditions/parameters.";

// The cell-value conditions read only the worksheet, so these rows need no price files:
// column 8, headed "Value", holds the compared numbers.
class FilterControllerTest : public ::testing::Test, public testing::ScreeningFixture {
protected:
    // Replaces whatever an earlier case left in the sheet. The selection matters as much as the
    // values: open() takes the column to compare from it.
    void useValues(const Texts &values) {
        sheet.copyAllFrom(Sheet());
        addPlainRows(static_cast<int>(values.size()), values);
        sheet.setColumnHeading(8, "Value");
        selection.select(1, 8, 1, 8);
    }

    // Opens the dialog on the worksheet with only the given conditions selected, output to
    // the same worksheet.
    void openWith(std::initializer_list<Condition> conditions) {
        // The order counts. open() brings back the default conditions and the new-spreadsheet
        // output, so clearing and same() have to follow it.
        m_dialog.open(&active);
        m_dialog.clearAll();
        // Toggling selects only because everything was cleared just before; a condition listed
        // twice would end up unselected.
        for (Condition condition : conditions)
            m_dialog.toggleCondition(condition);
        m_dialog.same();
    }

    // Declared before the dialog, which is constructed with it: members are initialised in the
    // order of declaration. The dialog works on this object, so tests can change and read the
    // settings directly.
    Settings m_settings;
    FilterController m_dialog{screening, m_settings, user};
    Texts m_statuses;
};

// A worksheet whose only row names no data type holds no issues: the condition stops and the
// user is sent to add some, once per condition that ran.
TEST_F(FilterControllerTest, AWorksheetWithoutIssuesSendsTheUserToAddSome) {
    useValues({"5"});
    // Column 1 names the data type. Without it the row counts as no issue, although its value is
    // still there to compare.
    sheet.setCellText(1, 1, "");
    openWith({Condition::GreaterThan, Condition::LessThan});
    std::vector<Navigation> told;
    m_dialog.setNavigationListener([&told](Navigation navigation) { told.push_back(navigation); });
    m_dialog.filter(&active);
    // The second condition runs although the first one found no issues, which gives two entries.
    EXPECT_EQ(told, (std::vector<Navigation>{Navigation::NoIssues, Navigation::NoIssues}));
    EXPECT_EQ(m_dialog.status(), NoneText);
    // The row stays as it was; a condition that stops does not empty it.
    EXPECT_EQ(sheet.cellText(1, 8), "5");
}

TEST_F(FilterControllerTest, OpeningPerformsDefault) {
    useValues({"1", "2", "3"});
    // Widens the used area beyond the value column, so that the selection in column 12 lies
    // outside it and has to be lowered to 10.
    sheet.setCellText(1, 10, "x"); // last used column 10
    selection.select(2, 12, 2, 12);
    // These values differ from the defaults on purpose; otherwise the checks below could not show
    // that opening resets them.
    m_settings.periods[0] = 12; // the Alpha period changed in the signals dialog
    m_settings.dataPoints[4] = 99;
    m_settings.filterPeriods[Settings::VolatilityPeriodsAgo] = 4;
    // Index 4 is the greater-than condition, as the checks below show: it stays selected while
    // less-than stays off.
    screening.FilterSelected[4] = true; // cell-value conditions keep their selection
    m_dialog.open(&active);

    EXPECT_TRUE(m_dialog.isSelected(Condition::Volatility));
    EXPECT_TRUE(m_dialog.isSelected(Condition::ClosePrice));
    EXPECT_TRUE(m_dialog.isSelected(Condition::BuyVolume));
    EXPECT_FALSE(m_dialog.isSelected(Condition::SellVolume));
    EXPECT_TRUE(m_dialog.isSelected(Condition::GreaterThan));
    EXPECT_FALSE(m_dialog.isSelected(Condition::LessThan));
    EXPECT_EQ(m_dialog.newSpreadsheetIndicator(), IndicatorColor::Chosen);
    EXPECT_EQ(m_dialog.sameIndicator(), IndicatorColor::Off);
    EXPECT_EQ(m_dialog.includeRankingOrderIndicator(), IndicatorColor::Chosen);

    // The selected column, lowered to the last used column.
    EXPECT_EQ(m_dialog.compareColumn(), 10);
    EXPECT_EQ(m_dialog.fieldText(Field::Column), "10");
    // The one selected cell has grown to the whole column over the three used rows.
    EXPECT_EQ(selection.range(), (CellRange{1, 10, 3, 10}));

    // Every signal parameter is back at its default.
    EXPECT_EQ(m_settings.periods, (std::array<int, 7>{5, 5, 5, 5, 30, 40, 5}));
    EXPECT_EQ(m_settings.dataPoints, (std::array<int, 7>{40, 40, 40, 40, 80, 40, 40}));
    EXPECT_EQ(m_settings.filterPeriods[Settings::VolatilityPeriodsAgo], 1);
    EXPECT_EQ(m_settings.filterPeriods[Settings::ClosePricePeriodsAgo], 1);
    EXPECT_EQ(m_dialog.fieldText(Field::VolatilityPeriod), "5");
    EXPECT_EQ(m_dialog.fieldText(Field::VolatilityPeriodsAgo), "1");
    EXPECT_EQ(m_dialog.fieldText(Field::BuyVolumeValue), "1");
    EXPECT_EQ(m_dialog.fieldText(Field::GreaterThanValue), "0");
    EXPECT_EQ(m_dialog.status(),
              "Click on spreadsheet to select the column, and whether to include output signals.");
}

TEST_F(FilterControllerTest, MarkersFollowTheSelection) {
    useValues({"1"});
    m_dialog.open(&active);
    EXPECT_EQ(m_dialog.marker(Condition::Volatility), IndicatorColor::Chosen);
    EXPECT_EQ(m_dialog.marker(Condition::SellVolume), IndicatorColor::Off);
    // Less-than is off after opening and volatility is on, so the same call selects the one and
    // clears the other.
    m_dialog.toggleCondition(Condition::LessThan);
    EXPECT_EQ(m_dialog.marker(Condition::LessThan), IndicatorColor::Chosen);
    m_dialog.toggleCondition(Condition::Volatility);
    EXPECT_EQ(m_dialog.marker(Condition::Volatility), IndicatorColor::Off);
    m_dialog.clearAll();
    // Walks the dialog's own table, so a condition added there is covered without a change here.
    for (const auto &entry : FilterController::conditionTable())
        EXPECT_EQ(m_dialog.marker(entry.condition), IndicatorColor::Off) << entry.caption;
    // Opening switches this on, so one toggle turns it off. The choice is stored in the shared
    // screening state and not just in the indicator.
    m_dialog.toggleIncludeRankingOrder();
    EXPECT_EQ(m_dialog.includeRankingOrderIndicator(), IndicatorColor::Off);
    EXPECT_FALSE(screening.KeepFilterColumn);
}

TEST_F(FilterControllerTest, CellValueConditionsKeepThePassingRows) {
    // One condition with its limit. keptValues is as long as values: the passing rows move to the
    // top in order of their margin and the rest reads as empty.
    struct Case {
        const char *name;
        Condition condition;
        Field field;
        const char *value;
        Texts values;
        Texts keptValues; // column 8 afterwards, rows 1..values.size()
    };
    // The margin for greater-than is the value minus the limit, for less-than the limit minus the
    // value. With the limit 10, a 7 has margin 3 and a 9 has margin 1, so 7 comes first. In the
    // last case, an error text read as 0 would have the margin 5 and would be placed above -3 with
    // its 2.
    const Case cases[] = {
        {"greater than 10: 10 itself has the margin 0 and fails",
         Condition::GreaterThan,
         Field::GreaterThanValue,
         "10",
         {"12.5", "10", "7"},
         {"12.5", "", ""}},
        {"less than 10, largest margin first",
         Condition::LessThan,
         Field::LessThanValue,
         "10",
         {"12.5", "9", "7", "10"},
         {"7", "9", "", ""}},
        {"equal to 10.1 sorts ascending: exact matches first",
         Condition::EqualTo,
         Field::EqualToValue,
         "10.1",
         {"10.2", "10.1", "3", "10.1"},
         {"10.1", "10.1", "", ""}},
        {"an engine error text passes no condition, even where 0 would",
         Condition::GreaterThan,
         Field::GreaterThanValue,
         "-5",
         {"Error-Insufficient data", "-7", "-3"},
         {"-3", "", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One dialog serves all cases, so both the rows and the selection are set up again for
        // each.
        useValues(c.values);
        openWith({c.condition});
        m_dialog.setFieldText(c.field, c.value);
        m_dialog.filter(&active);
        EXPECT_EQ(column(8, static_cast<int>(c.values.size())), c.keptValues);
        EXPECT_EQ(m_dialog.status(), DoneText);
        // Running a condition uses up its selection; a second run has to select it again.
        EXPECT_FALSE(m_dialog.isSelected(c.condition));
        EXPECT_EQ(m_dialog.marker(c.condition), IndicatorColor::Off);
        EXPECT_FALSE(user.waitCursor);
    }
}

TEST_F(FilterControllerTest, IndexRowEndsOnTopWithItsOwnValue) {
    // The index in row 5 has the value 2 and fails the condition. It is kept all the same and goes
    // above the passing rows, which follow by falling margin: 40, 30, 20.
    useValues({"1", "20", "3", "30", "2", "40"});
    sheet.setRowHeading(5, "Index");
    openWith({Condition::GreaterThan});
    m_dialog.setFieldText(Field::GreaterThanValue, "10");
    m_dialog.filter(&active);

    EXPECT_EQ(column(8, 6), (Texts{"2", "40", "30", "20", "", ""}));
    // The heading set as "Index" is written back in lower case.
    EXPECT_EQ(sheet.rowHeading(1), "index");
    EXPECT_EQ(driver.IndexRow(), 1);
    // The margin column stays (Include Ranking Order is on), with the index's own margin.
    EXPECT_EQ(sheet.columnHeading(9), "FilterGreaterThan");
    // 40, 30 and 20 lie 30, 20 and 10 above the limit. The index row shows 0.0000 here, not 2 - 10
    // = -8.
    EXPECT_EQ(column(9, 4), (Texts{"0.0000", "30.0000", "20.0000", "10.0000"}));
}

// An As of field that holds no date stops the filtering before anything changes; a blank
// one filters the latest data.
TEST_F(FilterControllerTest, AnAsOfFieldThatIsNoDateStartsNoRun) {
    useValues({"1", "20", "3"});
    openWith({Condition::GreaterThan});
    m_dialog.setFieldText(Field::GreaterThanValue, "10");
    // The form is right but there is no month 13, so the text has to be checked as a date and not
    // just by its pattern.
    m_dialog.setAsOfText("2024-13-01");
    m_dialog.filter(&active);
    EXPECT_EQ(m_dialog.status(), "As of \"2024-13-01\" is not a date YYYY-MM-DD: enter one, or "
                                 "leave it empty for the latest data.");
    EXPECT_EQ(column(8, 3), (Texts{"1", "20", "3"}));

    // Spaces alone count as blank. The dialog is not opened again: the refused run left the
    // condition selected and its limit in place, so the same filtering can now go ahead.
    m_dialog.setAsOfText("  ");
    m_dialog.filter(&active);
    EXPECT_EQ(column(8, 3), (Texts{"20", "", ""}));
}

TEST_F(FilterControllerTest, AStoppedConditionDoesNotEndTheRun) {
    useValues({"12", "5", "8", "3"});
    openWith({Condition::GreaterThan, Condition::LessThan});
    // The highest value is 12, so this condition stops and hands all four rows on unchanged. The
    // next one then keeps 3 and 5, with the margins 3 and 1.
    m_dialog.setFieldText(Field::GreaterThanValue, "100"); // nobody passes
    m_dialog.setFieldText(Field::LessThanValue, "6");
    // Set after opening, so the list holds only the statuses of the run itself.
    m_dialog.setStatusListener([this](const std::string &text) { m_statuses.push_back(text); });
    m_dialog.filter(&active);

    EXPECT_EQ(column(8, 4), (Texts{"3", "5", "", ""}));
    // The last status is the one for no result, although two rows are left: one stopped condition
    // is enough for that.
    EXPECT_EQ(m_statuses,
              (Texts{"Please wait - Performing 'Greater Than' operation for all rows.",
                     "Stopped at 'Cell Value Greater Than..'.",
                     "Please wait - Performing 'Less Than' operation for all rows.", NoneText}));
    // The Stopped colour stays after the run and shows which condition found nothing, while the
    // one that worked goes back to Off. Both lose their selection.
    EXPECT_EQ(m_dialog.marker(Condition::GreaterThan), IndicatorColor::Stopped);
    EXPECT_EQ(m_dialog.marker(Condition::LessThan), IndicatorColor::Off);
    EXPECT_FALSE(m_dialog.isSelected(Condition::GreaterThan));

    // Selecting the stopped condition again lights it.
    m_dialog.toggleCondition(Condition::GreaterThan);
    EXPECT_EQ(m_dialog.marker(Condition::GreaterThan), IndicatorColor::Chosen);
}

TEST_F(FilterControllerTest, TwoConditionsCompareTheChosenColumnNotTheMargins) {
    useValues({"12", "5", "8", "3"});
    openWith({Condition::GreaterThan, Condition::LessThan});
    // The first condition writes its margins 8, 4 and 1 into column 9. All are below 10, so
    // comparing that column instead of column 8 would wrongly keep the 12 as well.
    m_dialog.setFieldText(Field::GreaterThanValue, "4");
    m_dialog.setFieldText(Field::LessThanValue, "10");
    m_dialog.filter(&active);
    // > 4 keeps 12, 8, 5 (margins 8, 4, 1); < 10 on column 8 keeps 5 and 8.
    EXPECT_EQ(column(8, 4), (Texts{"5", "8", "", ""}));
    EXPECT_EQ(sheet.columnHeading(10), "FilterLessThan");
    EXPECT_EQ(m_dialog.status(), DoneText);
    // The selection ends on the last margin column and covers just the two rows that are left.
    EXPECT_EQ(selection.range(), (CellRange{1, 10, 2, 10}));
}

TEST_F(FilterControllerTest, NoConditionSelectedChangesNoRow) {
    useValues({"3", "1", "2"});
    // An empty list still opens and clears the dialog, so not even the default conditions are
    // selected.
    openWith({});
    m_dialog.filter(&active);
    EXPECT_EQ(m_dialog.status(), NoneText);
    EXPECT_EQ(column(8, 3), (Texts{"3", "1", "2"}));
}

TEST_F(FilterControllerTest, MarginColumnsGoWhenIncludeRankingOrderIsOff) {
    useValues({"3", "11", "2"});
    openWith({Condition::GreaterThan});
    // Opening has switched the option on, so this single toggle turns it off.
    m_dialog.toggleIncludeRankingOrder();
    m_dialog.setFieldText(Field::GreaterThanValue, "2.5");
    m_dialog.filter(&active);
    // Margins of 8.5 and 0.5 still decide the order of the rows, even though no margin column
    // remains to show them.
    EXPECT_EQ(column(8, 3), (Texts{"11", "3", ""}));
    EXPECT_EQ(sheet.lastUsedColumn(), 8);
}

TEST_F(FilterControllerTest, NewSpreadsheetFiltersACopy) {
    useValues({"12.5", "10", "7"});
    // Done by hand instead of with openWith(), which would choose the same worksheet as the
    // output.
    m_dialog.open(&active);
    m_dialog.clearAll();
    m_dialog.toggleCondition(Condition::GreaterThan);
    m_dialog.setFieldText(Field::GreaterThanValue, "10");
    m_dialog.filter(&active); // Default chose the new spreadsheet

    // Fatal, because front() on an empty list is undefined.
    ASSERT_EQ(createdSheets.size(), 1u);
    EXPECT_EQ(column(8, 3, createdSheets.front().get()), (Texts{"12.5", "", ""}));
    // The source keeps its rows and their order, and gets no margin column either.
    EXPECT_EQ(column(8, 3), (Texts{"12.5", "10", "7"}));
    EXPECT_EQ(sheet.lastUsedColumn(), 8);
    EXPECT_EQ(m_dialog.newSpreadsheetIndicator(), IndicatorColor::Chosen);
}

TEST_F(FilterControllerTest, WithoutAWorksheetOrRowsNothingHappens) {
    m_dialog.open(nullptr);
    // Without a worksheet the dialog answers with a beep and nothing else.
    m_dialog.filter(nullptr);
    EXPECT_EQ(user.beeps, 1);
    m_dialog.same();
    // An empty worksheet is no reason to beep, so the count stays at the 1 from the call without a
    // worksheet.
    m_dialog.filter(&active); // an empty worksheet
    EXPECT_EQ(user.beeps, 1);
    EXPECT_EQ(sheet.lastUsedRow(), 0);
    EXPECT_FALSE(user.waitCursor);
}

// Twenty issues of generated price files, no index row.
class FilterControllerPriceTest : public FilterControllerTest {
protected:
    // The sheet is filled only if the files were made, since a failed fatal assertion leaves this
    // function. The test body does not run either after a fatal failure in SetUp().
    void SetUp() override {
        demodata::DemoDataOptions options;
        options.issueCount = 20;
        options.recordCount = 200;
        std::string error;
        ASSERT_TRUE(demodata::generateDemoData(m_data.path().string(), options, error)) << error;
        fill(sheet);
    }

    // Rows 1 to 20 point at the files F2 to F21, and the name in column 7 follows the same number.
    // Each name is thus unique and can stand for its row in a set, whatever order the filtering
    // leaves.
    void fill(Sheet &target) const {
        target.copyAllFrom(Sheet());
        for (int row = 1; row <= 20; ++row) {
            target.setCellText(row, 1, "MetaStock");
            target.setCellText(row, 2, (m_data / "MS").string() + "/F" + std::to_string(row + 1));
            target.setCellText(row, 3, "28");
            target.setCellText(row, 4, "7");
            target.setCellText(row, 7, "Issue " + std::to_string(row + 1));
        }
    }

    // The issues (column 7) of the rows left after filtering a fresh worksheet with one
    // condition.
    std::set<std::string> passing(Condition condition) {
        Sheet alone;
        fill(alone);
        RowOperationDriver aloneDriver(alone, fileCache, user);
        SheetSelection aloneSelection;
        // Ties the three locals above together and so has to come after them.
        ActiveWorksheet aloneActive{alone, aloneDriver, aloneSelection};
        FilterController other(screening, m_settings, user);
        other.open(&aloneActive);
        other.clearAll();
        other.toggleCondition(condition);
        other.same();
        other.filter(&aloneActive);
        std::set<std::string> issues;
        for (int row = 1; row <= alone.lastUsedRow(); ++row)
            issues.insert(alone.cellText(row, 7));
        return issues;
    }

    // Belongs to the fixture object, so every test gets its own folder and generates its own
    // files.
    testing::TemporaryDirectory m_data;
};

TEST_F(FilterControllerPriceTest, EachConditionWorksOnTheRowsTheEarlierOnesLeft) {
    // The expected result is worked out independently: each condition runs alone on all rows, and
    // the issues found by both are what the two in sequence have to leave.
    std::set<std::string> both;
    {
        std::set<std::string> volatility = passing(Condition::Volatility);
        std::set<std::string> buyVolume = passing(Condition::BuyVolume);
        for (const std::string &issue : volatility) {
            if (buyVolume.count(issue))
                both.insert(issue);
        }
        // If one condition passed all twenty issues or the two had none in common, the comparison
        // below would hold without showing that the second one works on the rows left by the
        // first.
        ASSERT_LT(volatility.size(), 20u); // the data must let the conditions choose
        ASSERT_LT(buyVolume.size(), 20u);
        ASSERT_FALSE(both.empty());
    }

    // Comes after the calls to passing(), because those change the conditions and settings this
    // dialog shares.
    openWith({Condition::Volatility, Condition::BuyVolume});
    m_dialog.filter(&active);

    // Collected as a set, since the order of the rows depends on the margins and is not what this
    // test is about.
    std::set<std::string> kept;
    for (int row = 1; row <= sheet.lastUsedRow(); ++row)
        kept.insert(sheet.cellText(row, 7));
    EXPECT_EQ(kept, both);
    EXPECT_EQ(sheet.lastUsedRow(), static_cast<int>(both.size())); // the others are empty
    // Each condition adds its margin column to the right of the last one, in the order in which
    // they ran.
    EXPECT_EQ(sheet.columnHeading(8), "FilterVolatility");
    EXPECT_EQ(sheet.columnHeading(9), "FilterBuyVolume");
    for (int row = 1; row <= sheet.lastUsedRow(); ++row)
        EXPECT_EQ(sheet.cellText(row, 9), "1") << row;
    EXPECT_EQ(m_dialog.status(), DoneText);
    EXPECT_EQ(m_dialog.marker(Condition::Volatility), IndicatorColor::Off);
    EXPECT_EQ(m_dialog.marker(Condition::BuyVolume), IndicatorColor::Off);
    // The run itself leaves the parameters at the defaults that opening has set.
    EXPECT_EQ(m_settings.filterPeriods[Settings::VolatilityPeriodsAgo], 1);
    EXPECT_EQ(m_settings.periods[Settings::BuyVolumeSignal], 5);
}

} // namespace
} // namespace winnow
