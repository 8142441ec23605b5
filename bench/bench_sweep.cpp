// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of sweeping a screen over history: the twelve signals with a top-100 rank, run as
// of each of the last D index dates of a universe of N issues of 2,500 daily records (text
// files, and binary files without layout files), against
//   - the floor: every file of the universe read whole once;
//   - one screen run as of the last date;
//   - separate as-of runs, one screen run per date, as a user without the sweep would run
//     them (measured over a few dates; the figure per date is what D of them cost / D).
// The goals: the sweep on all cores at most 25 times one screen run, at least 100 times
// faster than D separate as-of runs, and under 2 GB of memory. N and D are 10,000 and 2,000
// unless WINNOW_BENCH_SWEEP_ISSUES and WINNOW_BENCH_SWEEP_DATES say otherwise; the universes
// are generated once into WINNOW_BENCH_DATA (or the temporary directory) and reused.

#include "BenchUniverse.h"
#include "app/SilentUserInteraction.h"
#include "demodata/VendorFileWriter.h"
#include "marketdata/PriceFileCache.h"
#include "marketdata/ReadOnlyFile.h"
#include "screen/ScreenFile.h"
#include "screen/ScreenRunner.h"
#include "sweep/ScreenSweep.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace winnow {
namespace {

namespace fs = std::filesystem;

constexpr int RecordCount = 2500;

int fromEnvironment(const char *name, int fallback) {
    const char *text = std::getenv(name);
    return text && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

int issueCount() {
    return fromEnvironment("WINNOW_BENCH_SWEEP_ISSUES", 10000);
}
int dateCount() {
    return fromEnvironment("WINNOW_BENCH_SWEEP_DATES", 2000);
}

struct Universe {
    fs::path screenFile;
    std::vector<std::string> files;
};

// The universe's data files and the screen that sweeps them.
Universe makeUniverse(bool binary) {
    const int issues = issueCount();
    const fs::path root =
        bench::universeRoot() / ((binary ? "SweepBinary-" : "SweepText-") + std::to_string(issues));
    const bool complete = fs::exists(root / "complete");
    if (!complete) {
        fs::remove_all(root);
        fs::create_directories(root / "data");
    }
    Universe universe;
    std::mt19937 random(20270104u);
    const std::vector<CalendarDate> days = bench::weekdays(RecordCount);
    std::vector<demodata::MetaStockIssue> metaStock;
    for (int i = 0; i <= issues; ++i) {
        if (binary) {
            universe.files.push_back(
                (root / "data" / ("F" + std::to_string(i + 1) + ".MWD")).string());
            if (complete)
                continue;
            demodata::MetaStockIssue issue;
            issue.fileNumber = i + 1;
            issue.symbol = "S" + std::to_string(i);
            issue.name = i == 0 ? "INDEX" : "ISSUE " + std::to_string(i);
            issue.writeLayoutFile = false;
            issue.records = bench::randomRecords(random, days);
            metaStock.push_back(std::move(issue));
        } else {
            const fs::path path = root / "data" / ("S" + std::to_string(i) + ".TXT");
            universe.files.push_back(path.string());
            if (!complete)
                bench::writeFile(path,
                                 demodata::encodeTextPriceFile(bench::randomRecords(random, days)));
        }
    }
    if (binary && !complete) {
        std::string error;
        if (!demodata::writeMetaStockDirectory((root / "data").string(), metaStock, error, true))
            std::abort();
    }
    const std::string type = binary ? "metastock" : "ascii";
    universe.screenFile = root / "sweep.wscreen";
    bench::writeFile(
        universe.screenFile,
        "version = 1\nname = \"bench\"\n"
        "[[step]]\ncommand = \"add\"\ntype = \"" +
            type +
            "\"\ndirectory = \"data\"\nissue = 1\nas-index = true\n"
            "[[step]]\ncommand = \"add\"\ntype = \"" +
            type +
            "\"\ndirectory = \"data\"\nall = true\n"
            "[[step]]\ncommand = \"signals\"\nindex-row = 1\n"
            "signal = [\"Alpha\", \"Beta\", \"BuyVol\", \"SellVol\", \"Std\", \"Rating\", "
            "\"Volatility\", \"ClosePrice\", \"Volume\", \"HighPrice\", \"LowPrice\", "
            "\"Range\"]\n"
            "[[step]]\ncommand = \"rank\"\ncolumn = \"Alpha\"\ntop = 100\n");
    if (!complete)
        bench::writeFile(root / "complete", "");
    return universe;
}

const Universe &universe(bool binary) {
    static const Universe text = makeUniverse(false);
    static const Universe metaStock = makeUniverse(true);
    return binary ? metaStock : text;
}

Screen screenOf(const Universe &data) {
    ScreenFileResult read = ScreenFile::load(data.screenFile.string());
    if (!read.screen)
        std::abort();
    return *read.screen;
}

// The last D weekdays of the records.
CalendarDate firstSweptDate() {
    const std::vector<CalendarDate> days = bench::weekdays(RecordCount);
    return days[days.size() - static_cast<std::size_t>(std::min(dateCount(), RecordCount))];
}

void floorOf(benchmark::State &state, bool binary) {
    const Universe &data = universe(binary);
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

void screenRunsOf(benchmark::State &state, bool binary, int runs) {
    const Universe &data = universe(binary);
    const Screen screen = screenOf(data);
    const std::vector<CalendarDate> days = bench::weekdays(RecordCount);
    SilentUserInteraction user;
    for (auto _ : state) {
        for (int k = 0; k < runs; ++k) {
            ScreenRunRequest request;
            request.screen = screen;
            request.asOf = days[days.size() - 1 - static_cast<std::size_t>(k)];
            const ScreenRunResult result = runScreen(
                request, [&user](const StepOptions &) -> UserInteraction & { return user; });
            if (!result.succeeded) {
                state.SkipWithError("the screen run failed");
                return;
            }
        }
    }
    state.counters["runs"] = runs;
}

void sweepOf(benchmark::State &state, bool binary) {
    const Universe &data = universe(binary);
    const Screen screen = screenOf(data);
    for (auto _ : state) {
        SweepRequest request;
        request.screen = screen;
        request.from = firstSweptDate();
        request.to = {2099, 12, 31};
        PriceFileCache cache;
        const SweepResult result = runSweep(request, cache);
        if (!result.ran) {
            state.SkipWithError(result.problem.c_str());
            return;
        }
        state.counters["dates"] = static_cast<double>(result.dates.size());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["maxRssMiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void registerAll() {
    for (bool binary : {false, true}) {
        const std::string base = std::string(binary ? "BinaryWithoutLayoutFiles" : "Text") + "/" +
                                 std::to_string(issueCount());
        benchmark::RegisterBenchmark((base + "/Floor").c_str(), floorOf, binary)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(2);
        benchmark::RegisterBenchmark((base + "/OneScreenRun").c_str(), screenRunsOf, binary, 1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(2);
        benchmark::RegisterBenchmark((base + "/TenAsOfRuns").c_str(), screenRunsOf, binary, 10)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
        benchmark::RegisterBenchmark(
            (base + "/Sweep" + std::to_string(dateCount()) + "Dates").c_str(), sweepOf, binary)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
    }
}

[[maybe_unused]] const bool Registered = (registerAll(), true);

} // namespace
} // namespace winnow
