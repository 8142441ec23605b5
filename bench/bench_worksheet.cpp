// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/Sheet.h"
#include "worksheet/WorksheetFile.h"

#include <benchmark/benchmark.h>
#include <random>
#include <string>

namespace {

using winnow::Sheet;
using winnow::WorksheetFile;

constexpr int Rows = 10000;
constexpr int Columns = 30;

// A worksheet of issues: a text every third column, numbers of mixed sizes in the others,
// and now and then an empty cell or an error text, as signal columns hold them.
Sheet makeSheet() {
    Sheet sheet;
    std::mt19937 random(20240521);
    std::uniform_real_distribution<double> value(-1000.0, 1000.0);
    std::uniform_int_distribution<int> pick(0, 19);
    for (int column = 1; column <= Columns; ++column)
        sheet.setColumnHeading(column, "Column" + std::to_string(column));
    for (int row = 1; row <= Rows; ++row) {
        for (int column = 1; column <= Columns; ++column) {
            const int choice = pick(random);
            std::string text;
            if (choice == 0)
                continue;
            if (choice == 1)
                text = "Error - Not enough data";
            else if (column % 3 == 1)
                text = "Issue " + std::to_string(random() % 5000);
            else
                text = std::to_string(value(random));
            sheet.setCellText(row, column, text);
        }
    }
    return sheet;
}

// Sorts by a number column, by a text column second; each pass turns the order of the number
// column round, so every pass moves the rows.
void sortTenThousandRows(benchmark::State &state) {
    Sheet sheet = makeSheet();
    const bool wholeRows = state.range(0) != 0;
    int key = 2;
    for (auto _ : state) {
        key = -key;
        if (wholeRows)
            sheet.sortRange(1, -1, Rows, -1, key, 1, 3);
        else
            sheet.sortRange(1, 1, Rows, Columns, key, 1, 3);
        benchmark::DoNotOptimize(sheet.cellText(1, 1));
    }
}
BENCHMARK(sortTenThousandRows)->ArgName("wholeRows")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void saveTenThousandRows(benchmark::State &state) {
    const Sheet sheet = makeSheet();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = WorksheetFile::toText(sheet);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(saveTenThousandRows)->Unit(benchmark::kMillisecond);

void loadTenThousandRows(benchmark::State &state) {
    const std::string text = WorksheetFile::toText(makeSheet());
    for (auto _ : state) {
        Sheet sheet;
        WorksheetFile::fromText(text, sheet);
        benchmark::DoNotOptimize(sheet.lastUsedRow());
    }
}
BENCHMARK(loadTenThousandRows)->Unit(benchmark::kMillisecond);

} // namespace
