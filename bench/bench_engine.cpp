// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of a "Current" run of the twelve signals of the Signals dialog over generated
// universes of 1,000 and 10,000 issues of 2,500 daily records, against its floor:
//   - text files (ASCII, one directory);
//   - binary files (MetaStock) in directories of 250 issues with layout files;
//   - the same binary files without layout files, as real vendor directories often hold them.
// Each universe reports its floor (every file of the run read whole once, in this process, on
// one thread), the run on one thread and the run on every core. A text universe also reports
// the floor of reading its files into lines: each file read whole once and its lines counted
// (the work of `cat` piped to `wc -l`), since no run can use a text file without finding its
// lines. The goals: one thread within twice the floor (a text universe's floor
// with its lines), 10,000 issues at most 11 times the cost of 1,000, and every core at least
// 0.6 x cores faster than one thread (up to 8 cores).
//
// Beside the run stand the data audit of the same files (each read whole once and checked;
// the goal: at most twice the twelve-signal run on as many threads) and the four measures of
// the regression's fit added to a run of Alpha and Beta (the goal: at most 10% more than Alpha
// and Beta alone).
//
// The universes are generated once into WINNOW_BENCH_DATA, or a folder under the system's
// temporary directory when that is not set, and reused while they are complete.

#include "app/SilentUserInteraction.h"
#include "audit/DataAudit.h"
#include "demodata/VendorFileWriter.h"
#include "engine/OperationState.h"
#include "engine/RowOperationDriver.h"
#include "engine/RowWorkerPool.h"
#include "marketdata/PriceFileCache.h"
#include "marketdata/ReadOnlyFile.h"
#include "marketdata/TextPriceFile.h"
#include "worksheet/Sheet.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace winnow {
namespace {

namespace fs = std::filesystem;

constexpr int RecordCount = 2500;
constexpr int IssuesPerDirectory = 250;

enum class Kind { Text, BinaryWithLayouts, BinaryWithoutLayouts };

const char *nameOf(Kind kind) {
    switch (kind) {
    case Kind::Text:
        return "Text";
    case Kind::BinaryWithLayouts:
        return "BinaryWithLayoutFiles";
    case Kind::BinaryWithoutLayouts:
        return "BinaryWithoutLayoutFiles";
    }
    return "";
}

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
    records.reserve(RecordCount);
    for (int i = 0; i < RecordCount; ++i) {
        close *= std::exp(step(random));
        PriceRecord record;
        record.Date = static_cast<float>(1000101 + i);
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

// One universe: its worksheet rows (the index first) and the files a run reads.
struct Universe {
    Sheet sheet;
    std::vector<std::string> files;
};

// Writes the universe's files unless a complete one is there (its marker file is written
// last), and fills in its rows.
Universe makeUniverse(Kind kind, int issues) {
    const fs::path root = dataRoot() / (std::string(nameOf(kind)) + "-" + std::to_string(issues));
    const bool complete = fs::exists(root / "complete");
    if (!complete) {
        fs::remove_all(root);
        fs::create_directories(root);
    }
    // The binary universes without layout files share the records of those with them.
    const fs::path binarySource =
        dataRoot() / (std::string(nameOf(Kind::BinaryWithLayouts)) + "-" + std::to_string(issues));
    if (kind == Kind::BinaryWithoutLayouts && !fs::exists(binarySource / "complete"))
        makeUniverse(Kind::BinaryWithLayouts, issues);

    Universe universe;
    std::mt19937 random(20240102u + static_cast<unsigned>(issues));
    const demodata::FieldNames fields = demodata::standardFieldNames(7);
    for (int i = 0; i <= issues; ++i) {
        const int row = i + 1;
        std::string path;
        if (kind == Kind::Text) {
            path = (root / ("S" + std::to_string(i) + ".TXT")).string();
            if (!complete)
                writeFile(path, demodata::encodeTextPriceFile(randomRecords(random)));
            universe.files.push_back(path);
            universe.sheet.setCellText(row, 1, "ASCII");
        } else {
            const std::string directory = "D" + std::to_string(i / IssuesPerDirectory);
            const std::string file = "F" + std::to_string(i % IssuesPerDirectory + 1);
            const fs::path base = root / directory / file;
            path = base.string();
            if (!complete) {
                fs::create_directories(root / directory);
                if (kind == Kind::BinaryWithLayouts) {
                    writeFile(path + ".DAT",
                              demodata::encodeBinaryPriceFile(randomRecords(random), fields, 28));
                    writeFile(path + ".DOP", demodata::encodeFieldLayoutFile(fields));
                } else {
                    fs::create_hard_link(binarySource / directory / (file + ".DAT"), path + ".DAT");
                }
            }
            universe.files.push_back(path + ".DAT");
            if (kind == Kind::BinaryWithLayouts)
                universe.files.push_back(path + ".DOP");
            universe.sheet.setCellText(row, 1, "MetaStock");
            universe.sheet.setCellText(row, 3, "28");
            universe.sheet.setCellText(row, 4, "7");
        }
        universe.sheet.setCellText(row, 2, path);
        universe.sheet.setCellText(row, 7, i == 0 ? "INDEX" : "ISSUE " + std::to_string(i));
    }
    universe.sheet.setRowHeading(1, "index");
    if (!complete)
        writeFile(root / "complete", "");
    return universe;
}

// Reads every file of a universe whole into bytes, one after the other, and hands the
// bytes of each file read to perFile.
template <typename PerFile>
void readEveryFile(const Universe &data, std::string &bytes, PerFile perFile) {
    for (const std::string &path : data.files) {
        ReadOnlyFile file;
        if (file.open(path) && file.readAll(bytes))
            perFile(bytes);
    }
}

const Universe &universe(Kind kind, int issues) {
    static std::vector<std::pair<std::pair<Kind, int>, std::unique_ptr<Universe>>> made;
    for (const auto &[key, value] : made) {
        if (key == std::make_pair(kind, issues))
            return *value;
    }
    made.emplace_back(std::make_pair(kind, issues),
                      std::make_unique<Universe>(makeUniverse(kind, issues)));
    // Every file read once before any measurement, so that whichever of a universe's
    // benchmarks runs first reads its files from memory as the others do, not from disk.
    std::string bytes;
    readEveryFile(*made.back().second, bytes, [](const std::string &) {});
    return *made.back().second;
}

// The twelve signals with the dialog's default periods and data points.
std::vector<SignalColumn> twelveSignals() {
    return {{"Alpha", 5, 40},      {"Beta", 5, 40},        {"BuyVol", 5, 40},
            {"SellVol", 5, 40},    {"Std", 40, 40},        {"Rating", 30, 80},
            {"Volatility", 5, 40}, {"ClosePrice", {}, {}}, {"Volume", {}, {}},
            {"HighPrice", {}, {}}, {"LowPrice", {}, {}},   {"Range", {}, {}}};
}

// Every file of the run read whole once, one after the other.
void floorOf(benchmark::State &state, Kind kind, int issues) {
    const Universe &data = universe(kind, issues);
    std::string bytes;
    for (auto _ : state) {
        std::size_t total = 0;
        readEveryFile(data, bytes, [&](const std::string &read) { total += read.size(); });
        benchmark::DoNotOptimize(total);
    }
    state.counters["issues"] = issues;
}

// Every file of the run read whole once and its lines counted, one after the other.
void floorWithLinesOf(benchmark::State &state, Kind kind, int issues) {
    const Universe &data = universe(kind, issues);
    std::string bytes;
    for (auto _ : state) {
        std::size_t lines = 0;
        readEveryFile(data, bytes, [&](const std::string &read) {
            lines += static_cast<std::size_t>(countTextLines(read));
        });
        benchmark::DoNotOptimize(lines);
    }
    state.counters["issues"] = issues;
}

// A Current run of the twelve signals on a fresh copy of the worksheet and a fresh driver.
void runOf(benchmark::State &state, Kind kind, int issues, int threads) {
    const Universe &data = universe(kind, issues);
    const int expectedColumn = 8 + 11;
    for (auto _ : state) {
        state.PauseTiming();
        Sheet sheet;
        sheet.copyAllFrom(data.sheet);
        PriceFileCache fileCache;
        SilentUserInteraction user;
        RowOperationDriver driver(sheet, fileCache, user);
        driver.setThreadCount(threads);
        state.ResumeTiming();
        if (driver.run(OperationRequest::ofColumns(twelveSignals())).status != 1 ||
            sheet.lastUsedColumn() != expectedColumn) {
            state.SkipWithError("the run did not complete");
            return;
        }
    }
    state.counters["issues"] = issues;
    state.counters["threads"] = threads;
}

// The data audit of every issue row of the universe, on the given threads.
void auditOf(benchmark::State &state, Kind kind, int issues, int threads) {
    const Universe &data = universe(kind, issues);
    AuditRequest request;
    request.sources = auditSourcesOfSheet(data.sheet, 1, data.sheet.lastUsedRow());
    request.threads = threads;
    for (auto _ : state) {
        const AuditResult result = runDataAudit(request);
        if (!result.unreadable.empty()) {
            state.SkipWithError("a file of the universe could not be read");
            return;
        }
        benchmark::DoNotOptimize(result.findings.size());
    }
    state.counters["issues"] = issues;
    state.counters["threads"] = threads;
}

// Alpha and Beta, alone or with the four measures of their fit, on every core.
void regressionOf(benchmark::State &state, Kind kind, int issues, bool withQuality) {
    const Universe &data = universe(kind, issues);
    std::vector<SignalColumn> columns = {{"Alpha", 5, 40}, {"Beta", 5, 40}};
    if (withQuality) {
        for (const char *name : {"RSquared", "BetaStdErr", "AlphaStdErr", "Correlation"})
            columns.push_back({name, 5, 40});
    }
    const int expectedColumn = 7 + static_cast<int>(columns.size());
    for (auto _ : state) {
        state.PauseTiming();
        Sheet sheet;
        sheet.copyAllFrom(data.sheet);
        PriceFileCache fileCache;
        SilentUserInteraction user;
        RowOperationDriver driver(sheet, fileCache, user);
        driver.setThreadCount(RowWorkerPool::allCores());
        state.ResumeTiming();
        if (driver.run(OperationRequest::ofColumns(columns)).status != 1 ||
            sheet.lastUsedColumn() != expectedColumn) {
            state.SkipWithError("the run did not complete");
            return;
        }
    }
    state.counters["issues"] = issues;
}

void registerAll() {
    const int cores = RowWorkerPool::allCores();
    for (Kind kind : {Kind::Text, Kind::BinaryWithLayouts, Kind::BinaryWithoutLayouts}) {
        for (int issues : {1000, 10000}) {
            const std::string base = std::string(nameOf(kind)) + "/" + std::to_string(issues);
            const int iterations = issues >= 10000 ? 2 : 5;
            benchmark::RegisterBenchmark((base + "/Floor").c_str(), floorOf, kind, issues)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(iterations);
            if (kind == Kind::Text) {
                benchmark::RegisterBenchmark((base + "/FloorWithLines").c_str(), floorWithLinesOf,
                                             kind, issues)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->Iterations(iterations);
            }
            benchmark::RegisterBenchmark((base + "/OneThread").c_str(), runOf, kind, issues, 1)
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime()
                ->UseRealTime()
                ->Iterations(iterations);
            // The goal for every core is stated up to 8 of them.
            for (int threads : {2, 4, 8}) {
                if (threads >= cores)
                    break;
                benchmark::RegisterBenchmark((base + "/Threads" + std::to_string(threads)).c_str(),
                                             runOf, kind, issues, threads)
                    ->Unit(benchmark::kMillisecond)
                    ->MeasureProcessCPUTime()
                    ->UseRealTime()
                    ->Iterations(iterations);
            }
            benchmark::RegisterBenchmark((base + "/AllCores").c_str(), runOf, kind, issues, cores)
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime()
                ->UseRealTime()
                ->Iterations(iterations);
            for (int threads : {1, cores}) {
                const std::string name =
                    base + (threads == 1 ? "/AuditOneThread" : "/AuditAllCores");
                benchmark::RegisterBenchmark(name.c_str(), auditOf, kind, issues, threads)
                    ->Unit(benchmark::kMillisecond)
                    ->MeasureProcessCPUTime()
                    ->UseRealTime()
                    ->Iterations(iterations);
            }
            for (bool withQuality : {false, true}) {
                const std::string name =
                    base + (withQuality ? "/AlphaBetaWithQuality" : "/AlphaBeta");
                benchmark::RegisterBenchmark(name.c_str(), regressionOf, kind, issues, withQuality)
                    ->Unit(benchmark::kMillisecond)
                    ->MeasureProcessCPUTime()
                    ->UseRealTime()
                    ->Iterations(iterations * 2);
            }
        }
    }
}

[[maybe_unused]] const bool Registered = (registerAll(), true);

} // namespace
} // namespace winnow
