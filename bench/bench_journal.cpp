// SPDX-License-Identifier: GPL-3.0-or-later
// The journal of screen runs at market scale: runs of 10,000 rows (the seven issue columns
// and twelve signal columns of a screen's result), recorded and compared.
//   - Record: one run recorded into a journal (the goal: at most a tenth of the screen run
//     it records). Its floor: the run's worksheet file written once (WriteWorksheet), what
//     saving the result costs anyway. ScreenRun/NoJournal and ScreenRun/Journal run a screen
//     over 10,000 ASCII issues of 2,500 records (add them all, two signals, rank all), without
//     and with its recording, the overhead as the counter "overhead".
//   - Diff and Symbol: on a journal of 1,000 such runs (the goal: within 50 ms each), made
//     once per process in a temporary folder. Between runs a tenth of the issues change
//     places, a twentieth drop out and as many come in.
//   - The journal's growth per run against the size of the run's worksheet file (the goal:
//     at most twice), as the counters of BuildThousandRuns.

#include "app/SilentUserInteraction.h"
#include "demodata/VendorFileWriter.h"
#include "journal/Journal.h"
#include "journal/JournalRecording.h"
#include "marketdata/PriceFileCache.h"
#include "screen/ScreenFile.h"
#include "screen/ScreenRunner.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"
#include "worksheet/WorksheetFile.h"

#include <benchmark/benchmark.h>
#include <chrono>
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

constexpr int Rows = 10000;
constexpr int Universe = 12000;
constexpr int SignalColumns = 12;
constexpr int Runs = 1000;

// A folder of its own under the temporary directory, removed when the process ends.
struct BenchFolder {
    fs::path path;
    BenchFolder() {
        std::random_device random;
        path = fs::temp_directory_path() / ("winnow-bench-journal-" + std::to_string(random()));
        fs::create_directories(path);
    }
    ~BenchFolder() {
        std::error_code error;
        fs::remove_all(path, error);
    }
};

BenchFolder &folder() {
    static BenchFolder Folder;
    return Folder;
}

// The result of a screen run over the issues given, best first.
Sheet resultSheet(const std::vector<int> &issues, std::mt19937 &random) {
    Sheet sheet;
    putStandardHeadings(sheet);
    for (int column = 0; column < SignalColumns; ++column)
        sheet.setColumnHeading(8 + column, "Signal" + std::to_string(column + 1));
    std::uniform_real_distribution<double> value(-3.0, 3.0);
    int row = 0;
    for (const int issue : issues) {
        ++row;
        const std::string number = std::to_string(issue);
        writeIssueRow(sheet, row,
                      {"MetaStock", "/data/ms/d" + std::to_string(issue / 250) + "/F" + number,
                       "28", "7", "Daily", "S" + number, "Issue number " + number});
        for (int column = 0; column < SignalColumns; ++column) {
            char text[32];
            std::snprintf(text, sizeof text, "%.4f", value(random));
            sheet.setCellText(row, 8 + column, text);
        }
    }
    return sheet;
}

JournalRun runOf(const Sheet &sheet, int number) {
    const JournalRunFacts facts{"Leaders", journalStepsHash("bench"),
                                "",        "2027-01-04T08:00:" + std::to_string(number % 60) + "Z",
                                "bench",   ""};
    return journalRunOfSheet(sheet, facts);
}

// The issues of the next run: a tenth swapped around, a twentieth replaced by others.
void changeIssues(std::vector<int> &issues, std::mt19937 &random) {
    std::uniform_int_distribution<int> place(0, Rows - 1);
    std::uniform_int_distribution<int> other(0, Universe - 1);
    for (int swap = 0; swap < Rows / 10; ++swap)
        std::swap(issues[static_cast<std::size_t>(place(random))],
                  issues[static_cast<std::size_t>(place(random))]);
    for (int replace = 0; replace < Rows / 20; ++replace)
        issues[static_cast<std::size_t>(place(random))] = other(random);
}

std::vector<int> firstIssues() {
    std::vector<int> issues;
    for (int issue = 0; issue < Rows; ++issue)
        issues.push_back(issue);
    return issues;
}

void record(benchmark::State &state) {
    std::mt19937 random(27);
    const Sheet sheet = resultSheet(firstIssues(), random);
    const JournalRun run = runOf(sheet, 0);
    const fs::path path = folder().path / "record.sqlite";
    Journal journal = Journal::open(path, JournalAccess::Record);
    journal.record(run);
    for (auto _ : state)
        benchmark::DoNotOptimize(journal.record(run));
    state.counters["rows"] = Rows;
}
BENCHMARK(record)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The floor: the same run's worksheet file written once.
void writeWorksheet(benchmark::State &state) {
    std::mt19937 random(27);
    const Sheet sheet = resultSheet(firstIssues(), random);
    const fs::path path = folder().path / "result.wnw";
    for (auto _ : state)
        benchmark::DoNotOptimize(WorksheetFile::save(sheet, path));
    state.counters["bytes"] = static_cast<double>(fs::file_size(path));
}
BENCHMARK(writeWorksheet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// 10,000 ASCII issues of 2,500 daily records each (the size of bench_engine's universes), and
// a screen over them. The files are made once into WINNOW_BENCH_DATA (or a folder under the
// temporary directory) and kept, as bench_engine keeps its universes, while complete.
struct ScreenUniverse {
    fs::path directory;
    Screen screen;

    static fs::path dataRoot() {
        if (const char *root = std::getenv("WINNOW_BENCH_DATA"))
            return root;
        return fs::temp_directory_path() / "winnow-bench-universes";
    }

    ScreenUniverse()
        : directory(dataRoot() / "JournalScreen-10000") {
        // Beside the folder: every file in it is an issue.
        const fs::path complete = directory.string() + ".complete";
        if (!fs::exists(complete))
            writeIssues(complete);
        const std::string text = "version = 1\nname = \"Bench\"\n"
                                 "[[step]]\ncommand = \"add\"\ntype = \"ascii\"\n"
                                 "directory = \"" +
                                 directory.string() +
                                 "\"\nall = true\n"
                                 "[[step]]\ncommand = \"signals\"\n"
                                 "signal = [\"ClosePrice\", \"Volatility:10:40\"]\n"
                                 "[[step]]\ncommand = \"rank\"\ncolumn = \"Volatility\"\n";
        screen = *ScreenFile::read(text, directory).screen;
    }

    void writeIssues(const fs::path &complete) const {
        fs::create_directories(directory);
        std::mt19937 random(26);
        std::normal_distribution<double> step(0.0, 0.015);
        for (int issue = 0; issue < Rows; ++issue) {
            std::vector<PriceRecord> records;
            double close = 20.0 + issue % 300;
            for (int day = 0; day < 2500; ++day) {
                close *= std::exp(step(random));
                PriceRecord record;
                record.Date = static_cast<float>(1000101 + day);
                record.High = static_cast<float>(close * 1.01);
                record.Low = static_cast<float>(close * 0.99);
                record.Close = static_cast<float>(close);
                record.Vol = static_cast<float>(10000 + day);
                records.push_back(record);
            }
            std::ofstream(directory / ("S" + std::to_string(issue) + ".TXT"))
                << demodata::encodeTextPriceFile(records);
        }
        std::ofstream(complete) << "complete\n";
    }
};

ScreenUniverse &screenUniverse() {
    static ScreenUniverse Issues;
    return Issues;
}

void screenRun(benchmark::State &state) {
    const bool recorded = state.range(0) != 0;
    const ScreenUniverse &universe = screenUniverse();
    const fs::path journal = folder().path / "screens.sqlite";
    SilentUserInteraction user;
    double seconds = 0;
    double recording = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ScreenRunRequest request;
        request.screen = universe.screen;
        PriceFileCache cache;
        const ScreenRunResult result = runScreen(
            request, [&](const StepOptions &) -> UserInteraction & { return user; }, &cache);
        if (!result.succeeded || countIssueRows(result.sheet) != Rows) {
            state.SkipWithError("the screen run did not complete");
            return;
        }
        const auto ran = std::chrono::steady_clock::now();
        if (recorded) {
            const JournalRunFacts facts{"Bench", screenStepsHash(universe.screen),
                                        "",      journalTimeNow(),
                                        "bench", universe.directory.string()};
            if (recordScreenResult(journal, result.sheet, facts, JournalMarks::NotWanted).problem) {
                state.SkipWithError("the run was not recorded");
                return;
            }
        }
        const auto end = std::chrono::steady_clock::now();
        seconds += std::chrono::duration<double>(ran - start).count();
        recording += std::chrono::duration<double>(end - ran).count();
    }
    if (recorded)
        state.counters["overhead"] = recording / seconds;
}
BENCHMARK(screenRun)
    ->ArgName("journal")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(8);

// The journal of 1,000 runs, made once; its size and the worksheet file's of a run.
struct ThousandRuns {
    fs::path path = folder().path / "thousand.sqlite";
    double bytesPerRun = 0;
    double worksheetBytes = 0;
    double seconds = 0;

    ThousandRuns() {
        std::mt19937 random(27);
        std::vector<int> issues = firstIssues();
        Journal journal = Journal::open(path, JournalAccess::Record);
        const auto start = std::chrono::steady_clock::now();
        for (int number = 0; number < Runs; ++number) {
            const Sheet sheet = resultSheet(issues, random);
            if (number == 0)
                worksheetBytes = static_cast<double>(WorksheetFile::toText(sheet).size());
            journal.record(runOf(sheet, number));
            changeIssues(issues, random);
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        journal.prune(Runs); // nothing to prune; lets the journal settle its write-ahead log
        bytesPerRun = static_cast<double>(fs::file_size(path)) / Runs;
    }
};

ThousandRuns &thousandRuns() {
    static ThousandRuns Journal;
    return Journal;
}

void buildThousandRuns(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(thousandRuns().path);
    state.counters["buildSeconds"] = thousandRuns().seconds;
    state.counters["journalBytesPerRun"] = thousandRuns().bytesPerRun;
    state.counters["worksheetBytes"] = thousandRuns().worksheetBytes;
    state.counters["growthRatio"] = thousandRuns().bytesPerRun / thousandRuns().worksheetBytes;
}
BENCHMARK(buildThousandRuns)->Iterations(1);

// A fresh process's answer: the journal opened, then asked.
void diffOfThousandRuns(benchmark::State &state) {
    const fs::path path = thousandRuns().path;
    for (auto _ : state) {
        Journal journal = Journal::open(path, JournalAccess::Read);
        const JournalDiff diff = journal.diff(std::nullopt, Runs - 1);
        benchmark::DoNotOptimize(diff.entries.size());
    }
}
BENCHMARK(diffOfThousandRuns)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void symbolOfThousandRuns(benchmark::State &state) {
    const fs::path path = thousandRuns().path;
    std::size_t runs = 0;
    for (auto _ : state) {
        Journal journal = Journal::open(path, JournalAccess::Read);
        const SymbolHistory history = journal.symbolHistory("S77");
        runs = history.runs.size();
    }
    state.counters["runs"] = static_cast<double>(runs);
}
BENCHMARK(symbolOfThousandRuns)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace
} // namespace winnow
