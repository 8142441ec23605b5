// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/Sheet.h"

#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace winnow {
namespace {

// Keeps every change it is told.
class RecordingObserver : public SheetObserver {
public:
    // Stores a copy of the change in the order of the calls, so the tests can check how many calls
    // came as well as what they said.
    void sheetChanged(const SheetChange &change) override { changes.push_back(change); }
    std::vector<SheetChange> changes;
};

// The parts are bit flags that can be combined. The two rows are the inclusive range the change
// must report; a last row of INT_MAX means that it is not limited to particular rows.
struct ChangeCase {
    const char *name;
    std::function<void(Sheet &)> change;
    unsigned parts;
    int firstRow;
    int lastRow;
};

// Text and row heading changes report the one row they touch. Column headings, layout, sorts and
// inserted rows report row 1 to INT_MAX, since they can concern any row.
TEST(SheetObserver, EachChangeIsToldWithItsPartsAndRows) {
    const std::vector<ChangeCase> cases{
        {"cell text", [](Sheet &s) { s.setCellText(4, 2, "x"); }, SheetChange::Cells, 4, 4},
        {"emptied cell", [](Sheet &s) { s.setCellText(3, 1, ""); }, SheetChange::Cells, 3, 3},
        {"row heading", [](Sheet &s) { s.setRowHeading(5, "index"); }, SheetChange::RowHeadings, 5,
         5},
        {"column heading", [](Sheet &s) { s.setColumnHeading(8, "Alpha"); },
         SheetChange::ColumnHeadings, 1, INT_MAX},
        {"column width", [](Sheet &s) { s.setColumnWidth(1, 2, 500); }, SheetChange::Layout, 1,
         INT_MAX},
        {"number format",
         [](Sheet &s) {
             s.setRangeNumberFormat(CellRange{1, 1, 2, 2}, NumberFormat::Fixed);
         },
         SheetChange::Layout, 1, INT_MAX},
        {"sort", [](Sheet &s) { s.sortRange(1, 1, 3, 1, 1); }, SheetChange::AllParts, 1, INT_MAX},
        {"rows inserted",
         [](Sheet &s) {
             // Whole rows take their headings along, so an insert reports every part and not just
             // the cells.
             s.insertCells(CellRange{2, -1, 2, -1}, ShiftDirection::Vertical);
         },
         SheetChange::AllParts, 1, INT_MAX},
    };
    for (const ChangeCase &test : cases) {
        SCOPED_TRACE(test.name);
        Sheet sheet;
        // The texts are out of order so that the sort has something to move, and row 3 is filled
        // so that emptying it is a change. The observer is added afterwards and does not hear of
        // these calls.
        sheet.setCellText(1, 1, "b");
        sheet.setCellText(2, 1, "a");
        sheet.setCellText(3, 1, "c");
        RecordingObserver observer;
        sheet.addObserver(&observer);
        test.change(sheet);
        // Exactly one call is expected even where many cells move, as in the sort and the insert.
        ASSERT_EQ(observer.changes.size(), 1u);
        EXPECT_EQ(observer.changes[0].parts, test.parts);
        EXPECT_EQ(observer.changes[0].firstRow, test.firstRow);
        EXPECT_EQ(observer.changes[0].lastRow, test.lastRow);
        // The observer was declared after the sheet and is destroyed before it. Removing it first
        // means the sheet does not outlive an observer it still points to.
        sheet.removeObserver(&observer);
    }
}

TEST(SheetObserver, WhatChangesNothingIsNotTold) {
    Sheet sheet;
    RecordingObserver observer;
    sheet.addObserver(&observer);
    // Row 0 is outside the sheet, so the text is refused, and a refused edit must not be reported
    // as a change.
    sheet.setCellText(0, 1, "outside");
    sheet.setCellText(2, 2, ""); // already empty
    EXPECT_TRUE(observer.changes.empty());
}

TEST(SheetObserver, ABatchTellsItsChangesOnceWhenTheOutermostEnds) {
    Sheet sheet;
    RecordingObserver observer;
    sheet.addObserver(&observer);
    {
        // The batch lasts as long as this object: its destructor at the closing brace delivers
        // what has been collected. Batches nest, and an inner one leaves delivery to the
        // outermost.
        const Sheet::ChangeBatch outer(sheet);
        sheet.setCellText(7, 8, "1.0000");
        {
            const Sheet::ChangeBatch inner(sheet);
            sheet.setCellText(3, 8, "2.0000");
        }
        EXPECT_TRUE(observer.changes.empty());
        // A run lets the screen see its rows so far; the batch stays open.
        sheet.deliverChanges();
        ASSERT_EQ(observer.changes.size(), 1u);
        EXPECT_EQ(observer.changes[0].parts, SheetChange::Cells);
        // The edits came in the order row 7, row 3. They are merged into one range from the lowest
        // to the highest row, so rows 4 to 6 are included although nothing changed there.
        EXPECT_EQ(observer.changes[0].firstRow, 3);
        EXPECT_EQ(observer.changes[0].lastRow, 7);
        // A new collection begins after the delivery. The heading reports rows 1 to INT_MAX and
        // the cell reports row 9; merged, the parts are combined and the wider row range wins.
        sheet.setColumnHeading(8, "ClosePrice");
        sheet.setCellText(9, 8, "3.0000");
        EXPECT_EQ(observer.changes.size(), 1u);
    }
    ASSERT_EQ(observer.changes.size(), 2u);
    EXPECT_EQ(observer.changes[1].parts, SheetChange::Cells | SheetChange::ColumnHeadings);
    EXPECT_EQ(observer.changes[1].firstRow, 1);
    EXPECT_EQ(observer.changes[1].lastRow, INT_MAX);
    // An empty batch tells nothing.
    { const Sheet::ChangeBatch nothing(sheet); }
    EXPECT_EQ(observer.changes.size(), 2u);
}

TEST(SheetObserver, TheEndOfTheOutermostBatchIsToldAfterItsLastChanges) {
    // Keeps what it is told, in order.
    struct Sequence : SheetObserver {
        // Both callbacks write into the same list, which is what lets the test check their order
        // and not just their number.
        void sheetChanged(const SheetChange &) override { told.emplace_back("change"); }
        void batchEnded() override { told.emplace_back("end"); }
        std::vector<std::string> told;
    };
    Sheet sheet;
    Sequence observer;
    sheet.addObserver(&observer);
    {
        const Sheet::ChangeBatch outer(sheet);
        sheet.setCellText(1, 8, "1.0000");
        { const Sheet::ChangeBatch inner(sheet); }
        EXPECT_TRUE(observer.told.empty()) << "an inner batch ends nothing";
        sheet.setCellText(2, 8, "2.0000");
    }
    // The two edits arrive as one change, and the end comes after it. An observer can thus rely on
    // having heard of everything in the batch when it is told of the end.
    EXPECT_EQ(observer.told, (std::vector<std::string>{"change", "end"}));
    // Told even when the run's changes were all delivered before it ended.
    observer.told.clear();
    {
        const Sheet::ChangeBatch batch(sheet);
        sheet.setCellText(3, 8, "3.0000");
        sheet.deliverChanges();
    }
    // Still one "change": with nothing left to deliver, closing the batch does not send an empty
    // one before the end.
    EXPECT_EQ(observer.told, (std::vector<std::string>{"change", "end"}));
    // A change outside any batch ends none.
    observer.told.clear();
    sheet.setCellText(4, 8, "4.0000");
    EXPECT_EQ(observer.told, (std::vector<std::string>{"change"}));
}

TEST(SheetObserver, ObserversAreNotPartOfTheSheetsValue) {
    Sheet original;
    RecordingObserver observer;
    original.addObserver(&observer);
    original.addObserver(&observer); // counted once

    // The copy takes the contents but not the list of observers, so editing it is silent for those
    // who watch the original.
    Sheet copy = original;
    copy.setCellText(1, 1, "copy");
    EXPECT_TRUE(observer.changes.empty());

    // Taking another sheet's contents is one change of everything, told to this sheet's own.
    Sheet other;
    other.setCellText(2, 2, "other");
    original.copyAllFrom(other);
    ASSERT_EQ(observer.changes.size(), 1u);
    EXPECT_EQ(observer.changes[0].parts, SheetChange::AllParts);
    EXPECT_EQ(original.cellText(2, 2), "other");

    // One removal is enough although the observer was added twice, because the second call to add
    // it had no effect.
    original.removeObserver(&observer);
    original.setCellText(3, 3, "after");
    EXPECT_EQ(observer.changes.size(), 1u);
}

// The sheet must cope with its list of observers shrinking while it goes through it. The first
// observer takes out both itself and the one that is still to be told.
TEST(SheetObserver, AnObserverMayStopWatchingWhileItIsTold) {
    Sheet sheet;
    struct Leaving : SheetObserver {
        Sheet *sheet = nullptr;
        SheetObserver *other = nullptr;
        int told = 0;
        void sheetChanged(const SheetChange &) override {
            ++told;
            sheet->removeObserver(this);
            sheet->removeObserver(other);
        }
    } leaving;
    RecordingObserver removed;
    leaving.sheet = &sheet;
    leaving.other = &removed;
    // The order matters: this one has to be told first, so that the other is removed before its
    // turn comes.
    sheet.addObserver(&leaving);
    sheet.addObserver(&removed);
    sheet.setCellText(1, 1, "x");
    // By now neither observer is registered. The count stays at 1 and the other has heard of
    // neither change.
    sheet.setCellText(1, 1, "y");
    EXPECT_EQ(leaving.told, 1);
    EXPECT_TRUE(removed.changes.empty());
}

} // namespace
} // namespace winnow
