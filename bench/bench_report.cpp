// SPDX-License-Identifier: GPL-3.0-or-later
// Reports of a large result: a ranked worksheet of 10,000 MetaStock issues (and the index)
// with five result columns, twenty pick charts with the index, the alpha-beta scatter of
// every row and the histogram of the ranked column.
//
//   - Build: the report model from the worksheet, the charts' data from the graph commands'
//     runs (the price-volume chart of the index and of each pick, the alpha and beta
//     histograms over every row);
//   - Html, Pdf: each writer from the model, with the size of what it writes;
//   - BuildAndWrite/Html, /Pdf: all of a `winnow2-cli report`, the file written included;
//   - Floor: every file those runs read, read whole once, one after the other.
// The goals: a report written within 1 s, the page under 2 MB (the "bytes" counter).

#include "app/SilentUserInteraction.h"
#include "demodata/VendorFileWriter.h"
#include "engine/RowOperationDriver.h"
#include "marketdata/PriceFileCache.h"
#include "marketdata/ReadOnlyFile.h"
#include "report/HtmlReport.h"
#include "report/PdfReport.h"
#include "report/ReportFile.h"
#include "report/WorksheetReport.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace winnow;
namespace fs = std::filesystem;

constexpr int IssueCount = 10000;
constexpr int RecordCount = 300;
constexpr int IssuesPerDirectory = 250;

fs::path dataRoot() {
    if (const char *root = std::getenv("WINNOW_BENCH_DATA"))
        return root;
    return fs::temp_directory_path() / "winnow-bench-universes";
}

std::vector<PriceRecord> randomRecords(std::mt19937 &random) {
    std::normal_distribution<double> step(0.0, 0.015);
    std::uniform_real_distribution<double> volume(1e4, 1e6);
    double close = std::uniform_real_distribution<double>(5.0, 500.0)(random);
    std::vector<PriceRecord> records;
    for (int i = 0; i < RecordCount; ++i) {
        close *= std::exp(step(random));
        PriceRecord record;
        record.Date = static_cast<float>(1250101 + (i / 28) * 100 + i % 28);
        record.Open = static_cast<float>(close);
        record.High = static_cast<float>(close * 1.01);
        record.Low = static_cast<float>(close * 0.99);
        record.Close = static_cast<float>(close);
        record.Vol = std::round(static_cast<float>(volume(random)));
        records.push_back(record);
    }
    return records;
}

void writeFile(const fs::path &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Universe {
    Sheet sheet;
    std::vector<std::string> files;
};

// The worksheet as a screen leaves it: the index first, then the issues ranked by Alpha,
// highest first, with Beta, Volatility, ClosePrice and the rank order beside it. The files
// are written once and kept (their marker file is written last).
const Universe &universe() {
    static const Universe made = [] {
        const fs::path root = dataRoot() / ("Report-" + std::to_string(IssueCount));
        const bool complete = fs::exists(root / "complete");
        if (!complete) {
            fs::remove_all(root);
            fs::create_directories(root);
        }
        Universe data;
        Sheet &sheet = data.sheet;
        putStandardHeadings(sheet);
        const char *headings[] = {"Alpha", "Beta", "Volatility", "ClosePrice", "Rank_Alpha"};
        for (int column = 0; column < 5; ++column)
            sheet.setColumnHeading(8 + column, headings[column]);
        std::mt19937 random(20270104u);
        const demodata::FieldNames fields = demodata::standardFieldNames(7);
        for (int i = 0; i <= IssueCount; ++i) {
            const int row = i + 1;
            const std::string directory = "D" + std::to_string(i / IssuesPerDirectory);
            const fs::path base =
                root / directory / ("F" + std::to_string(i % IssuesPerDirectory + 1));
            if (!complete) {
                fs::create_directories(root / directory);
                writeFile(base.string() + ".DAT",
                          demodata::encodeBinaryPriceFile(randomRecords(random), fields, 28));
                writeFile(base.string() + ".DOP", demodata::encodeFieldLayoutFile(fields));
            }
            data.files.push_back(base.string() + ".DAT");
            data.files.push_back(base.string() + ".DOP");
            IssueRow issue;
            issue.dataType = "MetaStock";
            issue.path = base.string();
            issue.recordLength = "28";
            issue.fieldCount = "7";
            issue.periodicity = "Daily";
            issue.symbol = i == 0 ? "INDEX" : "S" + std::to_string(i);
            issue.name = i == 0 ? "MARKET INDEX" : "ISSUE NUMBER " + std::to_string(i);
            writeIssueRow(sheet, row, issue);
            const double alpha = i == 0 ? 0.0 : 5.0 - 10.0 * i / IssueCount;
            sheet.setCellText(row, 8, std::to_string(alpha).substr(0, 7));
            sheet.setCellText(row, 9, std::to_string(0.5 + std::sin(i) * 0.8).substr(0, 6));
            sheet.setCellText(row, 10, std::to_string(2.0 + std::cos(i)).substr(0, 6));
            sheet.setCellText(row, 11, std::to_string(20.0 + i % 300).substr(0, 8));
            sheet.setCellText(row, 12, std::to_string(row));
            sheet.setRowHeading(row, i == 0 ? "index" : std::to_string(row));
        }
        if (!complete)
            writeFile(root / "complete", "");
        return data;
    }();
    return made;
}

Report buildReport() {
    Sheet sheet;
    sheet.copyAllFrom(universe().sheet);
    SilentUserInteraction user;
    PriceFileCache cache;
    RowOperationDriver driver(sheet, cache, user);
    WorksheetReportRequest request;
    request.name = "Morning screen";
    request.programVersion = "winnow2 bench";
    request.ranAt = "2027-01-04 08:00 UTC";
    return buildWorksheetReport(request, driver);
}

const Report &builtReport() {
    static const Report report = buildReport();
    return report;
}

void build(benchmark::State &state) {
    universe();
    for (auto _ : state) {
        Report report = buildReport();
        benchmark::DoNotOptimize(report.table.rows.data());
        state.counters["charts"] = static_cast<double>(report.pickCharts.size());
    }
    state.counters["rows"] = IssueCount + 1;
}

void html(benchmark::State &state) {
    const Report &report = builtReport();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string page = htmlReport(report);
        bytes = page.size();
        benchmark::DoNotOptimize(page.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void pdf(benchmark::State &state) {
    const Report &report = builtReport();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string document = pdfReport(report, PaperSize::A4);
        bytes = document.size();
        benchmark::DoNotOptimize(document.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void buildAndWrite(benchmark::State &state, const char *extension) {
    universe();
    const fs::path output = dataRoot() / (std::string("report-bench") + extension);
    for (auto _ : state) {
        const std::string error = writeReportFile(buildReport(), output.string());
        if (!error.empty())
            state.SkipWithError(error.c_str());
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(output));
}

void floor(benchmark::State &state) {
    const Universe &data = universe();
    std::string bytes;
    for (auto _ : state) {
        std::size_t total = 0;
        for (const std::string &path : data.files) {
            ReadOnlyFile file;
            if (file.open(path) && file.readAll(bytes))
                total += bytes.size();
        }
        benchmark::DoNotOptimize(total);
    }
}

BENCHMARK(build)->Name("Report/10000/Build")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(html)->Name("Report/10000/Html")->Unit(benchmark::kMillisecond);
BENCHMARK(pdf)->Name("Report/10000/Pdf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(buildAndWrite, html, ".html")
    ->Name("Report/10000/BuildAndWrite/Html")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(buildAndWrite, pdf, ".pdf")
    ->Name("Report/10000/BuildAndWrite/Pdf")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(floor)->Name("Report/10000/Floor")->Unit(benchmark::kMillisecond);

} // namespace
