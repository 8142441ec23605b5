// SPDX-License-Identifier: GPL-3.0-or-later
#include "sweep/IssueHistory.h"

#include "app/DataType.h"
#include "engine/AsOfSeries.h"
#include "engine/LoadedBinarySeries.h"
#include "marketdata/BinaryIssueFiles.h"
#include "marketdata/BinaryPriceFile.h"
#include "marketdata/CsvPriceFile.h"
#include "marketdata/ErrorTexts.h"
#include "marketdata/FieldLayout.h"
#include "marketdata/PriceFileCache.h"
#include "marketdata/TextPriceFile.h"

#include <charconv>

namespace winnow {

namespace {

// Skips leading spaces and reads the digits up to the first other character, so "  28 bytes" gives
// 28. Blank text, text without a number and a number too large for int all give 0, because
// from_chars leaves its target unchanged when it fails.
int leadingNumber(const std::string &text) {
    int number = 0;
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return 0;
    std::from_chars(text.data() + first, text.data() + text.size(), number);
    return number;
}

// Adds to both vectors or to neither, so dates[k] and closes[k] describe the same record.
// forwardReturn depends on this: it takes an index found in dates and uses it in closes.
void addRecord(IssueHistory &history, std::optional<CalendarDate> date, double close) {
    if (!date)
        return;
    history.dates.push_back(*date);
    history.closes.push_back(close);
}

void readBinary(IssueHistory &history, const IssueRow &row, const std::string &path,
                PriceFileCache &cache) {
    const DataType dataType = dataTypeOfName(row.dataType);
    const int recordLength = leadingNumber(row.recordLength);
    const int fieldCount = leadingNumber(row.fieldCount);
    const BinaryIssueFiles files = binaryIssueFilesOf(path);
    FieldLayout layout;
    FieldLayoutChange change;
    std::string errorText;
    if (!readFieldLayoutChange(dataType, files.layoutFile, recordLength, fieldCount, change,
                               errorText, cache)) {
        history.errorText = errorText;
        return;
    }
    change.applyTo(layout);
    // A blank record length came out of leadingNumber as 0 and is turned away here, before it
    // sizes a read. Date and Close are checked because they are the two fields kept below.
    if (recordLength < 1 || recordLength > BinaryPriceFile::MaxRecordLength ||
        !fieldWithinRecord(layout.Date, recordLength) ||
        !fieldWithinRecord(layout.Close, recordLength)) {
        history.errorText = ErrorText::ParametersWrong;
        return;
    }
    BinaryRecords records;
    records.file = ReadOnlyFile(cache.files());
    bool exists = false;
    // Record 0 is not loaded, so a count of 101 loads 100 records, 1 to 100. A count too small to
    // hold a data record is clamped to loading none.
    std::int32_t count = 0;
    if (!records.file.open(files.dataFile, exists) ||
        !readBinaryRecordCount(records.file, recordLength, count)) {
        history.errorText = ErrorText::CannotFindDataFile;
        return;
    }
    // The records the engine counts back from: 1 to the header's count less one.
    loadBinaryRecords(records, recordLength, FirstBinaryDataRecord,
                      std::max<std::int64_t>(count - FirstBinaryDataRecord, 0));
    std::vector<PriceRecord> decoded;
    decodeLoadedRecords(records, layout, decoded);
    for (const PriceRecord &record : decoded)
        addRecord(history, dateOfRecordNumber(record.Date), record.Close);
}

void readText(IssueHistory &history, const std::string &path, PriceFileCache &cache) {
    TextPriceFile file;
    std::string errorText;
    if (!file.open(path, errorText, cache.files())) {
        history.errorText = errorText;
        return;
    }
    for (std::int64_t k = 0; k < file.lineCount(); ++k) {
        // Declared inside the loop so that a line starts from a blank record and takes no value
        // over from the line before it.
        PriceRecord record;
        if (!file.readLine(k, record))
            continue;
        addRecord(history, dateOfTextToken(file.line(k)), record.Close);
    }
}

void readCsv(IssueHistory &history, const std::string &path, bool adjustedClose,
             PriceFileCache &cache) {
    std::string text;
    if (!readCsvText(path, cache.files(), text, history.errorText))
        return;
    CsvPriceFile file;
    std::string errorText;
    // A failed parse is an error only when it produced no records. If some were read before the
    // failure, they are kept and errorText stays empty.
    if (!file.openText(text, adjustedClose, errorText) && file.records().empty()) {
        history.errorText = errorText;
        return;
    }
    for (const PriceRecord &record : file.records())
        addRecord(history, dateOfRecordNumber(record.Date), record.Close);
}

} // namespace

// Nothing here sorts the dates: the front is the earliest because the records were added in file
// order, oldest first.
std::optional<CalendarDate> IssueHistory::firstDate() const {
    if (dates.empty())
        return std::nullopt;
    return dates.front();
}

std::optional<CalendarDate> IssueHistory::lastDate() const {
    if (dates.empty())
        return std::nullopt;
    return dates.back();
}

std::optional<std::size_t> IssueHistory::recordAsOf(const CalendarDate &date) const {
    const std::optional<std::int64_t> count =
        asOfCount(0, static_cast<std::int64_t>(dates.size()), date,
                  [this](std::int64_t k) -> std::optional<CalendarDate> {
                      return dates[static_cast<std::size_t>(k)];
                  });
    if (!count)
        return std::nullopt;
    // The count takes in the record sought, so its index is one less: a count of 250 means record
    // 249.
    return static_cast<std::size_t>(*count - 1);
}

std::optional<double> IssueHistory::forwardReturn(const CalendarDate &date, int hold) const {
    const std::optional<std::size_t> at = recordAsOf(date);
    // The order matters: the index is tested before it is dereferenced, and a negative hold is
    // refused before the cast would turn it into a huge unsigned number. With 10 records and the
    // date at index 6, a hold of 3 reads index 9 and a hold of 4 gives nothing.
    if (!at || hold < 0 || *at + static_cast<std::size_t>(hold) >= closes.size())
        return std::nullopt;
    const double start = closes[*at];
    if (start == 0.0)
        return std::nullopt;
    // A start of 50 and a later close of 53 give 6 percent; a hold of 0 gives 0.
    return (closes[*at + static_cast<std::size_t>(hold)] / start - 1.0) * 100.0;
}

IssueHistory readIssueHistory(const IssueRow &row, const std::filesystem::path &base,
                              bool adjustedClose, PriceFileCache &cache) {
    IssueHistory history;
    std::filesystem::path path(row.path);
    // With an empty base a relative path is left as it is, so it is resolved against the working
    // directory.
    if (path.is_relative() && !base.empty())
        path = base / path;
    const DataType dataType = dataTypeOfName(row.dataType);
    if (isBinaryDataType(dataType))
        readBinary(history, row, path.string(), cache);
    else if (isTextDataType(dataType))
        readText(history, path.string(), cache);
    else if (dataType == DataType::Csv)
        readCsv(history, path.string(), adjustedClose, cache);
    else
        history.errorText = "Error - Unknown data type";
    return history;
}

} // namespace winnow
