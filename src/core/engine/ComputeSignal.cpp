#include "engine/ComputeSignal.h"

#include "app/DataType.h"
#include "app/UserInteraction.h"
#include "engine/BinaryPriceSeries.h"
#include "engine/CompareCellValue.h"
#include "engine/CsvPriceSeries.h"
#include "engine/EngineState.h"
#include "engine/IndexedCsvSeries.h"
#include "engine/OperationCatalog.h"
#include "engine/PriceComputation.h"
#include "engine/TextPriceSeries.h"
#include "marketdata/BinaryIssueFiles.h"
#include "marketdata/CsvPriceFile.h"
#include "marketdata/ErrorTexts.h"
#include "marketdata/IndexedCsvFile.h"
#include "marketdata/PriceFileCache.h"

#include <memory>
#include <new>
#include <optional>

namespace winnow {

namespace {

constexpr int DefaultPeriod = 5;
constexpr int MaximumPeriod = 280;
constexpr int DefaultDataPoints = 40;
constexpr int MaximumDataPoints = 400;

// Asks about parameters out of range. Returns false when the user answers No.
} // namespace

bool checkParameters(EngineParameters &state, UserInteraction &user) {
    const auto correct = [&user](int &value, const char *question, int replacement) {
        if (!user.askYesNo(question, UserInteraction::Icon::Exclamation))
            return false;
        value = replacement;
        return true;
    };
    if (state.Period < 0 &&
        !correct(state.Period,
                 "Error - You have used an inappropriate/negative period; OK to continue with "
                 "the default period of 5?",
                 DefaultPeriod))
        return false;
    if (state.Period > MaximumPeriod &&
        !correct(state.Period,
                 "Error - You have used a period larger then 280; OK to continue with the "
                 "maximum period of 280?",
                 MaximumPeriod))
        return false;
    if (state.DataPoints < 0 &&
        !correct(state.DataPoints,
                 "Error - You have used an inappropriate/negative number of data points; OK to "
                 "continue with the default number 40?",
                 DefaultDataPoints))
        return false;
    if (state.DataPoints > MaximumDataPoints &&
        !correct(state.DataPoints,
                 "Error - You have defined number of data points larger then the maximum "
                 "number 400; OK to continue with this maximum number?",
                 MaximumDataPoints))
        return false;
    return true;
}

namespace {

// Opens the index issue's file when a computation first asks for it, and keeps it open until
// the computation ends. Positions in it are counted from the index's RecordCount, which the
// driver read at the start of the operation.
class IndexFileOpener {
public:
    IndexFileOpener(const IndexFile &index, PriceFileCache &cache, bool adjustedClose)
        : m_index(index)
        , m_cache(cache)
        , m_adjustedClose(adjustedClose) {}

    PriceSeries *open(std::string &errorText) {
        if (m_series)
            return m_series.get();
        if (isBinaryDataType(m_index.DataType)) {
            if (!m_binaryFile.open(binaryIssueFilesOf(m_index.Path).dataFile, m_index.RecordLength,
                                   m_index.IndexLayout, errorText, m_cache))
                return nullptr;
            m_series = std::make_unique<BinaryPriceSeries>(m_binaryFile, m_index.RecordCount);
        } else if (isTextDataType(m_index.DataType)) {
            if (!m_textFile.load(m_index.Path, m_cache)) {
                errorText = ErrorText::TextCannotFindDataFile;
                return nullptr;
            }
            m_series = std::make_unique<TextPriceSeries>(m_textFile, m_index.RecordCount);
        } else if (m_index.DataType == DataType::Csv) {
            if (!m_csvFile.open(m_index.Path, m_adjustedClose, errorText, m_cache.files()))
                return nullptr;
            m_series = std::make_unique<CsvPriceSeries>(m_csvFile.records(), m_index.RecordCount);
        } else {
            errorText.clear();
            return nullptr;
        }
        return m_series.get();
    }

private:
    const IndexFile &m_index;
    PriceFileCache &m_cache;
    bool m_adjustedClose;
    BinaryPriceFile m_binaryFile;
    TextPriceFile m_textFile;
    CsvPriceFile m_csvFile;
    std::unique_ptr<PriceSeries> m_series;
};

// Runs the computation on the state's own parameters and results.
void runOnState(EngineState &state, PriceSeries &series, PriceFileKind kind,
                const OperationDescriptor &operation, const IndexOpener &openIndex) {
    ComputationOutput output;
    static_cast<EngineResults &>(output) = state;
    runPriceComputation(state, output, series, kind, operation, openIndex);
    static_cast<EngineResults &>(state) = std::move(output);
}

void computeBinaryIssue(EngineState &state, PriceFileCache &cache,
                        const OperationDescriptor &operation, const IndexOpener &openIndex) {
    const IssueFile &issue = state.Issue;
    const BinaryIssueFiles files = binaryIssueFilesOf(issue.Path);
    std::string errorText;
    if (!ReadFieldLayout(issue.DataType, files.layoutFile, issue.RecordLength, issue.FieldCount,
                         state.issueLayout, errorText, cache)) {
        state.ResultText = errorText;
        return;
    }
    BinaryPriceFile file;
    if (!file.open(files.dataFile, issue.RecordLength, state.issueLayout, errorText, cache)) {
        state.ResultText = errorText;
        return;
    }
    std::int32_t recordCount = 0;
    if (!file.readRecordCount(recordCount, errorText)) {
        state.ResultText = errorText;
        return;
    }
    if (recordCount <= 0)
        return; // a header that gives no records yields no result
    BinaryPriceSeries series(file, recordCount);
    runOnState(state, series, PriceFileKind::Binary, operation, openIndex);
}

void computeTextIssue(EngineState &state, PriceFileCache &cache,
                      const OperationDescriptor &operation, const IndexOpener &openIndex) {
    TextPriceFile file;
    std::string errorText;
    if (!file.open(state.Issue.Path, errorText, cache)) {
        state.ResultText = errorText;
        return;
    }
    TextPriceSeries series(file, file.lineCount());
    runOnState(state, series, PriceFileKind::Text, operation, openIndex);
}

// A CSV issue is computed as a text issue is: the same windows, formats and texts. Its lines
// are indexed and only those of the windows read are parsed.
void computeCsvIssue(EngineState &state, PriceFileCache &cache,
                     const OperationDescriptor &operation, const IndexOpener &openIndex) {
    IndexedCsvFile file;
    std::string errorText;
    if (!file.open(state.Issue.Path, state.useAdjustedClose, errorText, cache.files())) {
        state.ResultText = errorText;
        return;
    }
    IndexedCsvSeries series(file);
    runOnState(state, series, PriceFileKind::Text, operation, openIndex);
}

// Runs one computation with the cache watching the files it opens. Memory that runs out on
// the way (a huge file, a huge window) gives the row an error text, not an abort.
template <typename Compute>
void computeWithinMemory(EngineState &state, PriceFileCache &cache, Compute &compute) {
    cache.watchOpenedFiles();
    try {
        compute();
    } catch (const std::bad_alloc &) {
        state.ResultText = ErrorText::OutOfMemory;
        state.PointCount = 0;
    }
}

} // namespace

bool ComputeSignal(EngineState &state, PriceFileCache &cache, UserInteraction &user, int,
                   Operation operation) {
    const OperationDescriptor &descriptor = descriptorOf(operation);
    if (descriptor.checksParameters && !checkParameters(state, user))
        return false;
    state.PointCount = 0;

    if (state.Issue.source == IssueSource::CellText) {
        CompareCellValue(state, operation);
        return true;
    }
    const DataType dataType = state.Issue.DataType;
    const auto compute = [&] {
        IndexFileOpener indexOpener(state.Index, cache, state.useAdjustedClose);
        const IndexOpener openIndex = [&indexOpener](std::string &errorText) {
            return indexOpener.open(errorText);
        };
        if (isBinaryDataType(dataType))
            computeBinaryIssue(state, cache, descriptor, openIndex);
        else if (isTextDataType(dataType))
            computeTextIssue(state, cache, descriptor, openIndex);
        else if (dataType == DataType::Csv)
            computeCsvIssue(state, cache, descriptor, openIndex);
    };
    // A file rewritten while it was read may have given a mix of two versions: it is read
    // once more, and when it changes again the row gets an error text instead of a result.
    computeWithinMemory(state, cache, compute);
    if (!cache.openedFilesChanged())
        return true;
    state.ResultText.clear();
    state.PointCount = 0;
    computeWithinMemory(state, cache, compute);
    if (cache.openedFilesChanged()) {
        state.ResultText = ErrorText::FileChangedWhileRead;
        state.PointCount = 0;
    }
    return true;
}

} // namespace winnow
