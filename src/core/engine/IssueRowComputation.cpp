// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/IssueRowComputation.h"

#include "app/DataType.h"
#include "engine/AsOfSeries.h"
#include "engine/CsvPriceSeries.h"
#include "engine/EngineTexts.h"
#include "engine/IndexedCsvSeries.h"
#include "engine/NumberText.h"
#include "marketdata/BinaryIssueFiles.h"
#include "marketdata/BinaryPriceFile.h"
#include "marketdata/ErrorTexts.h"

#include <algorithm>
#include <limits>
#include <new>
#include <optional>

namespace winnow {

namespace {

// How many records back from the end the requests read at most: the largest window any of
// them needs, with a margin. A window that reaches further is still read, from the file.
std::int64_t lookbackOf(const std::vector<ColumnRequest> &requests) {
    std::int64_t lookback = 0;
    for (const ColumnRequest &request : requests) {
        if (!request.computed)
            continue;
        const EngineParameters &p = request.parameters;
        std::int64_t back = std::abs(std::int64_t(p.PeriodsAgo)) +
                            std::max<std::int64_t>(p.Period, 0) +
                            std::max<std::int64_t>(p.DataPoints, 0) + 2;
        const Computation computation = descriptorOf(request.operation).binary;
        if (computation == Computation::PriceVolume || computation == Computation::AlphaPlot)
            back += std::max<std::int64_t>(p.GraphPoints, 0);
        lookback = std::max(lookback, back);
    }
    return std::min<std::int64_t>(lookback, std::numeric_limits<std::int32_t>::max());
}

// Whether a request is a signal column of the regression, which may share its pass over the
// windows with the row's other such columns.
bool isRegressionColumn(const ColumnRequest &request) {
    const OperationDescriptor &descriptor = descriptorOf(request.operation);
    return request.computed && descriptor.family == OperationFamily::SignalColumn &&
           descriptor.binary == Computation::Regression;
}

// The passes a row's regression columns share: none unless two columns or more could share
// one, so that a run of Alpha alone computes as it always did.
std::unique_ptr<RegressionPasses> regressionPassesFor(const std::vector<ColumnRequest> &requests) {
    int columns = 0;
    bool quality = false;
    for (const ColumnRequest &request : requests) {
        if (!isRegressionColumn(request))
            continue;
        ++columns;
        quality = quality || isRegressionQuality(descriptorOf(request.operation).regression);
    }
    if (columns < 2)
        return nullptr;
    return std::make_unique<RegressionPasses>(quality);
}

// An index held decoded takes this many bytes at most; a larger one is decoded window by
// window, as its rows read it.
constexpr std::size_t MaxDecodedIndexBytes = std::size_t(256) << 20;

std::unique_ptr<std::vector<PriceRecord>> decodeIndexRecords(const BinaryRecords &records,
                                                             const FieldLayout &layout) {
    const auto count = static_cast<std::size_t>(records.loadedCount());
    if (count > MaxDecodedIndexBytes / sizeof(PriceRecord))
        return nullptr;
    try {
        auto decoded = std::make_unique<std::vector<PriceRecord>>();
        decodeLoadedRecords(records, layout, *decoded);
        return decoded;
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

// Hands a computation the series that loadIndex left, or null with the index's error text, which
// is empty when there is no index at all. The series stays owned by the index, so the pointer must
// not outlive it.
PriceSeries *openLoadedIndex(const LoadedIndex *index, std::string &errorText) {
    if (!index || !index->series) {
        errorText = index ? index->errorText : std::string();
        return nullptr;
    }
    return index->series.get();
}

// The line count a text file is cut to as of a date (see asOfCount), its lines' dates read
// from their digits.
std::optional<std::int64_t> asOfLineCount(const TextLines &lines, std::int64_t lineCount,
                                          const CalendarDate &asOf) {
    return asOfCount(0, lineCount, asOf,
                     [&lines](std::int64_t k) { return dateOfTextToken(lines.line(k)); });
}

// Adds the outputs of the two computations of a difference into one, in their order.
void mergeInto(ComputationOutput &into, const ComputationOutput &from) {
    // The merge works on an EngineResults, so that part is copied out, merged and put back. The
    // two assigned flags are not in it and are combined separately below.
    EngineResults merged = into;
    mergeComputationOutput(from, merged);
    static_cast<EngineResults &>(into) = std::move(merged);
    into.alphaAssigned = into.alphaAssigned || from.alphaAssigned;
    into.betaAssigned = into.betaAssigned || from.betaAssigned;
    // A value that the second computation assigned wins; otherwise what the merge left stands.
    if (from.alphaAssigned)
        into.graph.AlphaValue = from.graph.AlphaValue;
    if (from.betaAssigned)
        into.graph.BetaValue = from.graph.BetaValue;
}

// Runs one request, computing a difference as its two values. compute(parameters, output)
// computes one value.
template <typename Compute>
ComputationOutput computeRequest(const ColumnRequest &request, Compute &&compute) {
    ComputationOutput output;
    output.PassCount = 0;
    EngineParameters parameters = request.parameters;
    if (!request.difference || parameters.PeriodsAgo >= 0) {
        compute(parameters, output);
        return output;
    }
    const int back = parameters.PeriodsAgo == std::numeric_limits<int>::min()
                         ? std::numeric_limits<int>::max()
                         : -parameters.PeriodsAgo;
    parameters.PeriodsAgo = 0;
    compute(parameters, output);
    ComputationOutput past;
    past.PassCount = 0;
    EngineParameters pastParameters = request.parameters;
    pastParameters.PeriodsAgo = back;
    compute(pastParameters, past);

    const std::string currentText = output.ResultText;
    mergeInto(output, past);
    const std::optional<double> current = leadingNumber(currentText);
    const std::optional<double> pastValue = leadingNumber(past.ResultText);
    if (!current)
        output.ResultText = currentText;
    else if (!pastValue)
        output.ResultText = past.ResultText;
    else
        output.ResultText =
            resultText(static_cast<float>(*current) - static_cast<float>(*pastValue), 2);
    return output;
}

// The binary file of one row, opened and read at most once whatever the requests.
class BinaryIssue {
public:
    BinaryIssue(const IssueFile &issue, const std::string &dataFile, std::int64_t lookback,
                const std::optional<CalendarDate> &asOf, FileOperations &files,
                IssueRowBuffers &buffers)
        : m_issue(issue)
        , m_dataFile(dataFile)
        , m_lookback(lookback)
        , m_asOf(asOf)
        , m_buffers(buffers) {
        m_records.file = ReadOnlyFile(files);
        m_records.bytes.swap(buffers.recordBytes);
    }

    // The buffers go back to the thread for its next row.
    ~BinaryIssue() {
        m_buffers.recordBytes.swap(m_records.bytes);
        if (!m_decoded.empty())
            m_buffers.decodedRecords.swap(m_decoded.front().second);
    }
    BinaryIssue(const BinaryIssue &) = delete;
    BinaryIssue &operator=(const BinaryIssue &) = delete;

    // Computes from records read before (the index's, read once for the run) instead of
    // reading the file.
    void useRecords(const BinaryRecords &records, std::int32_t recordCount) {
        // Must be called before the first compute. Setting m_tried while m_errorText is empty
        // makes loadUnchanged succeed at once, so the file is never opened. The records are
        // borrowed and must outlive this object.
        m_loaded = &records;
        m_recordCount = recordCount;
        m_tried = true;
    }

    void compute(const EngineParameters &parameters, const FieldLayout &layout,
                 const OperationDescriptor &operation, const LoadedIndex *index,
                 ComputationOutput &output, RegressionPasses *passes) {
        const int recordLength = m_issue.RecordLength;
        if (recordLength < 1) {
            output.ResultText = ErrorText::ParametersWrong;
            return;
        }
        if (recordLength > BinaryPriceFile::MaxRecordLength) {
            output.ResultText = ErrorText::RecordLengthAbove64;
            return;
        }
        if (!fieldWithinRecord(layout.Date, recordLength) ||
            !fieldWithinRecord(layout.Close, recordLength)) {
            output.ResultText = ErrorText::FieldBeyondRecordLength;
            return;
        }
        m_searchLayout = &layout;
        if (!loadUnchanged()) {
            output.ResultText = m_errorText;
            return;
        }
        if (m_recordCount <= 0)
            return; // a header that gives no records yields no result
        const BinaryRecords &records = m_loaded ? *m_loaded : m_records;
        LoadedBinarySeries series(records, m_recordCount, layout, &decodedThrough(records, layout));
        const IndexOpener openIndex = [index](std::string &errorText) {
            return openLoadedIndex(index, errorText);
        };
        if (!m_asOf) {
            runPriceComputation(parameters, output, series, PriceFileKind::Binary, operation,
                                openIndex, passes);
            return;
        }
        const std::optional<std::int64_t> count = asOfCountThrough(layout, series);
        if (!count) {
            output.ResultText = EngineText::NoDataAtAsOf;
            return;
        }
        AsOfSeries asOfSeries(series, *count);
        runPriceComputation(parameters, output, asOfSeries, PriceFileKind::Binary, operation,
                            openIndex, passes);
    }

private:
    // The count the file is cut to as of the run's date, read through layout: once for each
    // layout the requests use.
    std::optional<std::int64_t> asOfCountThrough(const FieldLayout &layout, PriceSeries &series) {
        for (const auto &[countLayout, count] : m_asOfCounts) {
            if (countLayout == layout)
                return count;
        }
        const std::optional<std::int64_t> count = asOfRecordCount(series, *m_asOf);
        m_asOfCounts.emplace_back(layout, count);
        return count;
    }

    // The loaded records decoded through layout, once for each layout the requests use (the
    // first and the later passes' layouts at most).
    const std::vector<PriceRecord> &decodedThrough(const BinaryRecords &records,
                                                   const FieldLayout &layout) {
        for (const auto &[decodedLayout, decoded] : m_decoded) {
            if (decodedLayout == layout)
                return decoded;
        }
        // The first layout decodes into the thread's buffer.
        std::vector<PriceRecord> decoded;
        if (m_decoded.empty())
            decoded.swap(m_buffers.decodedRecords);
        decodeLoadedRecords(records, layout, decoded);
        m_decoded.emplace_back(layout, std::move(decoded));
        return m_decoded.back().second;
    }

    bool load() {
        if (m_tried)
            return m_errorText.empty();
        m_tried = true;
        bool exists = false;
        if (m_dataFile.empty() || !m_records.file.open(m_dataFile, exists)) {
            m_errorText = ErrorText::CannotFindDataFile;
            return false;
        }
        if (!readBinaryRecordCount(m_records.file, m_issue.RecordLength, m_recordCount)) {
            m_errorText = ErrorText::CannotReadFirstRecord;
            return false;
        }
        if (m_recordCount > 0) {
            // The windows end at most at the last record (as of the run's date, the last one
            // dated on or before it) and start at most `lookback` records before it; a window
            // clamped to record 1 reads on to 1 + its length.
            std::int64_t count = m_recordCount;
            if (m_asOf) {
                const std::optional<std::int64_t> asOfCount = searchAsOfCount();
                if (!asOfCount)
                    return true; // not trading then: every cell says so, nothing is loaded
                count = *asOfCount;
            }
            const std::int64_t first = std::max<std::int64_t>(count - m_lookback, 1);
            const std::int64_t end = std::max(count, 1 + m_lookback) + 1;
            loadBinaryRecords(m_records, m_issue.RecordLength, first, end - first);
        }
        return true;
    }

    // The as-of count found from the file itself, a record at a time, before any records are
    // loaded; kept for the layout it was read through.
    std::optional<std::int64_t> searchAsOfCount() {
        m_records.recordLength = m_issue.RecordLength;
        m_records.first = 0;
        m_records.bytes.clear();
        m_records.reachesEnd = false;
        LoadedBinarySeries fromFile(m_records, m_recordCount, *m_searchLayout);
        const std::optional<std::int64_t> count = asOfRecordCount(fromFile, *m_asOf);
        m_asOfCounts.clear();
        m_asOfCounts.emplace_back(*m_searchLayout, count);
        return count;
    }

    // Loads the file; one written to while it was read is read once more, and one written to
    // again gives an error text.
    bool loadUnchanged() {
        if (m_tried)
            return m_errorText.empty();
        if (!load() || !m_records.file.changedSinceOpened())
            return m_errorText.empty();
        m_tried = false;
        BinaryRecords fresh;
        fresh.file = ReadOnlyFile(m_records.file.files());
        fresh.bytes.swap(m_records.bytes);
        m_records = std::move(fresh);
        if (load() && m_records.file.changedSinceOpened())
            m_errorText = ErrorText::FileChangedWhileRead;
        return m_errorText.empty();
    }

    const IssueFile &m_issue;
    const std::string &m_dataFile;
    std::int64_t m_lookback;
    const std::optional<CalendarDate> &m_asOf;
    const FieldLayout *m_searchLayout = nullptr;
    std::vector<std::pair<FieldLayout, std::optional<std::int64_t>>> m_asOfCounts;
    bool m_tried = false;
    std::string m_errorText;
    BinaryRecords m_records;
    const BinaryRecords *m_loaded = nullptr;
    std::int32_t m_recordCount = 0;
    IssueRowBuffers &m_buffers;
    std::vector<std::pair<FieldLayout, std::vector<PriceRecord>>> m_decoded;
};

} // namespace

namespace {

// Cuts the index's series to the run's date; an index not trading then gives every
// computation against it the error text.
void cutIndexAsOf(LoadedIndex &loaded, const CalendarDate &asOf) {
    if (!loaded.series)
        return;
    std::optional<std::int64_t> count;
    if (loaded.lines)
        count = asOfLineCount(*loaded.lines, loaded.lines->lineCount(), asOf);
    else
        count = asOfRecordCount(*loaded.series, asOf);
    loaded.fullSeries = std::move(loaded.series);
    if (!count) {
        loaded.errorText = EngineText::NoDataAtAsOf;
        return;
    }
    loaded.series = std::make_unique<AsOfSeries>(*loaded.fullSeries, *count);
}

} // namespace

LoadedIndex loadIndex(IndexFile &index, FileOperations &files, bool adjustedClose,
                      const std::optional<CalendarDate> &asOf) {
    LoadedIndex loaded = loadIndex(index, files, adjustedClose);
    if (asOf)
        cutIndexAsOf(loaded, *asOf);
    return loaded;
}

LoadedIndex loadIndex(IndexFile &index, FileOperations &files, bool adjustedClose) {
    LoadedIndex loaded;
    index.RecordCount = 0;
    if (isBinaryDataType(index.DataType)) {
        loaded.found = true;
        if (index.RecordLength < 1) {
            loaded.errorText = ErrorText::ParametersWrong;
            return loaded;
        }
        if (index.RecordLength > BinaryPriceFile::MaxRecordLength) {
            loaded.errorText = ErrorText::RecordLengthAbove64;
            return loaded;
        }
        if (!fieldWithinRecord(index.IndexLayout.Date, index.RecordLength) ||
            !fieldWithinRecord(index.IndexLayout.Close, index.RecordLength)) {
            loaded.errorText = ErrorText::FieldBeyondRecordLength;
            return loaded;
        }
        auto records = std::make_unique<BinaryRecords>();
        records->file = ReadOnlyFile(files);
        bool exists = false;
        if (!records->file.open(binaryIssueFilesOf(index.Path).dataFile, exists)) {
            loaded.errorText = ErrorText::CannotFindDataFile;
            return loaded;
        }
        std::int32_t recordCount = 0;
        if (readBinaryRecordCount(records->file, index.RecordLength, recordCount)) {
            index.RecordCount = recordCount;
            loaded.readAsIssue = true;
            loaded.binaryRecordCount = recordCount;
        }
        loadBinaryRecords(*records, index.RecordLength, 0,
                          records->file.size() / index.RecordLength + 1);
        loaded.decodedRecords = decodeIndexRecords(*records, index.IndexLayout);
        loaded.series = std::make_unique<LoadedBinarySeries>(
            *records, index.RecordCount, index.IndexLayout, loaded.decodedRecords.get());
        loaded.records = std::move(records);
    } else if (isTextDataType(index.DataType)) {
        // The index file gets the checks of every issue's file: one they refuse (a wrong
        // set-up, say) is not found; one of too few lines is found, and empty.
        auto file = std::make_unique<TextPriceFile>();
        std::string errorText;
        const bool opened = file->open(index.Path, errorText, files);
        if (!opened && errorText != ErrorText::TextTooFewLines) {
            loaded.errorText = errorText;
            return loaded;
        }
        loaded.found = true;
        loaded.readAsIssue = opened;
        index.RecordCount = static_cast<int>(
            std::min<std::int64_t>(file->lineCount(), std::numeric_limits<int>::max()));
        loaded.lines = std::make_unique<TextLines>(std::move(file));
        // Parsed whole once, so that the rows' computations only read it.
        loaded.parsedLines = std::make_unique<ParsedTextLines>(*loaded.lines);
        loaded.parsedLines->parseAll();
        const ParsedTextLines &parsed = *loaded.parsedLines;
        loaded.series = std::make_unique<LoadedTextSeries>(parsed, index.RecordCount);
    } else if (index.DataType == DataType::Csv) {
        auto file = std::make_unique<CsvPriceFile>();
        std::string text;
        if (!readCsvText(index.Path, files, text, loaded.errorText))
            return loaded;
        if (!file->openText(text, adjustedClose, loaded.errorText) && file->records().empty())
            return loaded;
        loaded.csvText = std::move(text);
        loaded.csvAdjustedClose = adjustedClose;
        loaded.found = true;
        loaded.errorText.clear();
        index.RecordCount = static_cast<int>(std::min<std::size_t>(
            file->records().size(), static_cast<std::size_t>(std::numeric_limits<int>::max())));
        loaded.series = std::make_unique<CsvPriceSeries>(file->records(), index.RecordCount);
        loaded.csv = std::move(file);
    }
    return loaded;
}

namespace {

// The cells of one row, filled by running each computed request through a computation.
class RowCells {
public:
    explicit RowCells(const std::vector<ColumnRequest> &requests)
        : m_requests(requests)
        , m_cells(requests.size()) {}

    const std::vector<ColumnRequest> &requests() const { return m_requests; }

    // compute(request, parameters, output) for every request the run computes.
    template <typename Compute> void each(Compute &&compute) {
        for (std::size_t i = 0; i < m_requests.size(); ++i) {
            if (!m_requests[i].computed)
                continue;
            m_cells[i].ran = true;
            m_cells[i].output = computeRequest(
                m_requests[i], [&](const EngineParameters &parameters, ComputationOutput &output) {
                    compute(m_requests[i], parameters, output);
                });
        }
    }

    // Every computed request answers the same text, an error or a note.
    void answerEach(const std::string &text) {
        each([&](const ColumnRequest &, const EngineParameters &, ComputationOutput &output) {
            output.ResultText = text;
        });
    }

    std::vector<CellOutcome> take() { return std::move(m_cells); }

private:
    const std::vector<ColumnRequest> &m_requests;
    std::vector<CellOutcome> m_cells;
};

void computeCellTextRow(const IssueRowInput &row, RowCells &cells) {
    cells.each(
        [&](const ColumnRequest &request, const EngineParameters &, ComputationOutput &output) {
            const ComparedCell compared =
                compareCellValue(row.cellText, request.comparison, request.operation);
            output.ResultText = compared.margin;
            output.PassCount = compared.passes ? 1 : 0;
        });
}

void computeBinaryRow(const IssueRowInput &row, const std::optional<CalendarDate> &asOf,
                      const LoadedIndex *index, FileOperations &files, IssueRowBuffers &buffers,
                      RowCells &cells) {
    if (row.layoutFailed) {
        cells.answerEach(row.layoutError);
        return;
    }
    const std::vector<ColumnRequest> &requests = cells.requests();
    BinaryIssue issue(row.issue, row.dataFile, lookbackOf(requests), asOf, files, buffers);
    if (row.isIndex && index && index->readAsIssue && index->records)
        issue.useRecords(*index->records, index->binaryRecordCount);
    // The first and the later passes read through layouts of their own.
    const std::unique_ptr<RegressionPasses> firstPasses = regressionPassesFor(requests);
    const std::unique_ptr<RegressionPasses> laterPasses = regressionPassesFor(requests);
    cells.each([&](const ColumnRequest &request, const EngineParameters &parameters,
                   ComputationOutput &output) {
        issue.compute(parameters, request.firstPass ? row.firstLayout : row.laterLayout,
                      descriptorOf(request.operation), index, output,
                      request.firstPass ? firstPasses.get() : laterPasses.get());
    });
}

// Every request computed over a text file's parsed lines, as of the run's date when
// asOfLines holds the count the file is cut to.
template <typename Parsed>
void computeTextLines(Parsed &parsed, std::int64_t lineCount, std::optional<std::int64_t> asOfLines,
                      const LoadedIndex *index, RegressionPasses *passes, RowCells &cells) {
    cells.each([&](const ColumnRequest &request, const EngineParameters &parameters,
                   ComputationOutput &output) {
        LoadedTextSeries series(parsed, lineCount);
        AsOfSeries asOfSeries(series, asOfLines.value_or(lineCount));
        PriceSeries &computed = asOfLines ? static_cast<PriceSeries &>(asOfSeries) : series;
        runPriceComputation(
            parameters, output, computed, PriceFileKind::Text, descriptorOf(request.operation),
            [index](std::string &text) { return openLoadedIndex(index, text); }, passes);
    });
}

// The index's own row of a text index, parsed whole when the index was read: only read
// here, as every row reads it.
void computeLoadedIndexRow(const std::optional<CalendarDate> &asOf, const LoadedIndex &index,
                           RowCells &cells) {
    const std::unique_ptr<RegressionPasses> passes = regressionPassesFor(cells.requests());
    const ParsedTextLines &parsed = *index.parsedLines;
    const std::int64_t lineCount = parsed.lineCount();
    // As of a date, the count the index was cut to when it was read.
    std::optional<std::int64_t> asOfLines;
    if (asOf && index.fullSeries) {
        if (!index.series) {
            cells.answerEach(EngineText::NoDataAtAsOf);
            return;
        }
        asOfLines = index.series->count();
    }
    computeTextLines(parsed, lineCount, asOfLines, &index, passes.get(), cells);
}

void computeTextFileRow(const IssueRowInput &row, const std::optional<CalendarDate> &asOf,
                        const LoadedIndex *index, FileOperations &files, IssueRowBuffers &buffers,
                        RowCells &cells) {
    const std::unique_ptr<RegressionPasses> passes = regressionPassesFor(cells.requests());
    auto file = std::make_unique<TextPriceFile>();
    file->setReadBuffer(std::move(buffers.textBytes));
    std::string errorText;
    if (row.dataFile.empty() || !file->open(row.dataFile, errorText, files)) {
        buffers.textBytes = file->takeReadBuffer();
        if (errorText.empty())
            errorText = ErrorText::TextCannotFindDataFile;
        cells.answerEach(errorText);
        return;
    }
    const std::int64_t lineCount = file->lineCount();
    TextLines lines(std::move(file));
    std::optional<std::int64_t> asOfLines;
    if (asOf)
        asOfLines = asOfLineCount(lines, lineCount, *asOf);
    if (asOf && !asOfLines) {
        cells.answerEach(EngineText::NoDataAtAsOf);
    } else {
        ParsedTextLines parsed(lines);
        // The windows of every request, parsed in one walk back from their end.
        const std::int64_t end = asOfLines.value_or(lineCount);
        parsed.parse(end - lookbackOf(cells.requests()), end);
        computeTextLines(parsed, lineCount, asOfLines, index, passes.get(), cells);
    }
    buffers.textBytes = lines.takeReadBuffer();
}

// Indexed once; every request computes as on a text file's lines, and only the lines of
// the windows they read are parsed.
void computeCsvRow(const IssueRowInput &row, const std::optional<CalendarDate> &asOf,
                   const LoadedIndex *index, FileOperations &files, RowCells &cells) {
    const std::vector<ColumnRequest> &requests = cells.requests();
    const std::unique_ptr<RegressionPasses> passes = regressionPassesFor(requests);
    IndexedCsvFile file;
    std::string errorText;
    const bool adjusted = !requests.empty() && requests.front().parameters.useAdjustedClose;
    // The index's own row reads the text read for the index.
    const bool fromIndex =
        row.isIndex && index && index->csv && index->csvAdjustedClose == adjusted;
    const bool opened =
        fromIndex ? file.openText(index->csvText, adjusted, errorText)
                  : !row.dataFile.empty() && file.open(row.dataFile, adjusted, errorText, files);
    if (!opened) {
        if (errorText.empty())
            errorText = ErrorText::TextCannotFindDataFile;
        cells.answerEach(errorText);
        return;
    }
    std::optional<std::int64_t> asOfRecords;
    if (asOf) {
        IndexedCsvSeries series(file);
        asOfRecords = asOfRecordCount(series, *asOf);
        if (!asOfRecords) {
            cells.answerEach(EngineText::NoDataAtAsOf);
            return;
        }
    }
    cells.each([&](const ColumnRequest &request, const EngineParameters &parameters,
                   ComputationOutput &output) {
        IndexedCsvSeries series(file);
        AsOfSeries asOfSeries(series, asOfRecords.value_or(series.count()),
                              asOf ? std::optional<float>(recordNumberOf(*asOf)) : std::nullopt);
        PriceSeries &computed = asOfRecords ? static_cast<PriceSeries &>(asOfSeries) : series;
        runPriceComputation(
            parameters, output, computed, PriceFileKind::Text, descriptorOf(request.operation),
            [index](std::string &text) { return openLoadedIndex(index, text); }, passes.get());
    });
}

std::vector<CellOutcome> computeRowCells(const IssueRowInput &row,
                                         const std::vector<ColumnRequest> &requests,
                                         const LoadedIndex *index, FileOperations &files,
                                         IssueRowBuffers &buffers) {
    RowCells cells(requests);
    const DataType dataType = row.issue.DataType;
    static const std::optional<CalendarDate> Latest;
    const std::optional<CalendarDate> &asOf =
        requests.empty() ? Latest : requests.front().parameters.asOf;
    if (row.issue.source == IssueSource::CellText)
        computeCellTextRow(row, cells);
    else if (isBinaryDataType(dataType))
        computeBinaryRow(row, asOf, index, files, buffers, cells);
    else if (isTextDataType(dataType) && row.isIndex && index && index->readAsIssue &&
             index->parsedLines)
        computeLoadedIndexRow(asOf, *index, cells);
    else if (isTextDataType(dataType))
        computeTextFileRow(row, asOf, index, files, buffers, cells);
    else if (dataType == DataType::Csv)
        computeCsvRow(row, asOf, index, files, cells);
    else
        // CSI, FutureSource and any other type: nothing is computed.
        cells.each([](const ColumnRequest &, const EngineParameters &, ComputationOutput &) {});
    return cells.take();
}

} // namespace

std::vector<CellOutcome> computeIssueRow(const IssueRowInput &row,
                                         const std::vector<ColumnRequest> &requests,
                                         const LoadedIndex *index, FileOperations &files,
                                         IssueRowBuffers &buffers) {
    try {
        return computeRowCells(row, requests, index, files, buffers);
    } catch (const std::bad_alloc &) {
        // A row there is not memory enough for gets an error text, not an abort of the run.
        std::vector<CellOutcome> cells(requests.size());
        for (std::size_t i = 0; i < requests.size(); ++i) {
            cells[i].ran = requests[i].computed;
            if (cells[i].ran)
                cells[i].output.ResultText = ErrorText::OutOfMemory;
        }
        return cells;
    }
}

} // namespace winnow
