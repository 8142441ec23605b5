// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "demodata/VendorFileWriter.h"
#include "engine/RowOperationDriver.h"
#include "marketdata/PriceFileCache.h"
#include "report/WorksheetReport.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TemporaryDirectory.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace winnow::testing {

// A ranked worksheet: an index row, then issues of 200 daily ASCII records each whose names
// hold what a page must not take for markup, ranked by a Score column, highest first.
struct ReportFixture {
    // Names and symbols as a hostile or foreign file could give them.
    static std::vector<std::pair<std::string, std::string>> issues() {
        // The order matters: the constructor gives these five entries rows 2 to 6 and falling
        // scores. The Hebrew letters are spelled as UTF-8 bytes, and the space after the last
        // escape ends it.
        return {
            {"ACME", "<script>alert('x')</script>"},
            {"B&Q", "Bolt \"Quoted\" & Sons"},
            {"SHLM", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d Holdings"}, // Hebrew, right to left
            {"DLTA", "Delta </td></tr> Airways"},
            {"ECHO", "Echo Labs"},
        };
    }

    ReportFixture()
        : driver(sheet, fileCache, user) {
        putStandardHeadings(sheet);
        sheet.setColumnHeading(8, "Score");
        // The index has phase 0, so its closes swing around 50 without a trend, and its Score cell
        // gets an empty text.
        addIssue(1, "INDX", "MARKET INDEX", 0.0f, "");
        sheet.setRowHeading(1, "index");
        int row = 2;
        for (const auto &[symbol, name] : issues()) {
            // The row number sets both the curve and the score: row 2 gets 18.50 and row 6 gets
            // 14.50, so the rows already stand highest first.
            addIssue(row, symbol, name, static_cast<float>(row), std::to_string(20 - row) + ".50");
            sheet.setRowHeading(row, std::to_string(row));
            ++row;
        }
        request.name = "Morning <b>screen</b>";
        request.source = "morning.wnw";
        request.programVersion = "winnow2 test";
        request.ranAt = "2027-01-04 08:00 UTC";
    }

    void addIssue(int row, const std::string &symbol, const std::string &name, float phase,
                  const std::string &score) {
        std::vector<PriceRecord> records;
        for (int i = 0; i < 200; ++i) {
            PriceRecord record;
            // Months of 28 days keep each date possible in any month: i = 27 gives 1250128, i = 28
            // gives 1250201 and the last, i = 199, gives 1250804.
            record.Date = static_cast<float>(1250101 + (i / 28) * 100 + i % 28);
            // The phase shifts the wave and tilts it, so each issue draws a different curve. In
            // row 6 the tilt adds 0.05 * 6 * 199 = 59.7 by the last record.
            record.Close = 50.0f + 5.0f * std::sin(0.2f * i + phase) + 0.05f * phase * i;
            record.High = record.Close + 1.0f;
            record.Low = record.Close - 1.0f;
            record.Vol = 1000.0f + 10.0f * i;
            records.push_back(record);
        }
        const std::string path = (directory / ("F" + std::to_string(row) + ".TXT")).string();
        TemporaryDirectory::writeFile(path, demodata::encodeTextPriceFile(records));
        IssueRow issue;
        issue.dataType = "ASCII";
        issue.path = path;
        issue.periodicity = "Daily";
        issue.symbol = symbol;
        issue.name = name;
        writeIssueRow(sheet, row, issue);
        sheet.setCellText(row, 8, score);
    }

    Report build() { return buildWorksheetReport(request, driver); }

    // Members are built in this order and destroyed in reverse: the driver needs the sheet, cache
    // and user before it, and the directory outlives them all.
    TemporaryDirectory directory;
    Sheet sheet;
    PriceFileCache fileCache;
    ScriptedUserInteraction user;
    RowOperationDriver driver;
    WorksheetReportRequest request;
};

// What a program run through the shell printed and how it ended.
struct ProgramRun {
    int status = -1;
    std::string out;
};

inline ProgramRun runProgram(const std::string &command) {
    ProgramRun run;
    std::FILE *pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    std::size_t got;
    // Reads to the end of the output before closing, so the program cannot stall on a full pipe.
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, got);
    const int status = pclose(pipe);
    // An exit code exists only after a normal exit; a shell ended by a signal gives -1, as does a
    // pipe that never opened.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline bool haveProgram(const std::string &name) {
    return runProgram("command -v " + name + " >/dev/null").status == 0;
}

} // namespace winnow::testing
