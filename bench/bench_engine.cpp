// The cost of a "Current" run of the twelve signals of the signals dialog over 1,000 issues of
// 2,500 records (MetaStock) or lines (ASCII), against the way the engine used to read its
// files: every window reopened and positioned afresh, binary records read one by one, text
// files counted and skipped line by line from their start. Both ways find files by the same
// name lookup, run the same computations and must give the same cells; the setup checks that
// before anything is timed. The two "Only" benchmarks are floors: the bare reads of the bytes
// the fast run needs, with nothing located, decoded, counted or computed.

#include "app/SilentUserInteraction.h"
#include "app/UserInteraction.h"
#include "demodata/VendorFileWriter.h"
#include "engine/EngineState.h"
#include "engine/PriceComputation.h"
#include "engine/PriceSeries.h"
#include "engine/RowOperationDriver.h"
#include "marketdata/BinaryPriceFile.h"
#include "marketdata/FieldLayout.h"
#include "marketdata/TextPriceFile.h"
#include "marketdata/VendorFileLocator.h"
#include "worksheet/DataType.h"
#include "worksheet/Sheet.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace winnow {
namespace {

constexpr int IssueCount = 1000;
constexpr int RecordCount = 2500;

// The twelve signals in the dialog's run order, with the dialog's default periods and data
// points for the seven statistical ones (the others keep what the last one left).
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

using SilentUser = SilentUserInteraction;

std::vector<PriceRecord> randomRecords(std::mt19937 &random, int count) {
    std::normal_distribution<double> step(0.0, 0.015);
    std::uniform_real_distribution<double> volume(1e4, 1e6);
    std::vector<PriceRecord> records;
    double close = std::uniform_real_distribution<double>(5.0, 500.0)(random);
    for (int i = 0; i < count; ++i) {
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

// The two worksheets and their files, written once into a temporary directory.
struct DataSet {
    std::filesystem::path root;
    Sheet binarySheet;
    Sheet textSheet;

    DataSet() {
        root = std::filesystem::temp_directory_path() /
               ("winnow-bench-engine-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "MS");
        std::filesystem::create_directories(root / "ASCII");
        std::mt19937 random(42);
        const demodata::FieldNames names = demodata::StandardFieldNames(7);
        const std::string layout = demodata::EncodeFieldLayoutFile(names);
        // Row 1 is the index, rows 2 to 1,001 the issues.
        for (int issue = 0; issue <= IssueCount; ++issue) {
            const std::vector<PriceRecord> records = randomRecords(random, RecordCount);
            const std::string base = (root / "MS" / ("F" + std::to_string(issue + 1))).string();
            writeFile(base + ".DAT", demodata::EncodeBinaryPriceFile(records, names, 28));
            writeFile(base + ".DOP", layout);
            const std::string text =
                (root / "ASCII" / ("ISSUE" + std::to_string(issue) + ".TXT")).string();
            writeFile(text, demodata::EncodeTextPriceFile(records));
            const int row = issue + 1;
            putRow(binarySheet, row, "MetaStock", base, "28", "7");
            putRow(textSheet, row, "ASCII", text, "", "");
        }
        binarySheet.setRowHeading(1, "index");
        textSheet.setRowHeading(1, "index");
    }
    ~DataSet() {
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }

    static void writeFile(const std::string &path, const std::string &bytes) {
        std::FILE *file = std::fopen(path.c_str(), "wb");
        if (!file)
            return;
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    static void putRow(Sheet &sheet, int row, const char *type, const std::string &path,
                       const char *byte, const char *field) {
        sheet.setCellText(row, 1, type);
        sheet.setCellText(row, 2, path);
        sheet.setCellText(row, 3, byte);
        sheet.setCellText(row, 4, field);
        sheet.setCellText(row, 7, std::filesystem::path(path).filename().string());
    }
};

// --- The old way of reading ---

// Binary records, the file opened, positioned and read record by record for every window.
class ReopenedBinarySeries : public PriceSeries {
public:
    ReopenedBinarySeries(std::string path, int recordLength, FieldLayout layout,
                         std::int64_t recordCount)
        : m_path(std::move(path))
        , m_recordLength(recordLength)
        , m_layout(layout)
        , m_recordCount(recordCount) {}
    std::int64_t count() const override { return m_recordCount; }
    std::int64_t firstDataItem() const override { return 1; }
    void read(const RecordWindow &range, PriceWindow &window) override {
        window.clear();
        std::FILE *file = std::fopen(LocateVendorFile(m_path).c_str(), "rb");
        if (!file)
            return;
        std::fseek(file, static_cast<long>(range.first * m_recordLength), SEEK_SET);
        unsigned char record[64];
        for (std::int64_t k = 0; k < range.length; ++k) {
            if (std::fread(record, 1, static_cast<std::size_t>(m_recordLength), file) !=
                static_cast<std::size_t>(m_recordLength))
                break;
            window.emplace_back(DecodePriceRecord(record, m_recordLength, m_layout));
        }
        std::fclose(file);
    }

private:
    std::string m_path;
    int m_recordLength;
    FieldLayout m_layout;
    std::int64_t m_recordCount;
};

// Text lines, the file read from its start for every window: k lines skipped with fgets,
// then the window's lines read and parsed.
class RereadTextSeries : public PriceSeries {
public:
    RereadTextSeries(std::FILE *file, std::int64_t lineCount)
        : m_file(file)
        , m_lineCount(lineCount) {}
    std::int64_t count() const override { return m_lineCount; }
    std::int64_t firstDataItem() const override { return 0; }
    void read(const RecordWindow &range, PriceWindow &window) override {
        window.clear();
        std::rewind(m_file);
        char line[100];
        for (std::int64_t k = 0; k < range.first; ++k) {
            if (!std::fgets(line, sizeof line, m_file))
                return;
        }
        for (std::int64_t k = 0; k < range.length; ++k) {
            if (!std::fgets(line, sizeof line, m_file))
                return;
            PriceRecord record;
            if (ParseDataLine(line, record) == 5)
                window.emplace_back(record);
            else
                window.emplace_back(std::nullopt);
        }
    }

private:
    std::FILE *m_file;
    std::int64_t m_lineCount;
};

std::int64_t countLinesWithFgets(std::FILE *file) {
    std::rewind(file);
    char line[100];
    std::int64_t count = 0;
    while (std::fgets(line, sizeof line, file))
        ++count;
    return count;
}

// One computation the old way: the same start checks, then the computation over series that
// read as the old engine did.
void computeTheOldWay(EngineState &state, const std::string &operation) {
    const IssueFile &issue = state.Issue;
    std::unique_ptr<PriceSeries> index;
    std::FILE *indexText = nullptr;
    const IndexOpener openIndex = [&](std::string &) -> PriceSeries * {
        const IndexFile &file = state.Index;
        if (file.DataType == DataType::MetaStock) {
            index = std::make_unique<ReopenedBinarySeries>(file.Path + ".dat", file.RecordLength,
                                                           file.IndexLayout, file.RecordCount);
        } else {
            indexText = std::fopen(LocateVendorFile(file.Path).c_str(), "r");
            index = std::make_unique<RereadTextSeries>(indexText, file.RecordCount);
        }
        return index.get();
    };
    if (issue.DataType == DataType::MetaStock) {
        std::string errorText;
        if (!ReadFieldLayout(issue.DataType, issue.Path + ".dop", issue.RecordLength,
                             issue.FieldCount, state.IssueLayout, errorText))
            return;
        std::int32_t recordCount = 0;
        if (!ReadRecordCount(issue.Path + ".dat", issue.RecordLength, state.IssueLayout,
                             recordCount, errorText))
            return;
        ReopenedBinarySeries series(issue.Path + ".dat", issue.RecordLength, state.IssueLayout,
                                    recordCount);
        RunPriceComputation(state, series, PriceFileKind::Binary, operation, openIndex);
    } else {
        std::FILE *file = std::fopen(LocateVendorFile(issue.Path).c_str(), "r");
        if (!file)
            return;
        const std::int64_t lines = countLinesWithFgets(file);
        std::rewind(file);
        char first[198];
        if (!std::fgets(first, sizeof first, file)) {
            std::fclose(file);
            return;
        }
        RereadTextSeries series(file, lines);
        RunPriceComputation(state, series, PriceFileKind::Text, operation, openIndex);
        std::fclose(file);
    }
    if (indexText)
        std::fclose(indexText);
}

// The driver's signal column loop for one signal, the old way.
void runSignalTheOldWay(Sheet &sheet, EngineState &state, const std::string &operation) {
    const int column = sheet.lastUsedColumn() + 1;
    const int rows = sheet.lastUsedRow();
    // The index, found and counted once per operation as the driver does.
    IndexFile &index = state.Index;
    index.DataType = dataTypeCode(sheet.cellText(1, 1));
    index.Path = sheet.cellText(1, 2);
    index.RecordLength = index.DataType == DataType::MetaStock ? 28 : 0;
    index.FieldCount = index.DataType == DataType::MetaStock ? 7 : 0;
    if (index.DataType == DataType::MetaStock) {
        std::string errorText;
        ReadFieldLayout(index.DataType, index.Path + ".dop", 28, 7, index.IndexLayout, errorText);
        std::int32_t count = 0;
        ReadRecordCount(index.Path + ".dat", 28, index.IndexLayout, count, errorText);
        index.RecordCount = count;
    } else {
        std::FILE *file = std::fopen(LocateVendorFile(index.Path).c_str(), "r");
        index.RecordCount = file ? static_cast<int>(countLinesWithFgets(file)) : 0;
        if (file)
            std::fclose(file);
    }
    for (int row = 1; row <= rows; ++row) {
        IssueFile &issue = state.Issue;
        issue.DataType = dataTypeCode(sheet.cellText(row, 1));
        issue.Path = sheet.cellText(row, 2);
        issue.RecordLength = std::atoi(sheet.cellText(row, 3).c_str());
        issue.FieldCount = std::atoi(sheet.cellText(row, 4).c_str());
        state.ResultText.clear();
        state.PointCount = 0;
        computeTheOldWay(state, operation);
        sheet.setCellText(row, column, state.ResultText);
    }
    sheet.setColumnHeading(column, operation);
}

void setParameters(EngineState &state, const SignalRun &signal) {
    state.PeriodsAgo = 0;
    if (signal.period >= 0) {
        state.Period = signal.period;
        state.DataPoints = signal.dataPoints;
    }
}

void runCurrent(Sheet &sheet, bool theOldWay) {
    EngineState state;
    SilentUser user;
    RowOperationDriver driver(sheet, state, user);
    for (const SignalRun &signal : Signals) {
        setParameters(state, signal);
        if (theOldWay)
            runSignalTheOldWay(sheet, state, signal.operation);
        else
            driver.RunRowOperation(signal.operation);
    }
}

DataSet &dataSet() {
    static DataSet data;
    return data;
}

// Both ways must fill the same cells.
bool sameResults(const Sheet &source) {
    Sheet fast;
    fast.copyAllFrom(source);
    Sheet old;
    old.copyAllFrom(source);
    runCurrent(fast, false);
    runCurrent(old, true);
    for (int row = 1; row <= source.lastUsedRow(); ++row) {
        for (int column = 8; column <= fast.lastUsedColumn(); ++column) {
            if (fast.cellText(row, column) != old.cellText(row, column) ||
                fast.cellText(row, column).empty()) {
                std::fprintf(stderr, "row %d column %d: '%s' against '%s'\n", row, column,
                             fast.cellText(row, column).c_str(), old.cellText(row, column).c_str());
                return false;
            }
        }
    }
    return fast.lastUsedColumn() == old.lastUsedColumn();
}

void benchmarkCurrentRun(benchmark::State &state, bool text, bool theOldWay) {
    const Sheet &source = text ? dataSet().textSheet : dataSet().binarySheet;
    if (!sameResults(source)) {
        state.SkipWithError("the two ways of reading give different results");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        Sheet sheet;
        sheet.copyAllFrom(source);
        state.ResumeTiming();
        runCurrent(sheet, theOldWay);
        benchmark::DoNotOptimize(sheet.lastUsedColumn());
    }
    state.counters["computations"] = benchmark::Counter(
        static_cast<double>(12 * (IssueCount + 1)), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_CurrentRunMetaStock(benchmark::State &state) {
    benchmarkCurrentRun(state, false, false);
}
void BM_CurrentRunMetaStockReopeningEveryWindow(benchmark::State &state) {
    benchmarkCurrentRun(state, false, true);
}
void BM_CurrentRunAscii(benchmark::State &state) {
    benchmarkCurrentRun(state, true, false);
}
void BM_CurrentRunAsciiRereadingEveryWindow(benchmark::State &state) {
    benchmarkCurrentRun(state, true, true);
}

// The floor for the binary run: for every computation, open and read the layout file, open
// the data file, read its header and the windows' bytes, close; nothing decoded or computed.
void BM_MetaStockWindowBytesOnly(benchmark::State &state) {
    const Sheet &source = dataSet().binarySheet;
    struct Read {
        int windows;
        int records;
        bool index;
    };
    // The windows of each signal: Alpha and Beta read D = 40 records of the issue and of the
    // index, the volume signals 2, Rating two windows of 80, Std 40, Volatility 5, the rest 1.
    const Read reads[] = {{1, 40, true},  {1, 40, true},  {1, 2, false}, {1, 2, false},
                          {2, 80, false}, {1, 40, false}, {1, 5, false}, {1, 1, false},
                          {1, 1, false},  {1, 1, false},  {1, 1, false}, {1, 1, false}};
    std::vector<std::string> paths;
    for (int row = 1; row <= source.lastUsedRow(); ++row)
        paths.push_back(source.cellText(row, 2));
    std::vector<char> buffer(80 * 28);
    for (auto _ : state) {
        for (const Read &read : reads) {
            for (const std::string &path : paths) {
                char layout[256];
                const int layoutFile = ::open((path + ".DOP").c_str(), O_RDONLY);
                benchmark::DoNotOptimize(::read(layoutFile, layout, sizeof layout));
                ::close(layoutFile);
                const int files = read.index ? 2 : 1;
                for (int f = 0; f < files; ++f) {
                    const int data =
                        ::open(((f == 0 ? path : paths[0]) + ".DAT").c_str(), O_RDONLY);
                    benchmark::DoNotOptimize(::pread(data, buffer.data(), 28, 0));
                    for (int w = 0; w < read.windows; ++w)
                        benchmark::DoNotOptimize(::pread(
                            data, buffer.data(), static_cast<std::size_t>(read.records) * 28,
                            static_cast<off_t>(RecordCount - read.records) * 28));
                    ::close(data);
                }
            }
        }
    }
    state.counters["computations"] = benchmark::Counter(
        static_cast<double>(12 * (IssueCount + 1)), benchmark::Counter::kIsIterationInvariantRate);
}

// The floor for the text run while every computation counts its file's lines: open, read
// the whole file (the index's too for Alpha and Beta) and close; nothing counted or parsed.
void BM_AsciiWholeFileReadsOnly(benchmark::State &state) {
    const Sheet &source = dataSet().textSheet;
    std::vector<std::string> paths;
    for (int row = 1; row <= source.lastUsedRow(); ++row)
        paths.push_back(source.cellText(row, 2));
    std::vector<char> buffer(1 << 20);
    const auto readWhole = [&buffer](const std::string &path) {
        const int file = ::open(path.c_str(), O_RDONLY);
        while (::read(file, buffer.data(), buffer.size()) > 0) {
        }
        ::close(file);
    };
    for (auto _ : state) {
        for (int signal = 0; signal < 12; ++signal) {
            for (const std::string &path : paths) {
                readWhole(path);
                if (signal < 2) // Alpha and Beta read the index as well
                    readWhole(paths[0]);
            }
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["computations"] = benchmark::Counter(
        static_cast<double>(12 * (IssueCount + 1)), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_CurrentRunMetaStock)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurrentRunMetaStockReopeningEveryWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MetaStockWindowBytesOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurrentRunAscii)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurrentRunAsciiRereadingEveryWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AsciiWholeFileReadsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace winnow
