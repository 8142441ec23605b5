// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FileOperations.h"
#include "engine/OperationState.h"
#include "engine/RowOperationDriver.h"
#include "marketdata/PriceFileCache.h"
#include "screening/ActiveWorksheet.h"
#include "screening/ScreeningState.h"
#include "support/ScriptedUserInteraction.h"
#include "worksheet/Sheet.h"
#include "worksheet/SheetSelection.h"

#include <memory>
#include <string>
#include <vector>

namespace winnow::testing {

// One open worksheet with its driver, the screening state the dialogs share, and a scripted
// user whose new worksheets are kept here.
struct ScreeningFixture {
    // The issues' files are read through the given file operations.
    explicit ScreeningFixture(FileOperations &files = systemFileOperations())
        : fileCache(files) {
        user.createSheet = [this] {
            createdSheets.push_back(std::make_unique<Sheet>());
            return createdSheets.back().get();
        };
    }

    // Rows 1..count of issues whose files do not exist; column 8 holds the given values.
    void addPlainRows(int count, const std::vector<std::string> &values = {}) {
        for (int row = 1; row <= count; ++row) {
            sheet.setCellText(row, 1, "MetaStock");
            sheet.setCellText(row, 2, "/nonexistent/F" + std::to_string(row));
            sheet.setCellText(row, 7, "Issue " + std::to_string(row));
            if (row <= static_cast<int>(values.size()))
                sheet.setCellText(row, 8, values[row - 1]);
        }
    }

    // The texts of one column, rows 1..lastRow.
    std::vector<std::string> column(int columnNumber, int lastRow,
                                    const Sheet *of = nullptr) const {
        const Sheet &source = of ? *of : sheet;
        std::vector<std::string> texts;
        for (int row = 1; row <= lastRow; ++row)
            texts.push_back(source.cellText(row, columnNumber));
        return texts;
    }

    // The driver's record of the operation it ran last.
    const OperationState &engine() const { return driver.state(); }

    Sheet sheet;
    PriceFileCache fileCache;
    ScreeningState screening;
    ScriptedUserInteraction user;
    RowOperationDriver driver{sheet, fileCache, user};
    SheetSelection selection;
    ActiveWorksheet active{sheet, driver, selection};
    std::vector<std::unique_ptr<Sheet>> createdSheets;
};

} // namespace winnow::testing
