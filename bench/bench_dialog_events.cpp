// SPDX-License-Identifier: GPL-3.0-or-later
// How long a click waits during a signal run of the Signals for Ranking dialog. The run lets
// one waiting event through after each row, so the longest a click on "Pause" can wait is
// the longest stretch between two such points: one row of the slowest signal. Each benchmark
// runs "Current" for all twelve signals through the dialog's controller over a worksheet of
// 1,000 issue rows (the demo issues over and over, 2,500 records each) and reports the
// longest and the mean stretch between two event points as counters.

#include "app/Settings.h"
#include "app/UserInteraction.h"
#include "demodata/DemoDataGenerator.h"
#include "engine/OperationState.h"
#include "engine/RowOperationDriver.h"
#include "marketdata/PriceFileCache.h"
#include "screening/ScreeningState.h"
#include "screening/SignalsController.h"
#include "worksheet/Sheet.h"
#include "worksheet/SheetSelection.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace winnow {
namespace {

constexpr int RowCount = 1000;

using Clock = std::chrono::steady_clock;

// A user who answers nothing and times the stretches between the run's event points.
class TimingUser : public UserInteraction {
public:
    void beep() override {}
    void showMessage(const std::string &, Icon) override {}
    bool askYesNo(const std::string &, Icon) override { return true; }
    bool askOkCancel(const std::string &, Icon) override { return true; }
    void processOneEvent() override { mark(); }
    void setWaitCursor(bool) override {}
    void showStatus(const std::string &) override {}
    NewWorksheet createWorksheet() override { return {}; }

    void begin() {
        m_last = Clock::now();
        longest = Clock::duration::zero();
        total = Clock::duration::zero();
        points = 0;
    }
    void mark() {
        const Clock::time_point now = Clock::now();
        longest = std::max(longest, now - m_last);
        total += now - m_last;
        ++points;
        m_last = now;
    }

    Clock::duration longest{};
    Clock::duration total{};
    long points = 0;

private:
    Clock::time_point m_last;
};

struct DemoData {
    std::filesystem::path root;

    DemoData() {
        root = std::filesystem::temp_directory_path() /
               ("winnow-bench-dialogs-" + std::to_string(::getpid()));
        demodata::DemoDataOptions options;
        options.recordCount = 2500;
        std::string error;
        demodata::generateDemoData(root.string(), options, error);
    }
    ~DemoData() {
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }
};

const DemoData &demoData() {
    static const DemoData Data;
    return Data;
}

// 1,000 issue rows over the demo issues; row 1, the index issue, is labelled "index".
void fillWorksheet(Sheet &sheet, bool ascii) {
    const std::filesystem::path &root = demoData().root;
    // The text files are named by symbol; which one a row gets does not matter here.
    std::vector<std::string> textFiles;
    for (const auto &entry : std::filesystem::directory_iterator(root / "ASCII"))
        textFiles.push_back(entry.path().string());
    std::sort(textFiles.begin(), textFiles.end());
    for (int row = 1; row <= RowCount; ++row) {
        // The demo set holds the index and 48 issues, F1 to F49.
        const int issue = (row - 1) % 49 + 1;
        if (ascii && !textFiles.empty()) {
            const std::string &path =
                textFiles[static_cast<std::size_t>(issue - 1) % textFiles.size()];
            sheet.setCellText(row, 1, "ASCII");
            sheet.setCellText(row, 2, path);
            sheet.setCellText(row, 7, std::filesystem::path(path).filename().string());
        } else {
            sheet.setCellText(row, 1, "MetaStock");
            sheet.setCellText(row, 2, (root / "MS" / ("F" + std::to_string(issue))).string());
            sheet.setCellText(row, 3, "28");
            sheet.setCellText(row, 4, "7");
            sheet.setCellText(row, 7, "F" + std::to_string(issue));
        }
    }
    sheet.setRowHeading(1, "index");
}

void runTwelveSignals(benchmark::State &state, bool ascii) {
    Sheet worksheet;
    fillWorksheet(worksheet, ascii);
    TimingUser user;
    ScreeningState screening;
    Settings settings;
    Clock::duration longest{};
    Clock::duration total{};
    long points = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Sheet sheet;
        sheet.copyAllFrom(worksheet);
        PriceFileCache fileCache;
        RowOperationDriver driver(sheet, fileCache, user);
        SignalsController controller(screening, settings, user);
        SheetSelection selection;
        const ActiveWorksheet active{sheet, driver, selection};
        controller.open(&active);
        state.ResumeTiming();
        user.begin();
        controller.current(&active);
        user.mark();
        longest = std::max(longest, user.longest);
        total += user.total;
        points += user.points;
        if (controller.status().rfind("Done.", 0) != 0)
            state.SkipWithError(controller.status().c_str());
    }
    using Milliseconds = std::chrono::duration<double, std::milli>;
    state.counters["longest_wait_ms"] = Milliseconds(longest).count();
    state.counters["mean_wait_ms"] =
        points > 0 ? Milliseconds(total).count() / static_cast<double>(points) : 0.0;
}

void BM_EventWaitDuringRunMetaStock(benchmark::State &state) {
    runTwelveSignals(state, false);
}
void BM_EventWaitDuringRunAscii(benchmark::State &state) {
    runTwelveSignals(state, true);
}

BENCHMARK(BM_EventWaitDuringRunMetaStock)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EventWaitDuringRunAscii)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace winnow
