// SPDX-License-Identifier: GPL-3.0-or-later
// Formulas over a screened worksheet of 10,000 issues: the full recalculation of five formula
// columns over the twelve signal columns, and the cost formulas add to a signal run of the
// twelve signals in Automatic mode, against the same run into a worksheet without formulas.
// The price files are a few hundred random MetaStock issues, each listed in many rows, written
// once into a temporary directory.

#include "app/SilentUserInteraction.h"
#include "demodata/VendorFileWriter.h"
#include "engine/OperationState.h"
#include "engine/RowOperationDriver.h"
#include "marketdata/PriceFileCache.h"
#include "worksheet/Sheet.h"
#include "worksheet/formula/FormulaValue.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace winnow {
namespace {

constexpr int Rows = 10000;
constexpr int IssueFiles = 200;
constexpr int RecordCount = 300;
constexpr int FirstSignalColumn = 8;
constexpr int SignalColumns = 12;

struct SignalRun {
    const char *operation;
    int period;
    int dataPoints;
};
constexpr SignalRun Signals[] = {
    {"Alpha", 5, 40},      {"Beta", 5, 40},      {"BuyVol", 5, 40},     {"SellVol", 5, 40},
    {"Rating", 30, 80},    {"Std", 40, 40},      {"Volatility", 5, 40}, {"ClosePrice", -1, -1},
    {"HighPrice", -1, -1}, {"LowPrice", -1, -1}, {"Range", -1, -1},     {"Volume", -1, -1},
};

std::string columnName(int column) {
    std::string letters;
    for (; column > 0; column = (column - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
    return letters;
}

// Five formula columns of a row over the twelve signal columns from `first` on: a ratio, a
// scaled difference, a choice, a sum and an average.
std::vector<std::string> formulasOfRow(int row, int first) {
    const auto cell = [&](int offset) { return columnName(first + offset) + std::to_string(row); };
    return {
        "=" + cell(0) + "/" + cell(1),
        "=(" + cell(7) + "-" + cell(9) + ")*100/" + cell(8),
        "=IF(" + cell(6) + ">0," + cell(4) + "," + cell(5) + ")",
        "=SUM(" + cell(7) + ":" + cell(10) + ")",
        "=AVERAGE(" + cell(0) + ":" + cell(11) + ")",
    };
}

void putFormulas(Sheet &sheet, int formulaColumn, int signalColumn) {
    for (int row = 1; row <= Rows; ++row) {
        const std::vector<std::string> formulas = formulasOfRow(row, signalColumn);
        for (std::size_t index = 0; index < formulas.size(); ++index)
            sheet.setCellText(row, formulaColumn + static_cast<int>(index), formulas[index]);
    }
}

std::vector<PriceRecord> randomRecords(std::mt19937 &random) {
    std::normal_distribution<double> step(0.0, 0.015);
    std::uniform_real_distribution<double> volume(1e4, 1e6);
    std::vector<PriceRecord> records;
    double close = std::uniform_real_distribution<double>(5.0, 500.0)(random);
    for (int i = 0; i < RecordCount; ++i) {
        close *= 1.0 + step(random);
        PriceRecord record;
        record.Date = static_cast<float>(1000101 + i);
        record.Open = static_cast<float>(close);
        record.High = static_cast<float>(std::round(close * 1.01 * 100) / 100);
        record.Low = static_cast<float>(std::round(close * 0.99 * 100) / 100);
        record.Close = static_cast<float>(std::round(close * 100) / 100);
        record.Vol = static_cast<float>(std::round(volume(random)));
        records.push_back(record);
    }
    return records;
}

void writeFile(const std::string &path, const std::string &bytes) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

void runSignals(Sheet &sheet) {
    SilentUserInteraction user;
    PriceFileCache fileCache;
    RowOperationDriver driver(sheet, fileCache, user);
    // Each signal keeps the period and data points of the one before unless it names its own.
    EngineParameters parameters;
    for (const SignalRun &signal : Signals) {
        parameters.PeriodsAgo = 0;
        if (signal.period >= 0) {
            parameters.Period = signal.period;
            parameters.DataPoints = signal.dataPoints;
        }
        OperationRequest request = OperationRequest::of(Operation::NotImplemented, parameters);
        request.name = signal.operation;
        driver.run(request);
    }
}

// The issue rows (row 1 the index) and their files.
struct DataSet {
    std::filesystem::path root;
    Sheet issues;
    Sheet screened; // the issues with the twelve signal columns and five formula columns

    DataSet() {
        root = std::filesystem::temp_directory_path() /
               ("winnow-bench-formulas-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        std::mt19937 random(7);
        const demodata::FieldNames names = demodata::standardFieldNames(7);
        const std::string layout = demodata::encodeFieldLayoutFile(names);
        for (int issue = 1; issue <= IssueFiles; ++issue) {
            const std::string base = (root / ("F" + std::to_string(issue))).string();
            writeFile(base + ".DAT",
                      demodata::encodeBinaryPriceFile(randomRecords(random), names, 28));
            writeFile(base + ".DOP", layout);
        }
        for (int row = 1; row <= Rows; ++row) {
            const std::string base =
                (root / ("F" + std::to_string((row - 1) % IssueFiles + 1))).string();
            issues.setCellText(row, 1, "MetaStock");
            issues.setCellText(row, 2, base);
            issues.setCellText(row, 3, "28");
            issues.setCellText(row, 4, "7");
            issues.setCellText(row, 7, "F" + std::to_string(row));
        }
        issues.setRowHeading(1, "index");
        screened.copyAllFrom(issues);
        runSignals(screened);
        putFormulas(screened, FirstSignalColumn + SignalColumns, FirstSignalColumn);
    }
    ~DataSet() {
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }
};

DataSet &dataSet() {
    static DataSet data;
    return data;
}

void BM_RecalculateFiveFormulaColumns(benchmark::State &state) {
    Sheet sheet;
    sheet.copyAllFrom(dataSet().screened);
    if (sheet.valueText(2, 20).empty()) {
        state.SkipWithError("the formulas computed nothing");
        return;
    }
    for (auto _ : state) {
        sheet.recalculate();
        benchmark::DoNotOptimize(sheet.valueText(Rows, 24));
    }
    state.counters["formulas"] =
        benchmark::Counter(5.0 * Rows, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RecalculateFiveFormulaColumns)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor beside it: the same five formulas over the same numbers, computed by plain code
// over arrays of doubles (a text or empty cell as NaN), with nothing to parse, look up or
// order. What the formula layer costs above this is its own.
void BM_FiveFormulaColumnsInPlainCode(benchmark::State &state) {
    const Sheet &sheet = dataSet().screened;
    std::vector<double> cells(static_cast<std::size_t>(Rows) * SignalColumns);
    for (int row = 1; row <= Rows; ++row) {
        for (int offset = 0; offset < SignalColumns; ++offset) {
            const FormulaValue value = sheet.cellValue(row, FirstSignalColumn + offset);
            cells[static_cast<std::size_t>((row - 1) * SignalColumns + offset)] =
                value.isNumber() ? value.number : std::nan("");
        }
    }
    std::vector<double> results(static_cast<std::size_t>(Rows) * 5);
    for (auto _ : state) {
        for (std::size_t row = 0; row < static_cast<std::size_t>(Rows); ++row) {
            const double *c = &cells[row * SignalColumns];
            double *out = &results[row * 5];
            out[0] = c[0] / c[1];
            out[1] = (c[7] - c[9]) * 100 / c[8];
            out[2] = c[6] > 0 ? c[4] : c[5];
            double sum = 0;
            for (int i = 7; i <= 10; ++i)
                sum += std::isnan(c[i]) ? 0 : c[i];
            out[3] = sum;
            double all = 0;
            int count = 0;
            for (int i = 0; i < SignalColumns; ++i) {
                if (!std::isnan(c[i])) {
                    all += c[i];
                    ++count;
                }
            }
            out[4] = count ? all / count : std::nan("");
        }
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FiveFormulaColumnsInPlainCode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The run of the twelve signals into a worksheet of issue rows. With formulas, five formula
// columns wait for the twelve columns the run writes (20 to 24 over 25 to 36), so in
// Automatic mode every write reaches them, and their values are read when the run ends.
void benchmarkSignalRun(benchmark::State &state, bool withFormulas,
                        CalculationMode mode = CalculationMode::Automatic) {
    // The sheet of an iteration is let go in the next one's set-up, outside the timing.
    std::unique_ptr<Sheet> kept;
    for (auto _ : state) {
        state.PauseTiming();
        kept = std::make_unique<Sheet>();
        Sheet &sheet = *kept;
        sheet.copyAllFrom(dataSet().issues);
        if (withFormulas) {
            // The run writes after the last used column, the formulas' 24.
            putFormulas(sheet, FirstSignalColumn + SignalColumns, 25);
            sheet.setCalculationMode(mode);
            benchmark::DoNotOptimize(sheet.valueText(2, 20));
        }
        state.ResumeTiming();
        runSignals(sheet);
        benchmark::DoNotOptimize(sheet.valueText(Rows, 24));
    }
}

void BM_SignalRunWithoutFormulas(benchmark::State &state) {
    benchmarkSignalRun(state, false);
}
void BM_SignalRunIntoFormulasAutomatic(benchmark::State &state) {
    benchmarkSignalRun(state, true);
}
// The same in Manual mode, where the run leaves the formulas as they were: what the run's
// writes cost the formula layer, without the recalculation.
void BM_SignalRunIntoFormulasManual(benchmark::State &state) {
    benchmarkSignalRun(state, true, CalculationMode::Manual);
}
BENCHMARK(BM_SignalRunWithoutFormulas)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SignalRunIntoFormulasManual)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SignalRunIntoFormulasAutomatic)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyFormulaDownTenThousandRows(benchmark::State &state) {
    Sheet sheet;
    sheet.copyAllFrom(dataSet().screened);
    sheet.setCellText(1, 25, "=H1/I1*100");
    // A copied sheet builds its formula engine when first read: not part of the fill.
    benchmark::DoNotOptimize(sheet.valueText(1, 25));
    for (auto _ : state) {
        sheet.fillDown(CellRange{1, 25, Rows, 25});
        benchmark::DoNotOptimize(sheet.valueText(Rows, 25));
    }
}
BENCHMARK(BM_CopyFormulaDownTenThousandRows)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SortByAFormulaColumn(benchmark::State &state) {
    Sheet sheet;
    sheet.copyAllFrom(dataSet().screened);
    benchmark::DoNotOptimize(sheet.valueText(2, 20));
    int key = 20;
    for (auto _ : state) {
        key = -key;
        sheet.sortRange(2, 1, Rows, 24, key);
        benchmark::DoNotOptimize(sheet.valueText(2, 20));
    }
}
BENCHMARK(BM_SortByAFormulaColumn)->Unit(benchmark::kMillisecond)->UseRealTime();

// A comparison filter over a formula column of the 10,000 rows: the filter reads the column's
// values and writes its margins into a new column, row by row.
void BM_FilterAFormulaColumn(benchmark::State &state) {
    std::unique_ptr<Sheet> kept;
    for (auto _ : state) {
        state.PauseTiming();
        kept = std::make_unique<Sheet>();
        Sheet &sheet = *kept;
        sheet.copyAllFrom(dataSet().screened);
        benchmark::DoNotOptimize(sheet.valueText(2, 20));
        SilentUserInteraction user;
        PriceFileCache fileCache;
        RowOperationDriver driver(sheet, fileCache, user);
        OperationRequest request = OperationRequest::of(Operation::FilterGreaterThan);
        request.parameters.GreaterThanValue = 1.0f;
        request.filter.compareColumn = 20;
        request.filter.keepFilterColumn = true;
        state.ResumeTiming();
        driver.run(request);
        benchmark::DoNotOptimize(sheet.valueText(2, 20));
    }
}
BENCHMARK(BM_FilterAFormulaColumn)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace winnow

namespace winnow {
namespace {

// A sum over whole columns in every row, as a quick total typed down a column: computing the
// values of rows of a number and such a formula must grow with the rows, not with their
// square. Over A:IV each formula's range holds every other formula and the formula itself,
// so each is a circular reference (#REF!); over A:A it is a sum of the numbers.
void benchmarkSumInEveryRow(benchmark::State &state, const std::string &formula,
                            const std::string &expected) {
    const auto rows = static_cast<int>(state.range(0));
    std::unique_ptr<Sheet> kept;
    for (auto _ : state) {
        state.PauseTiming();
        kept = std::make_unique<Sheet>();
        Sheet &sheet = *kept;
        for (int row = 1; row <= rows; ++row) {
            sheet.setCellText(row, 1, "1");
            sheet.setCellText(row, 2, formula);
        }
        state.ResumeTiming();
        const std::string value = sheet.valueText(rows, 2);
        if (value != (expected.empty() ? std::to_string(rows) : expected)) {
            state.SkipWithError(("the sum gave " + value).c_str());
            return;
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
}
void BM_WholeSheetSumInEveryRow(benchmark::State &state) {
    benchmarkSumInEveryRow(state, "=SUM(A:IV)", "#REF!");
}
void BM_ColumnSumInEveryRow(benchmark::State &state) {
    benchmarkSumInEveryRow(state, "=SUM(A:A)", "");
}
BENCHMARK(BM_WholeSheetSumInEveryRow)
    ->Arg(4000)
    ->Arg(65000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_ColumnSumInEveryRow)
    ->Arg(4000)
    ->Arg(65000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// Writing the twelve columns' numbers alone, as a run does, into a worksheet with and without
// the five formula columns over them (Manual mode: no recalculation).
void benchmarkWrites(benchmark::State &state, bool withFormulas) {
    std::unique_ptr<Sheet> kept;
    for (auto _ : state) {
        state.PauseTiming();
        kept = std::make_unique<Sheet>();
        Sheet &sheet = *kept;
        sheet.copyAllFrom(dataSet().issues);
        if (withFormulas) {
            putFormulas(sheet, FirstSignalColumn + SignalColumns, 25);
            sheet.setCalculationMode(CalculationMode::Manual);
            benchmark::DoNotOptimize(sheet.valueText(2, 20));
        }
        state.ResumeTiming();
        for (int column = 25; column < 25 + SignalColumns; ++column) {
            for (int row = 1; row <= Rows; ++row)
                sheet.setCellText(row, column, std::to_string(row * 0.25));
        }
        benchmark::DoNotOptimize(sheet.valueText(Rows, 24));
    }
}
void BM_WritesWithoutFormulas(benchmark::State &state) {
    benchmarkWrites(state, false);
}
void BM_WritesUnderFormulas(benchmark::State &state) {
    benchmarkWrites(state, true);
}
BENCHMARK(BM_WritesWithoutFormulas)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WritesUnderFormulas)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace winnow
