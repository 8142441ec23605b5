#pragma once

#include "IssueFiles.h"
#include "engine/EngineState.h"
#include "engine/RowOperationDriver.h"
#include "marketdata/PriceFileCache.h"
#include "support/ScriptedUserInteraction.h"
#include "worksheet/Sheet.h"

#include <string>
#include <vector>

namespace winnow::testing {

// A worksheet whose issue rows point at price files in a temporary directory, with the
// engine state, a scripted user and the driver that works on them.
class WorksheetFixture {
public:
    WorksheetFixture()
        : driver(sheet, state, fileCache, user) {}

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

    // Runs a filter operation with the fixture's filter options.
    int runFilter(const std::string &name) {
        driver.setFilterOptions(filter);
        return driver.RunRowOperation(name);
    }

    TemporaryDirectory directory;
    Sheet sheet;
    EngineState state;
    PriceFileCache fileCache;
    ScriptedUserInteraction user;
    RowOperationDriver driver;
    // What a filter does with the rows: by default it keeps the failing rows and its column.
    FilterOptions filter;

private:
    int m_files = 0;
};

} // namespace winnow::testing
