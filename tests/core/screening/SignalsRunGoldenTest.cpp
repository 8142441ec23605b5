// SPDX-License-Identifier: GPL-3.0-or-later
// Pins the cells a Signals run writes, cell for cell, over the demo data and over generated
// issues with every kind of damaged or missing file, in all three output modes, for binary
// files with and without layout files and for text files. The expected texts were taken from
// the column-by-column run and are kept in tests/data/golden/signals-run.txt; any change to
// how the run is carried out must leave them exactly as they are.
//
// Set WINNOW_WRITE_GOLDEN=1 to write the file afresh from the current code (only when a
// change of results is intended).

#include "ScreeningFixture.h"
#include "app/Settings.h"
#include "demodata/DemoDataGenerator.h"
#include "demodata/VendorFileWriter.h"
#include "engine/GraphData.h"
#include "marketdata/PriceRecord.h"
#include "screening/SignalsController.h"
#include "support/TemporaryDirectory.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace winnow {
namespace {

using testing::TemporaryDirectory;
namespace fs = std::filesystem;

const char *const GoldenFile = WINNOW_TEST_DATA_DIR "/golden/signals-run.txt";

// One issue row as the worksheet holds it.
struct Row {
    std::string type, path, byte, field, name;
};

// The worksheet of one universe, with the index row first.
struct Universe {
    std::string name;
    std::vector<Row> rows;
};

std::vector<Row> demoBinaryRows(const std::string &directory, int issues) {
    std::vector<Row> rows;
    for (int file = 1; file <= issues + 1; ++file)
        rows.push_back({"MetaStock", directory + "/MS/F" + std::to_string(file), "28", "7",
                        file == 1 ? "MARKET INDEX" : "ISSUE " + std::to_string(file)});
    return rows;
}

std::vector<Row> demoTextRows(const std::string &directory) {
    std::vector<std::string> names;
    for (const fs::directory_entry &entry : fs::directory_iterator(directory + "/ASCII"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::vector<Row> rows{{"ASCII", directory + "/ASCII/INDEX.TXT", "", "", "INDEX.TXT"}};
    for (const std::string &name : names) {
        if (name != "INDEX.TXT")
            rows.push_back({"ASCII", directory + "/ASCII/" + name, "", "", name});
    }
    return rows;
}

PriceRecord record(float date, float high, float low, float close, float volume) {
    PriceRecord result;
    result.Date = date;
    result.Open = close;
    result.High = high;
    result.Low = low;
    result.Close = close;
    result.Vol = volume;
    result.Oi = 7.0f;
    return result;
}

// Records whose every quantity differs, so that a field read from the wrong position shows.
std::vector<PriceRecord> varied(int count, float phase) {
    std::vector<PriceRecord> records;
    for (int i = 0; i < count; ++i) {
        const float close = 50.0f + 8.0f * std::sin(0.37f * i + phase) + 0.05f * i;
        records.push_back(record(1240102.0f + i, close + 1.5f + 0.1f * (i % 7),
                                 close - 1.25f - 0.1f * (i % 5), close,
                                 1000.0f + 37.0f * ((i * 13 + int(phase * 10)) % 29)));
    }
    return records;
}

void writeBinary(const std::string &base, const std::vector<PriceRecord> &records,
                 const demodata::FieldNames &fields, int recordLength,
                 std::optional<demodata::FieldNames> layoutNames,
                 std::optional<std::int32_t> headerCount = std::nullopt) {
    TemporaryDirectory::writeFile(
        base + ".DAT", demodata::encodeBinaryPriceFile(records, fields, recordLength, headerCount));
    if (layoutNames)
        TemporaryDirectory::writeFile(base + ".DOP", demodata::encodeFieldLayoutFile(*layoutNames));
}

// Generated issues: the layout rule (a layout file sets only what it names, the rest keeps
// what an earlier reading left), standard layouts without layout files, and every kind of
// damaged, empty or missing file, binary and text mixed, against a binary index.
std::vector<Row> mixedRows(const std::string &directory) {
    const std::string ms = directory + "/MIX";
    fs::create_directories(ms);
    const auto base = [&ms](int n) { return ms + "/F" + std::to_string(n); };
    const demodata::FieldNames seven = demodata::standardFieldNames(7);
    std::vector<Row> rows;
    const auto add = [&rows](const std::string &type, const std::string &path,
                             const std::string &byte, const std::string &field) {
        rows.push_back({type, path, byte, field, "ROW " + std::to_string(rows.size() + 1)});
    };

    writeBinary(base(1), varied(400, 0.0f), seven, 28, seven);
    add("MetaStock", base(1), "28", "7");
    // Five fields and no layout file: the standard five-field order leaves Vol where the
    // previous reading put it.
    writeBinary(base(2), varied(300, 0.4f), demodata::standardFieldNames(5), 20, std::nullopt);
    add("MetaStock", base(2), "20", "5");
    // A layout file naming only close and date: the other quantities keep earlier positions.
    writeBinary(base(3), varied(300, 0.9f), {"close", "date", "high", "low", "vol", "open", "oi"},
                28, demodata::FieldNames{"close", "date"});
    add("MetaStock", base(3), "28", "7");
    // Eight fields without a layout file; then six; then seven naming vol only.
    writeBinary(base(4), varied(260, 1.3f), demodata::standardFieldNames(8), 32, std::nullopt);
    add("Computrac", base(4), "32", "8");
    writeBinary(base(5), varied(250, 1.7f), demodata::standardFieldNames(6), 24, std::nullopt);
    add("MetaStock", base(5), "24", "6");
    writeBinary(base(6), varied(240, 2.1f), {"date", "high", "low", "close", "open", "oi", "vol"},
                28, demodata::FieldNames{"#comment", "\"nothing", "date", "high", "low", "close"});
    add("MetaStock", base(6), "28", "7");
    // Missing data file, empty data file, header of no records, header far beyond the file,
    // short file.
    TemporaryDirectory::writeFile(base(7) + ".DOP", demodata::encodeFieldLayoutFile(seven));
    add("MetaStock", base(7), "28", "7");
    writeBinary(base(8), {}, seven, 28, seven);
    TemporaryDirectory::writeFile(base(8) + ".DAT", "");
    add("MetaStock", base(8), "28", "7");
    writeBinary(base(9), varied(50, 0.2f), seven, 28, seven, 0);
    add("MetaStock", base(9), "28", "7");
    writeBinary(base(10), varied(60, 0.3f), seven, 28, seven, 100000);
    add("MetaStock", base(10), "28", "7");
    writeBinary(base(11), varied(3, 0.5f), seven, 28, seven);
    add("MetaStock", base(11), "28", "7");
    // Unusable shapes: no record length, records longer than 64 bytes, a close beyond the
    // record, a field count without a standard layout and no layout file.
    writeBinary(base(12), varied(80, 0.6f), seven, 28, seven);
    add("MetaStock", base(12), "0", "7");
    add("MetaStock", base(12), "80", "7");
    writeBinary(base(13), varied(80, 0.7f), {"date", "open", "high", "low", "vol", "oi", "close"},
                16, demodata::FieldNames{"date", "open", "high", "low", "vol", "oi", "close"});
    add("MetaStock", base(13), "16", "7");
    writeBinary(base(14), varied(80, 0.8f), {"date", "close", "high", "low"}, 16, std::nullopt);
    add("MetaStock", base(14), "16", "4");
    // Lower-case file names found by any case.
    TemporaryDirectory::writeFile(ms + "/f15.dat",
                                  demodata::encodeBinaryPriceFile(varied(120, 1.1f), seven, 28));
    TemporaryDirectory::writeFile(ms + "/f15.dop", demodata::encodeFieldLayoutFile(seven));
    add("MetaStock", base(15), "28", "7");
    // Rows that are not computed.
    add("Metastock", base(1), "28", "7");
    add("CSI", base(1), "28", "7");
    add("FutureSource", base(1), "28", "7");

    // Text files: sound, CRLF, with bad lines, too short, empty, missing, without a tab.
    const auto text = [&directory](const std::string &name, const std::string &bytes) {
        const std::string path = directory + "/" + name;
        TemporaryDirectory::writeFile(path, bytes);
        return path;
    };
    add("ASCII", text("good.txt", demodata::encodeTextPriceFile(varied(300, 0.25f))), "", "");
    add("EXCEL", text("crlf.txt", demodata::encodeTextPriceFile(varied(200, 0.35f), '\t', "\r\n")),
        "", "");
    std::string damaged = demodata::encodeTextPriceFile(varied(150, 0.45f));
    damaged.insert(damaged.size() / 2, "not a price line\n1240500\t3\n");
    damaged.insert(damaged.size() - 30, "\n\n");
    add("ASCII", text("damaged.txt", damaged), "", "");
    add("ASCII", text("short.txt", demodata::encodeTextPriceFile(varied(2, 0.55f))), "", "");
    add("ASCII", text("empty.txt", ""), "", "");
    add("ASCII", directory + "/missing.txt", "", "");
    add("ASCII",
        text("spaces.txt",
             std::string(250, '1') + "\n" + demodata::encodeTextPriceFile(varied(20, 0.65f), ' ')),
        "", "");
    add("ASCII", text("few.txt", demodata::encodeTextPriceFile(varied(9, 0.75f))), "", "");
    return rows;
}

// Runs the Signals dialog's three output modes over one universe, then the index operations
// and date columns through the driver, and writes every cell the runs produced.
class UniverseRun : public testing::ScreeningFixture {
public:
    UniverseRun(const Universe &universe, int threads) {
        driver.setThreadCount(threads);
        int row = 1;
        for (const Row &issue : universe.rows) {
            sheet.setCellText(row, 1, issue.type);
            sheet.setCellText(row, 2, issue.path);
            sheet.setCellText(row, 3, issue.byte);
            sheet.setCellText(row, 4, issue.field);
            sheet.setCellText(row, 5, "Daily");
            sheet.setCellText(row, 7, issue.name);
            ++row;
        }
        sheet.setRowHeading(1, "index");
        m_rows = row - 1;
    }

    // One run of the dialog: mode 0 current, N > 0 periods ago, N < 0 difference.
    void runSignals(int mode, const std::vector<SignalsController::Signal> &signals,
                    const std::function<void(SignalsController &)> &adjust = {}) {
        SignalsController dialog(screening, settings, user);
        dialog.open(&active);
        dialog.clearAll();
        for (SignalsController::Signal signal : signals)
            dialog.toggleSignal(signal);
        if (adjust)
            adjust(dialog);
        if (mode == 0) {
            dialog.current(&active);
        } else {
            dialog.setPeriodsAgoText(std::to_string(mode < 0 ? -mode : mode));
            mode < 0 ? dialog.difference(&active) : dialog.periodsAgo(&active);
        }
        m_log << "status: " << dialog.status() << '\n';
    }

    void runDriver(const std::string &operation) {
        // With the parameters the dialog's last run left, as the next operation of a user.
        OperationRequest request = OperationRequest::of(Operation::NotImplemented, engine());
        request.name = operation;
        const int result = driver.run(request).status;
        m_log << operation << ": " << result << " points " << engine().PointCount << '\n';
    }

    void logHistogram(const std::string &operation) {
        runDriver(operation);
        const GraphData &graph = engine().graph;
        m_log << "series: " << graph.GraphSeries() << '\n'
              << "bounds: " << graph.MaxHistogram << ' ' << graph.MinHistogram << '\n';
    }

    std::string cells() {
        std::ostringstream out;
        out << m_log.str();
        const int lastColumn = sheet.lastUsedColumn();
        out << "heading";
        for (int column = 8; column <= lastColumn; ++column)
            out << '\t' << sheet.columnHeading(column);
        out << '\n';
        for (int row = 1; row <= m_rows; ++row) {
            out << row;
            for (int column = 8; column <= lastColumn; ++column)
                out << '\t' << sheet.cellText(row, column);
            out << '\n';
        }
        return out.str();
    }

    Settings settings;

private:
    int m_rows = 0;
    std::ostringstream m_log;
};

std::vector<SignalsController::Signal> allSignals() {
    std::vector<SignalsController::Signal> signals;
    for (const auto &entry : SignalsController::signalTable())
        signals.push_back(entry.signal);
    return signals;
}

std::string runUniverse(const Universe &universe, int threads) {
    using Signal = SignalsController::Signal;
    std::ostringstream out;
    out << "== " << universe.name << '\n';

    // The three modes in turn on one worksheet and one driver, as a user would.
    {
        UniverseRun run(universe, threads);
        run.runSignals(0, allSignals());
        run.runSignals(3, allSignals());
        run.runSignals(-3, allSignals());
        run.runSignals(-1, allSignals(), [](SignalsController &dialog) {
            dialog.setPeriodText(Signal::Rating, "7");
            dialog.setDataPointsText(Signal::Rating, "12");
            dialog.setPeriodText(Signal::Alpha, "1");
            dialog.setDataPointsText(Signal::Beta, "3");
        });
        run.runDriver("StartDate");
        run.runDriver("EndDate");
        run.logHistogram("AlphaHistogram");
        run.logHistogram("BetaHistogram");
        out << run.cells();
    }
    // A run whose first signal reads the volume, on a fresh driver.
    {
        UniverseRun run(universe, threads);
        run.runSignals(2, {Signal::BuyVolume, Signal::Volume, Signal::SellVolume});
        run.runSignals(0, {Signal::Volume, Signal::PriceRange});
        out << run.cells();
    }
    // Parameters beyond the limits are refused before the run, which computes nothing; the
    // limits themselves run.
    {
        UniverseRun run(universe, threads);
        run.runSignals(0, {Signal::StandardDeviation, Signal::Rating},
                       [](SignalsController &dialog) {
                           dialog.setPeriodText(Signal::StandardDeviation, "300");
                           dialog.setDataPointsText(Signal::Rating, "500");
                       });
        run.runSignals(-2, {Signal::StandardDeviation, Signal::Rating, Signal::Alpha},
                       [](SignalsController &dialog) {
                           dialog.setPeriodText(Signal::StandardDeviation, "280");
                           dialog.setDataPointsText(Signal::Rating, "400");
                           dialog.setDataPointsText(Signal::Alpha, "400");
                       });
        out << run.cells();
    }
    return out.str();
}

class SignalsRunGoldenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sDirectory = new TemporaryDirectory;
        demodata::DemoDataOptions options;
        options.issueCount = 8;
        options.recordCount = 320;
        std::string error;
        ASSERT_TRUE(demodata::generateDemoData(sDirectory->path().string(), options, error))
            << error;
        // The same binary issues without layout files.
        const std::string bare = (sDirectory->path() / "BARE").string();
        fs::create_directories(bare);
        for (const fs::directory_entry &entry : fs::directory_iterator(sDirectory->path() / "MS")) {
            if (entry.path().extension() == ".DAT")
                fs::copy_file(entry.path(), bare + "/" + entry.path().filename().string());
        }
    }
    static void TearDownTestSuite() {
        delete sDirectory;
        sDirectory = nullptr;
    }

    static std::vector<Universe> universes() {
        const std::string root = sDirectory->path().string();
        std::vector<Universe> all;
        all.push_back({"demo binary with layout files", demoBinaryRows(root, 8)});
        std::vector<Row> bare = demoBinaryRows(root, 8);
        for (Row &row : bare)
            row.path.replace(row.path.find("/MS/"), 4, "/BARE/");
        all.push_back({"demo binary without layout files", bare});
        all.push_back({"demo text", demoTextRows(root)});
        all.push_back({"generated with errors", mixedRows(root)});
        return all;
    }

    static TemporaryDirectory *sDirectory;
};

TemporaryDirectory *SignalsRunGoldenTest::sDirectory = nullptr;

// The cells are the same whatever the number of threads that compute the rows.
TEST_F(SignalsRunGoldenTest, RunsGiveTheCellsOfTheColumnByColumnRun) {
    ASSERT_FALSE(HasFatalFailure());
    const char *write = std::getenv("WINNOW_WRITE_GOLDEN");
    if (write && std::string(write) == "1") {
        std::string actual;
        for (const Universe &universe : universes())
            actual += runUniverse(universe, 1);
        fs::create_directories(fs::path(GoldenFile).parent_path());
        std::ofstream(GoldenFile, std::ios::binary) << actual;
        GTEST_SKIP() << "wrote " << GoldenFile;
    }
    const std::string expected = TemporaryDirectory::readFile(GoldenFile);
    ASSERT_FALSE(expected.empty()) << "missing " << GoldenFile;
    for (int threads : {1, 2, 16}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        std::string actual;
        for (const Universe &universe : universes())
            actual += runUniverse(universe, threads);
        // Line by line, so that a difference names its place.
        std::istringstream expectedLines(expected);
        std::istringstream actualLines(actual);
        std::string expectedLine;
        std::string actualLine;
        int line = 0;
        while (std::getline(expectedLines, expectedLine)) {
            ++line;
            ASSERT_TRUE(std::getline(actualLines, actualLine))
                << "output ends before line " << line;
            ASSERT_EQ(expectedLine, actualLine) << "line " << line;
        }
        EXPECT_FALSE(std::getline(actualLines, actualLine)) << "more output after line " << line;
    }
}

} // namespace
} // namespace winnow
