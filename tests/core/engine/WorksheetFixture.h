// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "IssueFiles.h"
#include "engine/OperationState.h"
#include "engine/RowOperationDriver.h"
#include "engine/SignalColumnsRun.h"
#include "marketdata/PriceFileCache.h"
#include "support/ScriptedUserInteraction.h"
#include "worksheet/Sheet.h"

#include <memory>
#include <string>
#include <vector>

namespace winnow::testing {

// A worksheet whose issue rows point at price files in a temporary directory, with a scripted
// user, the driver that works on them and the parameters its requests give.
class WorksheetFixture {
public:
    WorksheetFixture()
        : driver(sheet, fileCache, user) {}

    // Adds an issue row of any data type name; returns its row.
    int addRow(const std::string &type, const std::string &path, const std::string &byte,
               const std::string &field, const std::string &name) {
        const int row = sheet.lastUsedRow() + 1;
        sheet.setCellText(row, 1, type);
        sheet.setCellText(row, 2, path);
        sheet.setCellText(row, 3, byte);
        sheet.setCellText(row, 4, field);
        sheet.setCellText(row, 7, name);
        return row;
    }

    int addBinaryIssue(const std::vector<float> &closes, const std::string &name = "ISSUE") {
        const std::string path = writeBinaryIssue(directory, ++m_files, recordsWithCloses(closes));
        return addRow("MetaStock", path, "28", "7", name);
    }

    int addTextIssue(const std::vector<float> &closes, const std::string &name = "") {
        const std::string fileName = "issue" + std::to_string(++m_files) + ".txt";
        const std::string path = writeTextIssue(directory, fileName, recordsWithCloses(closes));
        return addRow("ASCII", path, "", "", name.empty() ? fileName : name);
    }

    // A CSV issue in the download form, on dated records with the given closes.
    int addCsvIssue(const std::vector<float> &closes, const std::string &name = "") {
        const std::string fileName = "issue" + std::to_string(++m_files) + ".csv";
        const std::string path = (directory / fileName).string();
        TemporaryDirectory::writeFile(path, downloadForm(datedRecords(closes)));
        return addRow("CSV", path, "", "", name.empty() ? fileName : name);
    }

    // The texts of one column, rows 1 to rows.
    std::vector<std::string> column(int column, int rows) const {
        std::vector<std::string> texts;
        for (int row = 1; row <= rows; ++row)
            texts.push_back(sheet.cellText(row, column));
        return texts;
    }

    // Runs the operation named with the fixture's parameters and filter options, as a dialog's
    // request gives them; returns its status and keeps its result.
    int run(const std::string &name) {
        OperationRequest request = OperationRequest::of(Operation::NotImplemented, parameters);
        request.name = name;
        request.filter = filter;
        result = driver.run(request);
        return result.status;
    }
    int runFilter(const std::string &name) { return run(name); }
    // Runs signal columns in one pass with the fixture's parameters.
    int runColumns(const std::vector<SignalColumn> &columns) {
        result = driver.run(OperationRequest::ofColumns(columns, parameters));
        return result.status;
    }
    // Begins signal columns as a run taken in steps, with the fixture's parameters.
    std::unique_ptr<SignalColumnsRun> startColumns(const std::vector<SignalColumn> &columns) {
        return driver.start(OperationRequest::ofColumns(columns, parameters), result);
    }

    // The driver's record of the last operation: its parameters as the questions left them,
    // and its results.
    const OperationState &state() const { return driver.state(); }

    TemporaryDirectory directory;
    Sheet sheet;
    PriceFileCache fileCache;
    ScriptedUserInteraction user;
    RowOperationDriver driver;
    // The parameters every operation's request gives.
    EngineParameters parameters;
    // What a filter does with the rows: by default it keeps the failing rows and its column.
    FilterOptions filter;
    // What the last operation gave back.
    OperationResult result;

private:
    int m_files = 0;
};

} // namespace winnow::testing
