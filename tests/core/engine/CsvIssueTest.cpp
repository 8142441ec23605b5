// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorksheetFixture.h"
#include "engine/IssueRowComputation.h"
#include "marketdata/CsvPriceFile.h"
#include "marketdata/ErrorTexts.h"

#include <cstdio>
#include <filesystem>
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
        // The date becomes an int before 19000000 is added: 1200101 gives 20200101, which is too
        // large for a float to hold exactly.
        std::snprintf(line, sizeof line, "X.US,D,%d,000000,%.4f,%.4f,%.4f,%.4f,%.0f,0\n",
                      static_cast<int>(r->Date) + 19000000, double(r->Open), double(r->High),
                      double(r->Low), double(r->Close), double(r->Vol));
        text += line;
        // The line of nulls follows the fourth newest record, inside the stretch that recent
        // windows cover, so counting it as a record would shift the results. The iterator
        // arithmetic needs at least three records.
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
            m_fixture.parameters.Period = 10;
            m_fixture.parameters.DataPoints = 40;
            m_fixture.parameters.PeriodsAgo = periodsAgo;
            ASSERT_EQ(m_fixture.run(operation), 1) << operation;
            const Strings cells = m_fixture.column(column++, 3);
            EXPECT_FALSE(cells[0].empty()) << operation;
            EXPECT_EQ(cells[1], cells[0]) << operation << " " << periodsAgo;
            EXPECT_EQ(cells[2], cells[0]) << operation << " " << periodsAgo;
        }
    }
}

TEST_F(CsvIssueTest, GraphsAndACsvIndexMatchTheTextIssue) {
    addRows("CSV");
    m_fixture.parameters.Period = 5;
    m_fixture.parameters.DataPoints = 40;
    ASSERT_EQ(m_fixture.run("Alpha"), 1);
    const Strings alphas = m_fixture.column(8, 3);
    EXPECT_NE(alphas[0].find('.'), std::string::npos) << alphas[0];
    EXPECT_EQ(alphas[1], alphas[0]);
    EXPECT_EQ(alphas[2], alphas[0]);

    std::vector<std::string> series;
    for (int row = 1; row <= 3; ++row) {
        m_fixture.driver.setGraphRow(row);
        ASSERT_EQ(m_fixture.run("PriceVolume"), 1) << row;
        series.push_back(m_fixture.state().graph.GraphSeries());
    }
    EXPECT_FALSE(series[0].empty());
    EXPECT_EQ(series[1], series[0]);
    EXPECT_EQ(series[2], series[0]);
}

// The text in UTF-16 with its byte order mark (the text is ASCII).
std::string utf16(const std::string &text, bool littleEndian) {
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (char c : text) {
        bytes += littleEndian ? c : '\0';
        bytes += littleEndian ? '\0' : c;
    }
    return bytes;
}

// A file whose dates are out of order and repeated, and UTF-16 files either way round, compute
// as the text issue of the same prices in date order: the newest line is the newest date, a
// repeated date counts once with its last line.
TEST_F(CsvIssueTest, OutOfOrderAndUtf16FilesMatchTheTextIssue) {
    const std::vector<PriceRecord> issue = testing::datedRecords(testing::wanderingCloses(120));
    const std::string ordered = testing::downloadForm(issue);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < ordered.size();) {
        const std::size_t end = ordered.find('\n', start);
        lines.push_back(ordered.substr(start, end - start + 1));
        start = end + 1;
    }
    // The newest line moved to the middle, two lines swapped, and an early wrong copy of a
    // day that its later line corrects.
    std::vector<std::string> scrambled(lines.begin(), lines.end() - 1);
    scrambled.insert(scrambled.begin() + 60, lines.back());
    std::swap(scrambled[30], scrambled[31]);
    std::string wrong = lines[100];
    wrong.replace(wrong.find(',') + 1, std::string::npos, "1,900,1,900,900,1\n");
    scrambled.insert(scrambled.begin() + 2, wrong);
    std::string text;
    for (const std::string &line : scrambled)
        text += line;

    const auto write = [&](const std::string &name, const std::string &bytes) {
        const std::string path = (m_fixture.directory / name).string();
        testing::TemporaryDirectory::writeFile(path, bytes);
        return path;
    };
    m_fixture.addRow("ASCII", write("x.txt", demodata::encodeTextPriceFile(issue)), "", "",
                     "x.txt");
    m_fixture.addRow("CSV", write("scrambled.csv", text), "", "", "scrambled.csv");
    m_fixture.addRow("CSV", write("le.csv", utf16(ordered, true)), "", "", "le.csv");
    m_fixture.addRow("CSV", write("be.csv", utf16(ordered, false)), "", "", "be.csv");
    int column = 8;
    for (const char *operation : {"EndDate", "ClosePrice", "Std", "StartDate", "HighPrice"}) {
        m_fixture.parameters.Period = 10;
        m_fixture.parameters.DataPoints = 40;
        ASSERT_EQ(m_fixture.run(operation), 1) << operation;
        const Strings cells = m_fixture.column(column++, 4);
        EXPECT_FALSE(cells[0].empty()) << operation;
        for (std::size_t row = 1; row < cells.size(); ++row)
            EXPECT_EQ(cells[row], cells[0]) << operation << " row " << row + 1;
    }
}

// A CSV index that cannot be read gives every computation against it the reason: one larger
// than a price file may hold is refused unread with the text that says so (the file is
// sparse: it takes no room on the disk), one missing with the text of a missing file.
TEST_F(CsvIssueTest, ACsvIndexThatCannotBeReadGivesTheReason) {
    const std::filesystem::path large = m_fixture.directory / "large.csv";
    testing::TemporaryDirectory::writeFile(
        large.string(), "Date,Close\n2024-01-02,1\n2024-01-03,2\n2024-01-04,3\n");
    std::filesystem::resize_file(large, MaximumCsvFileBytes + 1);
    const struct {
        std::string path;
        const char *errorText;
    } cases[] = {
        {large.string(), ErrorText::TextFileTooLarge},
        {(m_fixture.directory / "missing.csv").string(), ErrorText::TextCannotFindDataFile},
    };
    for (const auto &c : cases) {
        IndexFile index;
        index.DataType = DataType::Csv;
        index.Path = c.path;
        const LoadedIndex loaded = loadIndex(index, systemFileOperations());
        EXPECT_FALSE(loaded.found) << c.path;
        EXPECT_EQ(loaded.errorText, c.errorText) << c.path;
    }
}

} // namespace
} // namespace winnow
