// SPDX-License-Identifier: GPL-3.0-or-later
// Reading windows of records from many issue files: the readers against the naive way of
// re-reading each file from its start, and the text reader against `wc -l` on the same files.
//
// The data set (1,000 binary issues and 1,000 text issues of 2,500 records each) is written
// once into a temporary directory and removed at exit.
#include "demodata/SplitMix64.h"
#include "demodata/VendorFileWriter.h"
#include "marketdata/BinaryPriceFile.h"
#include "marketdata/FieldLayout.h"
#include "marketdata/RecordWindow.h"
#include "marketdata/TextPriceFile.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace winnow;

constexpr int IssueCount = 1000;
constexpr int RecordCount = 2500;
constexpr int WindowLength = 40;
constexpr int RecordLength = 28;
constexpr int FieldCount = 7;

class DataSet {
public:
    DataSet()
        : m_directory(std::filesystem::temp_directory_path() /
                      ("winnow-bench-marketdata-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_directory / "MS");
        std::filesystem::create_directories(m_directory / "ASCII");
        demodata::SplitMix64 random(7);
        std::string error;
        for (int issue = 1; issue <= IssueCount; ++issue) {
            std::vector<PriceRecord> records;
            double close = random.uniform(5.0, 200.0);
            for (int i = 0; i < RecordCount; ++i) {
                close *= 1.0 + 0.02 * random.normal();
                PriceRecord record;
                record.Date = static_cast<float>(1000000 + i);
                record.Open = static_cast<float>(close * 0.995);
                record.High = static_cast<float>(close * 1.01);
                record.Low = static_cast<float>(close * 0.99);
                record.Close = static_cast<float>(close);
                record.Vol = static_cast<float>(static_cast<int>(random.uniform(1e4, 1e6)));
                records.push_back(record);
            }
            const std::string base = (m_directory / "MS" / ("F" + std::to_string(issue))).string();
            demodata::writeFileAtomically(
                base + ".DAT",
                demodata::encodeBinaryPriceFile(records, demodata::standardFieldNames(FieldCount)),
                error);
            demodata::writeFileAtomically(
                base + ".DOP",
                demodata::encodeFieldLayoutFile(demodata::standardFieldNames(FieldCount)), error);
            demodata::writeFileAtomically(textFile(issue), demodata::encodeTextPriceFile(records),
                                          error);
        }
    }
    ~DataSet() {
        std::error_code ignored;
        std::filesystem::remove_all(m_directory, ignored);
    }

    std::string issuePath(int issue) const {
        return (m_directory / "MS" / ("F" + std::to_string(issue))).string();
    }
    std::string textFile(int issue) const {
        return (m_directory / "ASCII" / ("I" + std::to_string(issue) + ".TXT")).string();
    }
    std::string textDirectory() const { return (m_directory / "ASCII").string(); }

private:
    std::filesystem::path m_directory;
};

const DataSet &dataSet() {
    static const DataSet Set;
    return Set;
}

// Reads every issue of the data set in each iteration: readIssue(set, issue) reads one and
// returns what it added up, or std::nullopt to give up the iteration's remaining issues. The
// sums are kept from the optimiser, and each issue counts as one item.
template <typename ReadIssue> void readEveryIssue(benchmark::State &state, ReadIssue readIssue) {
    const DataSet &set = dataSet();
    for (auto _ : state) {
        double sum = 0;
        for (int issue = 1; issue <= IssueCount; ++issue) {
            const std::optional<double> part = readIssue(set, issue);
            if (!part)
                break;
            sum += *part;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * IssueCount);
}

// The engine's way for one binary issue: layout file, header, then one window read.
void BM_BinaryWindows(benchmark::State &state) {
    readEveryIssue(state, [&state](const DataSet &set, int issue) -> std::optional<double> {
        double sum = 0;
        const std::string path = set.issuePath(issue);
        FieldLayout layout;
        std::string error;
        ReadFieldLayout(DataType::MetaStock, path + ".dop", RecordLength, FieldCount, layout,
                        error);
        BinaryPriceFile file;
        std::int32_t count = 0;
        if (!file.open(path + ".dat", RecordLength, layout, error) ||
            !file.readRecordCount(count, error))
            state.SkipWithError(error.c_str());
        const RecordWindow window = binaryRecordWindow(count, WindowLength, 0);
        file.readWindow(window.first, window.length,
                        [&](const PriceRecord &record) { sum += record.Close; });
        return sum;
    });
}
BENCHMARK(BM_BinaryWindows)->Unit(benchmark::kMillisecond);

// The naive way: every record from the first up to the window's end read one by one.
void BM_BinaryWindowsNaive(benchmark::State &state) {
    readEveryIssue(state, [&state](const DataSet &set, int issue) -> std::optional<double> {
        double sum = 0;
        const std::string path = set.issuePath(issue);
        FieldLayout layout;
        std::string error;
        ReadFieldLayout(DataType::MetaStock, path + ".dop", RecordLength, FieldCount, layout,
                        error);
        std::FILE *file = std::fopen((path + ".DAT").c_str(), "rb");
        unsigned char record[64];
        if (!file || std::fread(record, 1, RecordLength, file) != RecordLength)
            state.SkipWithError("cannot read");
        std::int32_t count;
        std::memcpy(&count, record + 2, 4);
        const RecordWindow window = binaryRecordWindow(count, WindowLength, 0);
        for (std::int64_t k = 1; k < window.first + window.length; ++k) {
            if (std::fread(record, 1, RecordLength, file) != RecordLength)
                break;
            if (k >= window.first)
                sum += decodePriceRecord(record, RecordLength, layout).Close;
        }
        std::fclose(file);
        return sum;
    });
}
BENCHMARK(BM_BinaryWindowsNaive)->Unit(benchmark::kMillisecond);

// The least any reader can do: open each data file by its exact name, read the window's
// bytes, close it. Shows how much of the time above the operating system takes.
void BM_BinaryOpenReadCloseFloor(benchmark::State &state) {
    readEveryIssue(state, [](const DataSet &set, int issue) -> std::optional<double> {
        unsigned char window[WindowLength * RecordLength];
        const int descriptor = ::open((set.issuePath(issue) + ".DAT").c_str(), O_RDONLY);
        const auto read = ::pread(descriptor, window, sizeof window,
                                  (RecordCount + 1 - WindowLength) * RecordLength);
        ::close(descriptor);
        return static_cast<double>(read);
    });
}
BENCHMARK(BM_BinaryOpenReadCloseFloor)->Unit(benchmark::kMillisecond);

// The engine's way for one text issue: open and check (which counts the lines), then one
// window of the last 40 lines.
void BM_TextWindows(benchmark::State &state) {
    readEveryIssue(state, [&state](const DataSet &set, int issue) -> std::optional<double> {
        double sum = 0;
        TextPriceFile file;
        std::string error;
        if (!OpenTextPriceFile(set.textFile(issue), file, error))
            state.SkipWithError(error.c_str());
        const RecordWindow window = textLineWindow(file.lineCount(), WindowLength, 0);
        file.readWindow(window.first, window.length,
                        [&](const PriceRecord &record) { sum += record.Close; });
        return sum;
    });
}
BENCHMARK(BM_TextWindows)->Unit(benchmark::kMillisecond);

// The naive way, line by line: count the lines, read the first line again for the set-up
// check, then skip from the start to the window and parse its lines.
void BM_TextWindowsNaive(benchmark::State &state) {
    readEveryIssue(state, [&state](const DataSet &set, int issue) -> std::optional<double> {
        double sum = 0;
        std::FILE *file = std::fopen(set.textFile(issue).c_str(), "r");
        if (!file) {
            state.SkipWithError("cannot open");
            return std::nullopt;
        }
        char line[200];
        std::int64_t count = 0;
        while (std::fgets(line, 100, file))
            ++count;
        std::rewind(file);
        if (!std::fgets(line, 198, file) || !std::strpbrk(line, "\t\n"))
            state.SkipWithError("wrong set-up");
        std::rewind(file);
        const RecordWindow window = textLineWindow(count, WindowLength, 0);
        for (std::int64_t k = 0; k < window.first && std::fgets(line, 100, file); ++k) {
        }
        for (std::int64_t k = 0; k < window.length && std::fgets(line, 100, file); ++k) {
            float date, high, low, close, volume;
            if (std::sscanf(line, "%f%f%f%f%f", &date, &high, &low, &close, &volume) == 5)
                sum += close;
        }
        std::fclose(file);
        return sum;
    });
}
BENCHMARK(BM_TextWindowsNaive)->Unit(benchmark::kMillisecond);

// `wc -l` over the same 1,000 text files, for scale (includes starting the process, about a
// millisecond).
void BM_WcLinesOfTextFiles(benchmark::State &state) {
    const DataSet &set = dataSet();
    const std::string command = "cd '" + set.textDirectory() + "' && wc -l *.TXT > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("wc -l failed");
    }
    state.SetItemsProcessed(state.iterations() * IssueCount);
}
BENCHMARK(BM_WcLinesOfTextFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
