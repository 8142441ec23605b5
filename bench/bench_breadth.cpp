// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen run costs as the universe grows tenfold: a text-file universe of N issues of
// 250 daily records, its first issue the index, screened by adding every issue, computing
// Alpha, Beta and Volatility against the index and keeping the top 100 by Alpha, for N of
// 10,000 and 100,000 (a world-wide bulk download), each beside its floor (every file of the
// universe read whole once). The goal: the run over 100,000 issues at most 11 times the run
// over 10,000, so that nothing in a run grows faster than its rows; the counter
// rowsPerSecond shows it the same way.
//
// The universes are generated once into WINNOW_BENCH_DATA (or the temporary directory) and
// reused; WINNOW_BENCH_BREADTH_ISSUES gives the larger N when 100,000 is too many for a
// machine.

#include "BenchUniverse.h"
#include "app/CalendarDate.h"
#include "app/SilentUserInteraction.h"
#include "demodata/VendorFileWriter.h"
#include "marketdata/ReadOnlyFile.h"
#include "screen/ScreenFile.h"
#include "screen/ScreenRunner.h"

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

constexpr int RecordCount = 250;

int largerCount() {
    const char *text = std::getenv("WINNOW_BENCH_BREADTH_ISSUES");
    return text && std::atoi(text) > 0 ? std::atoi(text) : 100000;
}

struct Universe {
    fs::path screenFile;
    std::vector<std::string> files;
};

Universe makeUniverse(int issues) {
    const fs::path root = bench::universeRoot() / ("Breadth-" + std::to_string(issues));
    const bool complete = fs::exists(root / "complete");
    if (!complete) {
        fs::remove_all(root);
        fs::create_directories(root / "data");
    }
    Universe universe;
    std::mt19937 random(20270104u);
    const std::vector<CalendarDate> days = bench::weekdays(RecordCount);
    // The index sorts first in the directory's listing.
    for (int i = 0; i <= issues; ++i) {
        const fs::path path =
            root / "data" / (i == 0 ? "A0INDEX.TXT" : "S" + std::to_string(i) + ".TXT");
        universe.files.push_back(path.string());
        if (!complete)
            bench::writeFile(path,
                             demodata::encodeTextPriceFile(bench::randomRecords(random, days)));
    }
    universe.screenFile = root / "breadth.wscreen";
    bench::writeFile(
        universe.screenFile,
        "version = 1\nname = \"breadth\"\n"
        "[[step]]\ncommand = \"add\"\ntype = \"ascii\"\ndirectory = \"data\"\nissue = 1\n"
        "as-index = true\n"
        "[[step]]\ncommand = \"add\"\ntype = \"ascii\"\ndirectory = \"data\"\nall = true\n"
        "[[step]]\ncommand = \"signals\"\nindex-row = 1\n"
        "signal = [\"Alpha\", \"Beta\", \"Volatility\"]\n"
        "[[step]]\ncommand = \"rank\"\ncolumn = \"Alpha\"\ntop = 100\n");
    if (!complete)
        bench::writeFile(root / "complete", "");
    return universe;
}

const Universe &universe(int issues) {
    static const Universe Small = makeUniverse(10000);
    static const Universe Large = makeUniverse(largerCount());
    return issues == 10000 ? Small : Large;
}

void floorOf(benchmark::State &state, int issues) {
    const Universe &data = universe(issues);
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

void screenRunOf(benchmark::State &state, int issues) {
    const Universe &data = universe(issues);
    ScreenFileResult read = ScreenFile::load(data.screenFile.string());
    if (!read.screen) {
        state.SkipWithError("the screen does not read");
        return;
    }
    SilentUserInteraction user;
    int rows = 0;
    for (auto _ : state) {
        ScreenRunRequest request;
        request.screen = *read.screen;
        const ScreenRunResult result =
            runScreen(request, [&user](const StepOptions &) -> UserInteraction & { return user; });
        if (!result.succeeded) {
            state.SkipWithError("the screen run failed");
            return;
        }
        rows = result.rowsPassed;
    }
    state.counters["issues"] = issues;
    state.counters["rowsPassed"] = rows;
    state.counters["rowsPerSecond"] = benchmark::Counter(
        static_cast<double>(issues), benchmark::Counter::kIsIterationInvariantRate);
}

void registerAll() {
    for (const int issues : {10000, largerCount()}) {
        const std::string base = "Text/" + std::to_string(issues);
        benchmark::RegisterBenchmark((base + "/Floor").c_str(), floorOf, issues)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(2);
        benchmark::RegisterBenchmark((base + "/ScreenRun").c_str(), screenRunOf, issues)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(2);
    }
}

[[maybe_unused]] const bool Registered = (registerAll(), true);

} // namespace
} // namespace winnow
