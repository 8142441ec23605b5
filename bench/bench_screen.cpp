// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen run costs beside its steps done by hand in one process. The screen adds every
// issue of a MetaStock directory of 2,000 issues of 750 daily records (XMASTER, the first one
// the index), computes Alpha, Beta and Volatility against it, keeps the top 200 by Alpha and
// filters them by the buy volume signal:
//   - Floor: every data file of the universe read whole once, in this process;
//   - StepsInOneProcess: the same steps through the core's step functions on one worksheet,
//     as one process running the commands one after another would, with nothing between them;
//   - ScreenRun: runScreen of the screen, which checks it and passes the worksheet through its
//     file's text between two steps, as the commands chained by hand pass it.
// The goal: ScreenRun close to StepsInOneProcess. The difference is the check of the screen
// and, mostly, the worksheet's passes through its file's text between the steps (linear in
// the worksheet's cells, and what the chained commands do between processes too); on 2,000
// issues it is a few milliseconds.
//
// The universe is generated once into WINNOW_BENCH_DATA/screen, or a folder under the
// system's temporary directory when that is not set.

#include "app/Settings.h"
#include "app/SilentUserInteraction.h"
#include "demodata/DemoDataGenerator.h"
#include "engine/RowOperationDriver.h"
#include "import/AddIssuesService.h"
#include "marketdata/PriceFileCache.h"
#include "screen/CommandSteps.h"
#include "screen/ScreenCheck.h"
#include "screen/ScreenFile.h"
#include "screen/ScreenRunner.h"
#include "worksheet/IssueRows.h"
#include "worksheet/SheetSelection.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace winnow {
namespace {

namespace fs = std::filesystem;

constexpr int Issues = 2000;

fs::path universe() {
    const char *root = std::getenv("WINNOW_BENCH_DATA");
    const fs::path folder =
        (root ? fs::path(root) : fs::temp_directory_path() / "winnow-bench-universes") / "screen";
    if (fs::exists(folder / "complete"))
        return folder;
    fs::remove_all(folder);
    demodata::DemoDataOptions options;
    options.issueCount = 4;
    options.largeIssueCount = Issues;
    options.recordCount = 750;
    std::string error;
    if (!demodata::generateDemoData(folder.string(), options, error))
        std::abort();
    std::ofstream(folder / "complete") << "done\n";
    return folder;
}

std::string screenText() {
    return "version = 1\nname = \"bench\"\n"
           "[[step]]\ncommand = \"add\"\ntype = \"metastock\"\ndirectory = \"XMASTER\"\n"
           "issue = 1\nas-index = true\n"
           "[[step]]\ncommand = \"add\"\ntype = \"metastock\"\ndirectory = \"XMASTER\"\n"
           "all = true\n"
           "[[step]]\ncommand = \"signals\"\nindex-row = 1\n"
           "signal = [\"Alpha\", \"Beta\", \"Volatility:10:40\"]\n"
           "[[step]]\ncommand = \"rank\"\ncolumn = \"Alpha\"\ntop = 200\n"
           "[[step]]\ncommand = \"filter\"\nbuy-volume = 5\n";
}

Screen benchScreen() {
    const fs::path folder = universe();
    ScreenFileResult read = ScreenFile::read(screenText(), folder);
    if (!read.screen)
        std::abort();
    return *read.screen;
}

void BM_Floor(benchmark::State &state) {
    const fs::path folder = universe() / "XMASTER";
    std::vector<fs::path> files;
    for (const auto &entry : fs::directory_iterator(folder))
        files.push_back(entry.path());
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const fs::path &file : files) {
            std::ifstream in(file, std::ios::binary);
            while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) ||
                   in.gcount() > 0)
                bytes += static_cast<std::size_t>(in.gcount());
        }
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_StepsInOneProcess(benchmark::State &state) {
    const Screen screen = benchScreen();
    const CheckedScreen checked = checkScreen(screen);
    if (!checked.valid())
        std::abort();
    const Settings settings = Settings::defaults(screen.folder);
    SilentUserInteraction user;
    for (auto _ : state) {
        PriceFileCache cache;
        Sheet sheet;
        putStandardHeadings(sheet);
        for (StepOptions options : checked.steps) {
            options.threads = static_cast<int>(state.range(0));
            if (options.command == "add") {
                addIssues(addIssuesRequestFor(options.add, {}), sheet, nullptr, user);
                continue;
            }
            RowOperationDriver driver(sheet, cache, user);
            driver.setThreadCount(options.threads);
            SheetSelection selection;
            const StepContext context{{sheet, driver, selection}, settings, user, {}, {}, {}, {}};
            const auto quiet = [](const std::string &) {};
            StepContext silent = context;
            silent.status = quiet;
            const StepRun run = options.command == "signals" ? runSignalsStep(options, silent)
                                : options.command == "rank"  ? runRankStep(options, silent)
                                                             : runFilterStep(options, silent);
            if (!run.succeeded)
                std::abort();
        }
        benchmark::DoNotOptimize(countIssueRows(sheet));
    }
}

void BM_ScreenRun(benchmark::State &state) {
    ScreenRunRequest request;
    request.screen = benchScreen();
    request.threads = static_cast<int>(state.range(0));
    SilentUserInteraction user;
    for (auto _ : state) {
        PriceFileCache cache;
        const ScreenRunResult result = runScreen(
            request, [&user](const StepOptions &) -> UserInteraction & { return user; }, &cache);
        if (!result.succeeded)
            std::abort();
        benchmark::DoNotOptimize(result.rowsPassed);
    }
}

BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepsInOneProcess)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScreenRun)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace winnow
