// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/CliRun.h"
#include "support/TemporaryDirectory.h"
#include "worksheet/Sheet.h"
#include "worksheet/WorksheetFile.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace winnow::testing {

// The demo data set and a scratch directory per test in which the commands run and leave
// their worksheets. Under CTest the demo data set is made once for every test process, by the
// cli_demo_data fixture, which names it in WINNOW_CLI_DEMO_DATA: writing its files (each
// flushed to the disk) in each of the many processes cost more than most of the tests. Run by
// hand, the test program makes a demo data set of its own.
class PipelineFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (const char *shared = std::getenv("WINNOW_CLI_DEMO_DATA"); shared && *shared) {
            sDemoData = shared;
            ASSERT_TRUE(std::filesystem::is_directory(sDemoData / "MS")) << sDemoData;
            return;
        }
        sOwnDemo = std::make_unique<TemporaryDirectory>();
        CliRun run = runCliIn(*sOwnDemo, {"demo", "data"});
        ASSERT_EQ(run.status, 0) << run.err;
        sDemoData = *sOwnDemo / "data";
    }
    static void TearDownTestSuite() { sOwnDemo.reset(); }

    static std::string metaStockDirectory() { return (sDemoData / "MS").string(); }
    static std::string asciiDirectory() { return (sDemoData / "ASCII").string(); }

    CliRun cli(const std::vector<std::string> &arguments, const std::string &input = {}) const {
        return runCliIn(m_scratch, arguments, input);
    }

    // A worksheet file the commands wrote into the scratch directory.
    Sheet load(const std::string &name) const {
        Sheet sheet;
        EXPECT_EQ(WorksheetFile::load(m_scratch / name, sheet), "") << name;
        return sheet;
    }

    // Every issue of the demo directory as "all.wnw", the index F1 in row 1.
    void addAllIssues() {
        CliRun run = cli({"add", "--type", "metastock", metaStockDirectory(), "-o", "all.wnw"});
        ASSERT_EQ(run.status, 0) << run.err;
    }

    static bool isNumber(const std::string &text) {
        if (text.empty())
            return false;
        char *end = nullptr;
        std::strtod(text.c_str(), &end);
        return *end == '\0';
    }

    static std::vector<std::string> column(const Sheet &sheet, int columnNumber) {
        std::vector<std::string> texts;
        for (int row = 1; row <= sheet.lastUsedRow(); ++row)
            texts.push_back(sheet.cellText(row, columnNumber));
        return texts;
    }

    static constexpr int DemoIssues = 49; // the index and 48 issues

    TemporaryDirectory m_scratch;

private:
    inline static std::filesystem::path sDemoData;
    inline static std::unique_ptr<TemporaryDirectory> sOwnDemo;
};

} // namespace winnow::testing
