// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/Sheet.h"
#include "worksheet/WorksheetFile.h"

#include <benchmark/benchmark.h>
#include <memory>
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

constexpr int FormulaColumns = 5;

// The worksheet of makeSheet with five more columns: in each row a ratio, a scaled
// difference, a choice, a sum and an average over the row's number columns (50,000 formulas
// in all), or, for the load without formulas beside it, a number in each of those cells.
std::string sheetTextWithFormulas(bool formulas) {
    Sheet sheet = makeSheet();
    for (int row = 1; row <= Rows; ++row) {
        const std::string r = std::to_string(row);
        const std::string texts[FormulaColumns] = {
            "=B" + r + "/C" + r,
            "=(E" + r + "-F" + r + ")*100/H" + r,
            "=IF(I" + r + ">0,K" + r + ",L" + r + ")",
            "=SUM(N" + r + ":Q" + r + ")",
            "=AVERAGE(B" + r + ":AD" + r + ")",
        };
        for (int index = 0; index < FormulaColumns; ++index)
            sheet.setCellText(row, Columns + 1 + index,
                              formulas ? texts[index] : std::to_string(row * 0.25 + index));
    }
    return WorksheetFile::toText(sheet);
}

// Loading the worksheet and showing its values (the first value read computes every
// formula); the load of the same worksheet without formulas is the floor.
void loadFiftyThousandFormulas(benchmark::State &state) {
    const bool formulas = state.range(0) != 0;
    const std::string text = sheetTextWithFormulas(formulas);
    // The sheet of an iteration is let go in the next one's set-up, outside the timing.
    std::unique_ptr<Sheet> kept;
    for (auto _ : state) {
        state.PauseTiming();
        kept = std::make_unique<Sheet>();
        state.ResumeTiming();
        WorksheetFile::fromText(text, *kept);
        benchmark::DoNotOptimize(kept->valueText(Rows, Columns + FormulaColumns));
    }
    state.counters["formulas"] = formulas ? double{Rows * FormulaColumns} : 0.0;
}
BENCHMARK(loadFiftyThousandFormulas)
    ->ArgName("formulas")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
