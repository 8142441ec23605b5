// SPDX-License-Identifier: GPL-3.0-or-later
// Ranking and filtering agree on the cells that hold no number, engine error texts among
// them: such a cell has no value, so the ranking puts it below every number in either
// direction (above the empty cells) and no cell-value condition keeps it, even where 0
// would pass.
#include "ScreeningFixture.h"
#include "app/Settings.h"
#include "screening/FilterController.h"
#include "screening/RankController.h"

#include <gtest/gtest.h>

namespace winnow {
namespace {

using Texts = std::vector<std::string>;

// Five numbers, two different error texts and two empty cells. The -2 and the 0 matter most: an
// error text taken for 0 would land above -2 in the descending ranking and would pass the
// conditions below.
const Texts Values = {
    "3", "Error-Insufficient data", "7", "", "Error - value out of range.", "-2", "0", "", "5"};

class CellsWithoutANumberTest : public ::testing::Test, public testing::ScreeningFixture {
protected:
    // Starts from an empty sheet, because the test also calls this itself before each case. The
    // selected cell in column 8 makes that the column to rank or compare.
    void SetUp() override {
        sheet.copyAllFrom(Sheet());
        addPlainRows(static_cast<int>(Values.size()), Values);
        sheet.setColumnHeading(8, "Value");
        selection.select(1, 8, 1, 8);
    }

    Settings m_settings;
};

TEST_F(CellsWithoutANumberTest, RankAndFilterPutThemBelowEveryNumber) {
    enum class Run { RankDescending, RankAscending, Greater, Less, Equal };
    struct Case {
        const char *why;
        Run run;
        const char *value; // of the filter condition
        Texts column8;     // afterwards
    };
    // The error texts keep their place below the numbers, but their order among themselves turns
    // with the direction, as the first two cases show. With -100 as the limit, 7 has the margin
    // 107 and -2 has 98, so the largest comes first; with 100 as the upper limit, -2 has 102 and 7
    // has 93, so the order is reversed.
    const Case cases[] = {
        {"highest first: error texts after the numbers, empty cells last",
         Run::RankDescending,
         "",
         {"7", "5", "3", "0", "-2", "Error-Insufficient data", "Error - value out of range.", "",
          ""}},
        {"lowest first: the same place",
         Run::RankAscending,
         "",
         {"-2", "0", "3", "5", "7", "Error - value out of range.", "Error-Insufficient data", "",
          ""}},
        {"greater than a value below every number keeps only the numbers",
         Run::Greater,
         "-100",
         {"7", "5", "3", "0", "-2", "", "", "", ""}},
        {"less than a value above every number keeps only the numbers",
         Run::Less,
         "100",
         {"-2", "0", "3", "5", "7", "", "", "", ""}},
        {"equal to 0 keeps only the 0", Run::Equal, "0", {"0", "", "", "", "", "", "", "", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // The previous case has reordered or emptied the rows.
        SetUp();
        if (c.run == Run::RankDescending || c.run == Run::RankAscending) {
            RankController rank(screening, user);
            rank.open(&active);
            // Opening leaves the direction at descending, so only the ascending case has to choose
            // one, and only after open().
            if (c.run == Run::RankAscending)
                rank.ascending();
            rank.rank(&active);
        } else {
            using Condition = FilterController::Condition;
            using Field = FilterController::Field;
            const Condition condition = c.run == Run::Greater ? Condition::GreaterThan
                                        : c.run == Run::Less  ? Condition::LessThan
                                                              : Condition::EqualTo;
            // Has to match the condition chosen above, or the value would go into the field of a
            // condition that is not selected.
            const Field field = c.run == Run::Greater ? Field::GreaterThanValue
                                : c.run == Run::Less  ? Field::LessThanValue
                                                      : Field::EqualToValue;
            FilterController filter(screening, m_settings, user);
            filter.open(&active);
            // Opening selects default conditions, and these have to go before the toggle can leave
            // just the wanted one selected.
            filter.clearAll();
            filter.toggleCondition(condition);
            filter.setFieldText(field, c.value);
            // Sends the result to the same sheet; by default it goes to a new one and the check
            // below would see the unfiltered rows.
            filter.same();
            filter.filter(&active);
        }
        // All nine cells are compared, so rows that were filtered out have to show up as empty
        // cells at the end.
        EXPECT_EQ(column(8, static_cast<int>(Values.size())), c.column8);
    }
}

} // namespace
} // namespace winnow
