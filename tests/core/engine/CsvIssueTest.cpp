#include "WorksheetFixture.h"

#include <cstdio>
#include <gtest/gtest.h>

// CSV issues compute as text issues do on the same prices: every signal, filter and graph,
// current, periods ago and difference, and as the index.
namespace winnow {
namespace {

using Strings = std::vector<std::string>;

// The bulk form, newest first, with a line of missing values that is skipped.
std::string bulkForm(const std::vector<PriceRecord> &records) {
    std::string text = "<TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>,<OPENINT>\n";
    char line[200];
    for (auto r = records.rbegin(); r != records.rend(); ++r) {
        std::snprintf(line, sizeof line, "X.US,D,%d,000000,%.4f,%.4f,%.4f,%.4f,%.0f,0\n",
                      static_cast<int>(r->Date) + 19000000, double(r->Open), double(r->High),
                      double(r->Low), double(r->Close), double(r->Vol));
        text += line;
        if (r == records.rbegin() + 3)
            text += "X.US,D,20000101,000000,null,null,null,null,null,0\n";
    }
    return text;
}

class CsvIssueTest : public ::testing::Test {
protected:
    // Rows 1 to 3: the same issue as ASCII, download-form CSV and bulk-form CSV; row 4 the
    // index, in the form asked for.
    void addRows(const std::string &indexType) {
        const std::vector<PriceRecord> issue = testing::datedRecords(testing::wanderingCloses(300));
        const std::vector<PriceRecord> index =
            testing::datedRecords(testing::wanderingCloses(300, 20.0f, 1.3f));
        const auto write = [&](const std::string &name, const std::string &text) {
            const std::string path = (m_fixture.directory / name).string();
            testing::TemporaryDirectory::writeFile(path, text);
            return path;
        };
        m_fixture.addRow("ASCII", write("x.txt", demodata::encodeTextPriceFile(issue)), "", "",
                         "x.txt");
        m_fixture.addRow("CSV", write("x.csv", testing::downloadForm(issue)), "", "", "x.csv");
        m_fixture.addRow("CSV", write("x.us.txt", bulkForm(issue)), "", "", "x.us.txt");
        const std::string indexText = indexType == "CSV" ? testing::downloadForm(index)
                                                         : demodata::encodeTextPriceFile(index);
        m_fixture.addRow(indexType, write("index", indexText), "", "", "INDEX");
        m_fixture.sheet.setRowHeading(4, "index");
    }

    testing::WorksheetFixture m_fixture;
};

TEST_F(CsvIssueTest, EverySignalInEveryModeMatchesTheTextIssue) {
    addRows("ASCII");
    const char *operations[] = {"Alpha",    "Beta",       "BuyVol",     "SellVol", "Std",
                                "Rating",   "Volatility", "ClosePrice", "Volume",  "HighPrice",
                                "LowPrice", "Range",      "StartDate",  "EndDate"};
    int column = 8;
    for (int periodsAgo : {0, 7, -7}) {
        for (const char *operation : operations) {
            m_fixture.state.Period = 10;
            m_fixture.state.DataPoints = 40;
            m_fixture.state.PeriodsAgo = periodsAgo;
            ASSERT_EQ(m_fixture.driver.RunRowOperation(operation), 1) << operation;
            const Strings cells = m_fixture.column(column++, 3);
            EXPECT_FALSE(cells[0].empty()) << operation;
            EXPECT_EQ(cells[1], cells[0]) << operation << " " << periodsAgo;
            EXPECT_EQ(cells[2], cells[0]) << operation << " " << periodsAgo;
        }
    }
}

TEST_F(CsvIssueTest, GraphsAndACsvIndexMatchTheTextIssue) {
    addRows("CSV");
    m_fixture.state.Period = 5;
    m_fixture.state.DataPoints = 40;
    ASSERT_EQ(m_fixture.driver.RunRowOperation("Alpha"), 1);
    const Strings alphas = m_fixture.column(8, 3);
    EXPECT_NE(alphas[0].find('.'), std::string::npos) << alphas[0];
    EXPECT_EQ(alphas[1], alphas[0]);
    EXPECT_EQ(alphas[2], alphas[0]);

    std::vector<std::string> series;
    for (int row = 1; row <= 3; ++row) {
        m_fixture.driver.setGraphRow(row);
        ASSERT_EQ(m_fixture.driver.RunRowOperation("PriceVolume"), 1) << row;
        series.push_back(m_fixture.state.graph.GraphSeries());
    }
    EXPECT_FALSE(series[0].empty());
    EXPECT_EQ(series[1], series[0]);
    EXPECT_EQ(series[2], series[0]);
}

} // namespace
} // namespace winnow
