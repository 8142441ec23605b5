// SPDX-License-Identifier: GPL-3.0-or-later
#include "demodata/VendorFileWriter.h"
#include "support/CliRun.h"
#include "support/TemporaryDirectory.h"
#include "worksheet/Sheet.h"
#include "worksheet/WorksheetFile.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace winnow {
namespace {

using testing::CliRun;
using testing::runCliIn;
using testing::TemporaryDirectory;

// Draws graphs through the command line tool and looks for the expected texts in the SVG that
// comes back. Three data files hold a sine wave on a slow rise, each with its own scale and phase,
// so the issues and the index move differently. The fixture writes them next to a worksheet that
// names them, with row 1 headed as the index. The tests run the graph command on that worksheet,
// some of them after changing a heading or a data file. A changed sheet has to be saved again
// before the next run, because the command reads the file and not the object in memory.
std::vector<PriceRecord> records(int count, float scale, float phase) {
    std::vector<PriceRecord> result;
    for (int i = 0; i < count; ++i) {
        PriceRecord record;
        // The date is a plain number counted up, from 960101 to 960300 for 200 records. A float
        // holds whole numbers of this size exactly, so no two records share a date.
        record.Date = static_cast<float>(960101 + i);
        // The scale multiplies the whole price, so relative moves depend on the phase alone. With
        // scale 1 and phase 0 the first close is 100, and the wave swings 10 to either side of the
        // rising line.
        record.Close = scale * (100.0f + 10.0f * std::sin(0.7f * i + phase) + 0.1f * i);
        record.Open = record.Close;
        record.High = record.Close + 1.0f;
        record.Low = record.Close - 1.0f;
        record.Vol = 1000.0f + 10.0f * i;
        result.push_back(record);
    }
    return result;
}

// "sheet.wnw": row 1 the index F1, rows 2 and 3 the issues F2 and F3, 200 records each.
class GraphCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        const demodata::FieldNames names = demodata::standardFieldNames(7);
        // The file number is both scale and phase: F1 moves around 100, F2 around 200 and F3
        // around 300, each shifted against the others.
        for (int file = 1; file <= 3; ++file) {
            const std::string base = "F" + std::to_string(file);
            TemporaryDirectory::writeFile(
                m_scratch / (base + ".DAT"),
                demodata::encodeBinaryPriceFile(records(200, float(file), float(file)), names));
            TemporaryDirectory::writeFile(m_scratch / (base + ".DOP"),
                                          demodata::encodeFieldLayoutFile(names));
        }
        addRow(1, "F1", "MARKET");
        addRow(2, "F2", "SECOND");
        addRow(3, "F3", "THIRD");
        m_sheet.setRowHeading(1, "index");
        save();
    }

    void addRow(int row, const std::string &path, const std::string &name) {
        // 28 and 7 have to agree with the data files: seven fields of four bytes make a record of
        // 28 bytes. The path has no extension and is relative, which works because the command
        // runs in the scratch directory.
        const std::vector<std::string> cells = {"MetaStock", path, "28", "7", "D", name, name};
        for (std::size_t column = 0; column < cells.size(); ++column)
            m_sheet.setCellText(row, static_cast<int>(column + 1), cells[column]);
    }

    // An empty string from the save means success. A failed ASSERT_EQ leaves just this method, so
    // the caller still goes on, with the test marked as failed.
    void save() { ASSERT_EQ(WorksheetFile::save(m_sheet, m_scratch / "sheet.wnw"), ""); }

    CliRun graph(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {"graph", "sheet.wnw"});
        return runCliIn(m_scratch, arguments);
    }

    TemporaryDirectory m_scratch;
    Sheet m_sheet;
};

TEST_F(GraphCommandTest, EveryTypeDrawsItsChart) {
    struct Case {
        const char *type;
        std::vector<std::string> texts;
    };
    // No row is given, so the default shows: price-volume takes row 1, while alpha-beta and
    // scatter take SECOND, the row after the index. Texts such as ">Volume<" include the brackets,
    // so they match a complete label and not a word inside a longer one.
    const Case cases[] = {
        {"price-volume", {"Issue File=MARKET", ">Volume<", ">1996-"}}, // the selected row 1
        {"alpha-beta", {"Issue File=SECOND", "Index File=MARKET", ">Alpha<", ">Beta ", ">1996-"}},
        {"scatter", {"Issue File=SECOND", "Index File=MARKET", "Alpha = "}},
        {"alpha-histogram", {"Index File=MARKET", ">Number of Issues<", ">Alpha of Issues<"}},
        {"beta-histogram", {">Beta of Issues<", "%</text>"}},
    };
    for (const Case &test : cases) {
        const std::string output = std::string(test.type) + ".svg";
        const CliRun run = graph({"--type", test.type, "-o", output});
        EXPECT_EQ(run.status, 0) << test.type << ": " << run.err;
        const std::string svg = TemporaryDirectory::readFile(m_scratch / output);
        EXPECT_TRUE(svg.starts_with("<?xml")) << test.type;
        EXPECT_NE(svg.find("width=\"800\" height=\"500\""), std::string::npos) << test.type;
        for (const std::string &text : test.texts)
            EXPECT_NE(svg.find(text), std::string::npos) << test.type << " lacks " << text;
        // A picture of the chart, without the screen's notice.
        EXPECT_EQ(svg.find("Drag to draw"), std::string::npos) << test.type;
    }
}

TEST_F(GraphCommandTest, RowAndSizeToStandardOutput) {
    const CliRun run = graph(
        {"--type", "price-volume", "--row", "3", "--width", "640", "--height", "300", "-o", "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("width=\"640\" height=\"300\""), std::string::npos);
    EXPECT_NE(run.out.find("Issue File=THIRD"), std::string::npos);
}

TEST_F(GraphCommandTest, UsageErrors) {
    // Each list has one thing wrong: no type, an unknown type, no output, a width too small, row
    // 0, an unknown option.
    const std::vector<std::vector<std::string>> cases = {
        {"-o", "out.svg"},
        {"--type", "pie", "-o", "out.svg"},
        {"--type", "scatter"},
        {"--type", "scatter", "--width", "20", "-o", "out.svg"},
        {"--type", "scatter", "--row", "0", "-o", "out.svg"},
        {"--type", "scatter", "--colour", "red", "-o", "out.svg"},
    };
    for (const std::vector<std::string> &arguments : cases) {
        const CliRun run = graph(arguments);
        EXPECT_EQ(run.status, 2) << arguments[1];
        EXPECT_NE(run.err.find("usage: winnow2-cli graph"), std::string::npos);
    }
    // Called without the helper, which would put sheet.wnw in front.
    EXPECT_EQ(
        runCliIn(m_scratch, {"graph", "missing.wnw", "--type", "scatter", "-o", "x.svg"}).status,
        2);
    EXPECT_FALSE(std::filesystem::exists(m_scratch / "out.svg"));
}

TEST_F(GraphCommandTest, FailuresAreReported) {
    // Without an index row the scatter graph has nothing to stand against.
    m_sheet.setRowHeading(1, "");
    save();
    CliRun run = graph({"--type", "scatter", "-o", "scatter.svg"});
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(std::filesystem::exists(m_scratch / "scatter.svg"));

    // An index whose close never moves leaves every regression undefined: the histogram
    // draws its frame, says there is nothing to plot, and the command fails.
    m_sheet.setRowHeading(1, "index");
    save();
    // The same 200 dates as in F2 and F3, so the records still line up and the fixed close is what
    // stops the regressions.
    std::vector<PriceRecord> flat = records(200, 1, 0);
    for (PriceRecord &record : flat)
        record.Close = 100.0f;
    TemporaryDirectory::writeFile(m_scratch / "F1.DAT", demodata::encodeBinaryPriceFile(
                                                            flat, demodata::standardFieldNames(7)));
    run = graph({"--type", "alpha-histogram", "-o", "histogram.svg"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Error-Plotting Histogram."), std::string::npos) << run.err;
    const std::string svg = TemporaryDirectory::readFile(m_scratch / "histogram.svg");
    EXPECT_NE(svg.find("Number of Issues"), std::string::npos);
    EXPECT_EQ(svg.find("fill=\"#0000ff\""), std::string::npos); // no bars
}

TEST_F(GraphCommandTest, ARowWhoseDataCannotBeReadDrawsNothing) {
    // The layout file F3.DOP stays, so the missing prices alone cause the failure.
    std::filesystem::remove(m_scratch / "F3.DAT");
    for (const char *type : {"price-volume", "alpha-beta", "scatter"}) {
        // With -q the error line is the whole of standard error, which lets the test compare it
        // exactly.
        const CliRun run = graph({"--type", type, "--row", "3", "-q", "-o", "out.svg"});
        EXPECT_EQ(run.status, 1) << type;
        EXPECT_EQ(run.err, "winnow2-cli graph: row 3: Error- Cannot find data file\n") << type;
        EXPECT_FALSE(std::filesystem::exists(m_scratch / "out.svg")) << type;
    }
}

} // namespace
} // namespace winnow
