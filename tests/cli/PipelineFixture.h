#pragma once

#include "support/CliRun.h"
#include "support/TemporaryDirectory.h"
#include "worksheet/Sheet.h"
#include "worksheet/WorksheetFile.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace winnow::testing {

// The demo data set, made once by the CLI's demo command, and a scratch directory per test
// in which the commands run and leave their worksheets.
class PipelineFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sDemo = std::make_unique<TemporaryDirectory>();
        CliRun run = runCliIn(*sDemo, {"demo", "data"});
        ASSERT_EQ(run.status, 0) << run.err;
    }
    static void TearDownTestSuite() { sDemo.reset(); }

    static std::string metaStockDirectory() { return (*sDemo / "data/MS").string(); }
    static std::string asciiDirectory() { return (*sDemo / "data/ASCII").string(); }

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
    inline static std::unique_ptr<TemporaryDirectory> sDemo;
};

} // namespace winnow::testing
