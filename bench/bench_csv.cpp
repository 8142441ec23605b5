// SPDX-License-Identifier: GPL-3.0-or-later
// What CSV price files cost against text price files of the same prices:
//   - a "Current" run of the twelve signals over 1,000 issues of 2,500 daily lines, as ASCII
//     text files and as CSV files in the download form (goal: CSV within 1.3 x ASCII), on one
//     thread and on every core;
//   - beside the run, the data audit of the same rows (goal: at most twice the run on as many
//     threads) and the physical floor, every file read whole once;
//   - reading one file of each kind whole, and a CSV file indexed for its newest record;
//   - the 1,000 CSV files of the run opened in turn, each read for its 120 newest records;
//   - a CSV file of 200,000 lines indexed for a window of its newest records, in date order
//     and out of order;
//   - listing a tree of 10,000 CSV files in nested folders with its subfolders (goal: under a
//     second with the files in the page cache).
//
// The files are generated once into WINNOW_BENCH_DATA, or a folder under the system's
// temporary directory when that is not set, and reused while they are complete.

#include "app/SilentUserInteraction.h"
#include "audit/DataAudit.h"
#include "demodata/VendorFileWriter.h"
#include "engine/OperationState.h"
#include "engine/RowOperationDriver.h"
#include "engine/RowWorkerPool.h"
#include "marketdata/CsvDirectoryLister.h"
#include "marketdata/CsvPriceFile.h"
#include "marketdata/IndexedCsvFile.h"
#include "marketdata/PriceFileCache.h"
#include "marketdata/ReadOnlyFile.h"
#include "marketdata/TextPriceFile.h"
#include "worksheet/Sheet.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace winnow {
namespace {

namespace fs = std::filesystem;

// Times reading, screening and listing price files whose contents come from seeded random walks.
// Two lazily built fixtures feed the timed functions: runUniverse() gives two sheets that list the
// same issues in the two formats, and tree() gives the root of a nested folder tree. Each fixture
// is built on first use, before any timed loop starts, and is kept for the rest of the process. On
// disk a file named "complete" marks a finished fixture, and only its presence decides reuse, so a
// change to the generators or to these counts takes effect only once the old folder is removed.
constexpr int RecordCount = 2500;
// The folder "CsvAgainstText-1000" and the "/1000/" in the benchmark names spell this count out,
// so they change with it.
constexpr int RunIssues = 1000;
constexpr int TreeFiles = 10000;
constexpr int TreeFileLines = 60;

// The fixtures put their own subfolder under this root and clear it with remove_all when it is
// incomplete, so two fixtures must never share a subfolder name.
fs::path dataRoot() {
    if (const char *root = std::getenv("WINNOW_BENCH_DATA"))
        return root;
    return fs::temp_directory_path() / "winnow-bench-universes";
}

// Trading days from 1990-01-02 on, as date numbers (YYYMMDD).
std::vector<float> tradingDays(int count) {
    // February stands at its common-year length; the leap day is added where the month's end is
    // tested.
    static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::vector<float> dates;
    int year = 1990;
    int month = 1;
    int day = 2;
    int weekday = 1; // 1990-01-02 was a Tuesday (0 Monday)
    while (static_cast<int>(dates.size()) < count) {
        // Weekdays 5 and 6 are Saturday and Sunday; holidays are not left out. 1990-01-02 becomes
        // 90 * 10000 + 1 * 100 + 2 = 900102, and the 2,500th day is 990802. A float holds whole
        // numbers of this size exactly.
        if (weekday < 5)
            dates.push_back(static_cast<float>((year - 1900) * 10000 + month * 100 + day));
        weekday = (weekday + 1) % 7;
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        // In February 1992 the limit is 28 + 1, so day 29 is kept and day 30 rolls over to March
        // 1.
        if (++day > Days[month - 1] + (month == 2 && leap ? 1 : 0)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    return dates;
}

// Makes one issue as a random walk with one record per date. The generator is taken by reference
// and moves on, so successive calls give different issues, and the order of the calls decides
// which issue gets which prices.
std::vector<PriceRecord> randomRecords(std::mt19937 &random, const std::vector<float> &dates) {
    std::normal_distribution<double> step(0.0, 0.015);
    std::uniform_real_distribution<double> volume(1e4, 1e6);
    double close = std::uniform_real_distribution<double>(5.0, 500.0)(random);
    std::vector<PriceRecord> records;
    records.reserve(dates.size());
    for (float date : dates) {
        // The walk goes on from the unrounded close, so rounding to cents never builds up. The
        // exponential keeps the price above zero whatever the step.
        close *= std::exp(step(random));
        PriceRecord record;
        record.Date = date;
        // Prices are rounded to cents because downloadForm prints two decimals; both formats then
        // start from the same figures. Open equals Close, and a close of 100 gives a High of 101
        // and a Low of 99.
        record.Open = std::round(static_cast<float>(close) * 100) / 100;
        record.High = std::round(static_cast<float>(close * 1.01) * 100) / 100;
        record.Low = std::round(static_cast<float>(close * 0.99) * 100) / 100;
        record.Close = std::round(static_cast<float>(close) * 100) / 100;
        record.Vol = std::round(static_cast<float>(volume(random)));
        records.push_back(record);
    }
    return records;
}

std::string downloadForm(const std::vector<PriceRecord> &records) {
    std::string text = "Date,Open,High,Low,Close,Adj Close,Volume\n";
    char line[160];
    for (const PriceRecord &r : records) {
        // Takes the date number apart again: 990802 gives 1900 + 99, then 9908 % 100 = 8, then 2,
        // printed as 1999-08-02. Close is printed twice, the second time as the Adj Close column.
        const int date = static_cast<int>(r.Date);
        std::snprintf(line, sizeof line, "%04d-%02d-%02d,%.2f,%.2f,%.2f,%.2f,%.2f,%.0f\n",
                      1900 + date / 10000, date / 100 % 100, date % 100, double(r.Open),
                      double(r.High), double(r.Low), double(r.Close), double(r.Close),
                      double(r.Vol));
        text += line;
    }
    return text;
}

void writeFile(const fs::path &path, const std::string &bytes) {
    // Binary mode keeps line ends as the encoders made them on every platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The same 1,000 issues (and an index) as ASCII and as CSV files, and the rows of each.
struct RunUniverse {
    Sheet ascii;
    Sheet csv;
};

const RunUniverse &runUniverse() {
    static const RunUniverse Universe = [] {
        const fs::path root = dataRoot() / "CsvAgainstText-1000";
        const bool complete = fs::exists(root / "complete");
        if (!complete) {
            // Without the marker, whatever an interrupted run left behind is thrown away, and the
            // fixed seed starts the series from its beginning.
            fs::remove_all(root);
            fs::create_directories(root / "ascii");
            fs::create_directories(root / "csv");
        }
        RunUniverse made;
        std::mt19937 random(20240102u);
        const std::vector<float> dates = tradingDays(RecordCount);
        // The bound is inclusive: S0 is the index in row 1, and S1 to S1000 fill rows 2 to 1001.
        // The rows are filled in even when the files are reused, since the sheets live only in
        // memory.
        for (int i = 0; i <= RunIssues; ++i) {
            const std::string name = "S" + std::to_string(i);
            const fs::path asciiPath = root / "ascii" / (name + ".TXT");
            const fs::path csvPath = root / "csv" / (name + ".csv");
            if (!complete) {
                const std::vector<PriceRecord> records = randomRecords(random, dates);
                writeFile(asciiPath, demodata::encodeTextPriceFile(records));
                writeFile(csvPath, downloadForm(records));
            }
            const int row = i + 1;
            made.ascii.setCellText(row, 1, "ASCII");
            made.ascii.setCellText(row, 2, asciiPath.string());
            made.csv.setCellText(row, 1, "CSV");
            made.csv.setCellText(row, 2, csvPath.string());
            for (Sheet *sheet : {&made.ascii, &made.csv})
                sheet->setCellText(row, 7, i == 0 ? "INDEX" : name);
        }
        made.ascii.setRowHeading(1, "index");
        made.csv.setRowHeading(1, "index");
        // Written after all price files, so a generation that stops halfway leaves no marker and
        // is redone next time.
        if (!complete)
            writeFile(root / "complete", "");
        return made;
    }();
    return Universe;
}

std::vector<SignalColumn> twelveSignals() {
    return {{"Alpha", 5, 40},      {"Beta", 5, 40},        {"BuyVol", 5, 40},
            {"SellVol", 5, 40},    {"Std", 40, 40},        {"Rating", 30, 80},
            {"Volatility", 5, 40}, {"ClosePrice", {}, {}}, {"Volume", {}, {}},
            {"HighPrice", {}, {}}, {"LowPrice", {}, {}},   {"Range", {}, {}}};
}

void runOf(benchmark::State &state, bool csv, int threads) {
    const Sheet &rows = csv ? runUniverse().csv : runUniverse().ascii;
    for (auto _ : state) {
        state.PauseTiming();
        Sheet sheet;
        sheet.copyAllFrom(rows);
        SilentUserInteraction user;
        PriceFileCache fileCache;
        RowOperationDriver driver(sheet, fileCache, user);
        driver.setThreadCount(threads);
        state.ResumeTiming();
        if (driver.run(OperationRequest::ofColumns(twelveSignals())).status != 1 ||
            sheet.lastUsedColumn() != 19 || sheet.cellText(2, 15).empty()) {
            state.SkipWithError("the run did not complete");
            return;
        }
    }
    state.counters["issues"] = RunIssues;
    state.counters["threads"] = threads;
}

// The physical floor beside the run and the audit: every file of the rows read whole once,
// one after the other.
void floorOf(benchmark::State &state, bool csv) {
    const Sheet &rows = csv ? runUniverse().csv : runUniverse().ascii;
    std::vector<std::string> paths;
    for (int row = 1; row <= RunIssues + 1; ++row)
        paths.push_back(rows.cellText(row, 2));
    std::string bytes;
    for (auto _ : state) {
        std::size_t total = 0;
        for (const std::string &path : paths) {
            ReadOnlyFile file;
            if (file.open(path) && file.readAll(bytes))
                total += bytes.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["issues"] = RunIssues;
}

// The data audit of every row, beside the run of the same files (goal: at most twice the
// run on as many threads).
void auditOf(benchmark::State &state, bool csv, int threads) {
    const Sheet &rows = csv ? runUniverse().csv : runUniverse().ascii;
    AuditRequest request;
    request.sources = auditSourcesOfSheet(rows, 1, rows.lastUsedRow());
    request.threads = threads;
    for (auto _ : state) {
        const AuditResult result = runDataAudit(request);
        if (!result.unreadable.empty()) {
            state.SkipWithError("a file of the rows could not be read");
            return;
        }
        benchmark::DoNotOptimize(result.findings.size());
    }
    state.counters["issues"] = RunIssues;
    state.counters["threads"] = threads;
}

void readOneFile(benchmark::State &state, bool csv) {
    const Sheet &rows = csv ? runUniverse().csv : runUniverse().ascii;
    // Row 2 holds S1 in both sheets, so the two formats are read for the same issue.
    const std::string path = rows.cellText(2, 2);
    for (auto _ : state) {
        std::string error;
        if (csv) {
            CsvPriceFile file;
            if (!file.open(path, false, error))
                state.SkipWithError(error.c_str());
            benchmark::DoNotOptimize(file.records().back().Close);
        } else {
            TextPriceFile file;
            if (!file.open(path, error))
                state.SkipWithError(error.c_str());
            PriceRecord last;
            // Lines count from zero and dates ascend, so this is the newest record, the same one
            // the CSV branch takes with back().
            file.readLine(file.lineCount() - 1, last);
            benchmark::DoNotOptimize(last.Close);
        }
    }
}

// What a computation's reading of a CSV file costs: indexing it and parsing its newest line.
void indexOneFile(benchmark::State &state) {
    const std::string path = runUniverse().csv.cellText(2, 2);
    for (auto _ : state) {
        IndexedCsvFile file;
        std::string error;
        if (!file.open(path, false, error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(file.recordBack(0));
    }
}

// What the rows of a run cost in their reading alone: each of the 1,000 CSV files opened,
// indexed and read for its 120 newest records, one after another (the files come from the
// page cache, not from the processor's caches, as in a run).
void openEachFile(benchmark::State &state) {
    const Sheet &rows = runUniverse().csv;
    std::vector<std::string> paths;
    for (int row = 2; row <= RunIssues + 1; ++row)
        paths.push_back(rows.cellText(row, 2));
    for (auto _ : state) {
        for (const std::string &path : paths) {
            IndexedCsvFile file;
            std::string error;
            if (!file.open(path, false, error) || !file.recordBack(119)) {
                state.SkipWithError("a file did not read");
                return;
            }
            benchmark::DoNotOptimize(file.recordBack(0));
        }
    }
    state.counters["files"] = RunIssues;
}

// A CSV file of 200,000 daily lines (about 10 MB), in date order or with two lines swapped.
const std::string &largeFile(bool outOfOrder) {
    static const std::vector<std::string> Paths = [] {
        const fs::path root = dataRoot() / "CsvLarge-200000";
        const std::vector<fs::path> made = {root / "ordered.csv", root / "swapped.csv"};
        if (!fs::exists(root / "complete")) {
            fs::remove_all(root);
            fs::create_directories(root);
            std::mt19937 random(11u);
            const std::vector<PriceRecord> records = randomRecords(random, tradingDays(200000));
            std::string text = downloadForm(records);
            writeFile(made[0], text);
            // The second and third lines swapped: the whole file is parsed and sorted.
            const std::size_t second = text.find('\n') + 1;
            const std::size_t third = text.find('\n', second) + 1;
            const std::size_t fourth = text.find('\n', third) + 1;
            text = text.substr(0, second) + text.substr(third, fourth - third) +
                   text.substr(second, third - second) + text.substr(fourth);
            writeFile(made[1], text);
            writeFile(root / "complete", "");
        }
        return std::vector<std::string>{made[0].string(), made[1].string()};
    }();
    return Paths[outOfOrder ? 1 : 0];
}

// A large file indexed and read for a window of its 400 newest records, as one row of a run
// reads it: in date order a pass of the date fields and the window's lines; out of order a
// parse of every line and a sort.
void indexLargeFile(benchmark::State &state, bool outOfOrder) {
    const std::string &path = largeFile(outOfOrder);
    for (auto _ : state) {
        IndexedCsvFile file;
        std::string error;
        if (!file.open(path, false, error) || !file.recordBack(399))
            state.SkipWithError("the file did not read");
        benchmark::DoNotOptimize(file.recordBack(0));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
}

// 10,000 small CSV files, 20 to a folder, in folders three deep.
const fs::path &tree() {
    static const fs::path Root = [] {
        const fs::path made = dataRoot() / "CsvTree-10000";
        // The marker lies beside "daily", not in it, so the listed tree holds price files alone.
        if (fs::exists(made / "complete"))
            return made / "daily";
        fs::remove_all(made);
        std::mt19937 random(7u);
        const std::vector<float> dates = tradingDays(TreeFileLines);
        for (int i = 0; i < TreeFiles; ++i) {
            // Five markets of 20 folders with 5 subfolders each make 500 folders of 20 files. File
            // 4321 goes to "market 2/3/1": 4321 / 2000 = 2, 43 % 20 = 3 and 216 % 5 = 1. Another
            // TreeFiles needs these divisors looked at again.
            const fs::path folder = made / "daily" / ("market " + std::to_string(i / 2000)) /
                                    std::to_string(i / 100 % 20) / std::to_string(i / 20 % 5);
            fs::create_directories(folder);
            writeFile(folder / ("s" + std::to_string(i) + ".us.txt"),
                      downloadForm(randomRecords(random, dates)));
        }
        writeFile(made / "complete", "");
        return made / "daily";
    }();
    return Root;
}

void listTree(benchmark::State &state) {
    const std::string root = tree().string();
    for (auto _ : state) {
        SilentUserInteraction user;
        const IssueListing listing = listCsvIssues(root, true, user);
        if (listing.issueCount() != TreeFiles) {
            state.SkipWithError("the tree did not list whole");
            return;
        }
    }
    state.counters["files"] = TreeFiles;
}

void registerAll() {
    const int cores = RowWorkerPool::allCores();
    for (bool csv : {false, true}) {
        const std::string base = csv ? "Csv" : "Ascii";
        benchmark::RegisterBenchmark((base + "/1000/OneThread").c_str(), runOf, csv, 1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
        benchmark::RegisterBenchmark((base + "/1000/AllCores").c_str(), runOf, csv, cores)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
        benchmark::RegisterBenchmark((base + "/1000/Floor").c_str(), floorOf, csv)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
        for (int threads : {1, cores}) {
            const std::string name =
                base + (threads == 1 ? "/1000/AuditOneThread" : "/1000/AuditAllCores");
            benchmark::RegisterBenchmark(name.c_str(), auditOf, csv, threads)
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime()
                ->UseRealTime()
                ->Iterations(3);
        }
        benchmark::RegisterBenchmark((base + "/ReadOneFile").c_str(), readOneFile, csv)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("Csv/IndexOneFile", indexOneFile)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Csv/1000/OpenEachFile", openEachFile)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Csv/IndexLargeFile/InOrder", indexLargeFile, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Csv/IndexLargeFile/OutOfOrder", indexLargeFile, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CsvTree/10000/ListRecursive", listTree)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
}

// Initializing this constant registers the benchmarks before main runs; the comma expression only
// supplies a value. No fixture is built at this point.
[[maybe_unused]] const bool Registered = (registerAll(), true);

} // namespace
} // namespace winnow
