// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/RerunColumns.h"

#include "worksheet/Sheet.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace winnow {
namespace {

// Columns 1 to 7 of issue rows, then columns headed as given, each holding "old" in rows
// 1 to 3.
Sheet sheetWithColumns(const std::vector<std::string> &headings) {
    Sheet sheet;
    // Columns 1 and 7 are the ones filled. Text in column 7 makes it the last used column even
    // when no headings are given, so a first run still starts at column 8.
    for (int row = 1; row <= 3; ++row) {
        sheet.setCellText(row, 1, "MetaStock");
        sheet.setCellText(row, 7, "Issue");
    }
    int column = 8;
    for (const std::string &heading : headings) {
        sheet.setColumnHeading(column, heading);
        for (int row = 1; row <= 3; ++row)
            sheet.setCellText(row, column, "old");
        ++column;
    }
    return sheet;
}

// What a run leaves before it is settled: its columns after the last one, holding "new".
void writeRun(Sheet &sheet, const std::vector<std::string> &headings) {
    // The column is taken once, before anything is written, because lastUsedColumn() moves on as
    // soon as a new column gets its heading.
    int column = sheet.lastUsedColumn() + 1;
    for (const std::string &heading : headings) {
        sheet.setColumnHeading(column, heading);
        for (int row = 1; row <= 3; ++row)
            sheet.setCellText(row, column, "new");
        ++column;
    }
}

// Gives an empty list when first lies past the last used column, so a sheet without result columns
// compares equal to an empty expectation.
std::vector<std::string> headingsFrom(const Sheet &sheet, int first) {
    std::vector<std::string> headings;
    for (int column = first; column <= sheet.lastUsedColumn(); ++column)
        headings.push_back(sheet.columnHeading(column));
    return headings;
}

TEST(RerunColumnsTest, ParameterTextOnlyForSignalsThatTakeThem) {
    // The two numbers are joined by a slash, the same form the cases below use. The empty text
    // stands for a signal without parameters, as for Volume in the cases.
    EXPECT_EQ(parameterText(true, 20, 80), "20/80");
    EXPECT_EQ(parameterText(false, 20, 80), "");
}

TEST(RerunColumnsTest, ARunPlacesEachColumnByTheRule) {
    struct Case {
        const char *name;
        std::vector<std::string> before;   // headings of earlier columns from column 8
        // Maps a heading to its parameters. A heading that is on the sheet but missing here has
        // unknown parameters, and a run with parameters then gets a column of its own beside it.
        ColumnParameters known;            // parameters of the columns made this session
        std::vector<std::string> run;      // headings the run gave
        std::vector<std::string> runWith;  // its parameters
        std::vector<std::string> after;    // headings from column 8 afterwards
        std::vector<std::string> newCells; // row 1 from column 8 afterwards
    };
    // In the last case Beta stands in column 8 and the run writes Alpha, Beta and Rating to
    // columns 9 to 11. Settling moves the new Beta values into column 8, and Alpha and Rating
    // close up to columns 9 and 10.
    const Case cases[] = {
        {"a first run keeps its headings",
         {},
         {},
         {"Alpha", "Volume"},
         {"5/40", ""},
         {"Alpha", "Volume"},
         {"new", "new"}},
        {"the same parameters replace the values",
         {"Alpha"},
         {{"Alpha", "5/40"}},
         {"Alpha"},
         {"5/40"},
         {"Alpha"},
         {"new"}},
        {"other parameters name themselves",
         {"Alpha"},
         {{"Alpha", "5/40"}},
         {"Alpha"},
         {"20/80"},
         {"Alpha", "Alpha 20/80"},
         {"old", "new"}},
        {"and replace their own column next time",
         {"Alpha", "Alpha 20/80"},
         {{"Alpha", "5/40"}, {"Alpha 20/80", "20/80"}},
         {"Alpha"},
         {"20/80"},
         {"Alpha", "Alpha 20/80"},
         {"old", "new"}},
        {"a column read from a file has unknown parameters",
         {"Alpha"},
         {},
         {"Alpha"},
         {"5/40"},
         {"Alpha", "Alpha 5/40"},
         {"old", "new"}},
        {"signals without parameters replace their column",
         {"Volume", "Alpha"},
         {{"Alpha", "5/40"}},
         {"Volume", "Alpha"},
         {"", "5/40"},
         {"Volume", "Alpha"},
         {"new", "new"}},
        {"another mode is another heading",
         {"Alpha"},
         {{"Alpha", "5/40"}},
         {"AlphaP3"},
         {"5/40"},
         {"Alpha", "AlphaP3"},
         {"old", "new"}},
        {"replaced and new columns of one run",
         {"Beta"},
         {{"Beta", "5/40"}},
         {"Alpha", "Beta", "Rating"},
         {"5/40", "5/40", "30/80"},
         {"Beta", "Alpha", "Rating"},
         {"new", "new", "new"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Sheet sheet = sheetWithColumns(c.before);
        // Has to be read before writeRun() adds its columns, since it tells settleRerunColumns()
        // where the earlier columns end and those of the run begin.
        const int firstNew = sheet.lastUsedColumn() + 1;
        writeRun(sheet, c.run);
        // A copy, because settling also records the parameters of the columns it placed. The
        // placement check at the end relies on those records: after a first run the map started
        // empty, yet the same parameters must now find their column.
        ColumnParameters known = c.known;
        settleRerunColumns(sheet, firstNew, 3, c.run, c.runWith, known);
        EXPECT_EQ(headingsFrom(sheet, 8), c.after);
        std::vector<std::string> cells;
        for (int column = 8; column <= sheet.lastUsedColumn(); ++column)
            cells.push_back(sheet.cellText(1, column));
        EXPECT_EQ(cells, c.newCells);
        // A replaced column must not leave its heading behind, to the right of the last column.
        EXPECT_EQ(sheet.columnHeading(sheet.lastUsedColumn() + 1), "");
        // Asks where the same run would go if repeated. Column 0 would mean that there is nothing
        // to replace. After Alpha was run with 20/80 beside an Alpha of 5/40, for example, the
        // repeat must find "Alpha 20/80".
        for (std::size_t k = 0; k < c.run.size(); ++k) {
            const RerunPlacement placement =
                placeRerunColumn(sheet, sheet.lastUsedColumn(), c.run[k], c.runWith[k], known);
            EXPECT_NE(placement.column, 0) << "a further run replaces " << c.run[k];
        }
    }
}

} // namespace
} // namespace winnow
