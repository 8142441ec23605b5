// SPDX-License-Identifier: GPL-3.0-or-later
#include "audit/AuditSource.h"

#include "engine/LoadedBinarySeries.h"
#include "marketdata/BinaryIssueFiles.h"
#include "marketdata/BinaryPriceFile.h"
#include "marketdata/CsvPriceFile.h"
#include "marketdata/ErrorTexts.h"
#include "marketdata/FieldLayout.h"
#include "marketdata/TextPriceFile.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string_view>

namespace winnow {

namespace {

// Reads the number a cell begins with, after blanks and tabs. std::from_chars leaves value alone
// when it fails, so an empty cell, "abc" or a number too large for int gives 0, while "28 bytes"
// gives 28.
int leadingNumber(const std::string &text) {
    const std::size_t first = text.find_first_not_of(" \t");
    int value = 0;
    if (first != std::string::npos)
        std::from_chars(text.data() + first, text.data() + text.size(), value);
    return value;
}

// Cuts the file name at its last dot: "data/A.B.csv" gives "A.B". A name whose only dot comes
// first, such as ".MWD", is kept whole, so the result is not left empty.
std::string fileStem(const std::string &path) {
    std::string name = std::filesystem::path(path).filename().string();
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Works from the cheapest check to the dearest: the record shape, the layout, the header's count,
// then the records. The first step that fails ends the read with its errorText.
bool readBinarySeries(const AuditSource &source, FileOperations &files,
                      DirectoryListings::Lookup &directories, AuditedSeries &series,
                      std::string &errorText) {
    const int recordLength = source.recordLength;
    // A cell without a number arrives here as 0. It must be turned away before the file size is
    // divided by recordLength below.
    if (recordLength < 1) {
        errorText = ErrorText::ParametersWrong;
        return false;
    }
    if (recordLength > BinaryPriceFile::MaxRecordLength) {
        errorText = ErrorText::RecordLengthAbove64;
        return false;
    }
    const BinaryIssueFiles issueFiles = binaryIssueFilesOf(source.path);
    FieldLayoutChange change;
    // Without a field count no directory is searched, and the layout reader gets an empty file
    // name.
    const std::string layoutFile =
        source.fieldCount < 1 ? std::string() : directories.locate(issueFiles.layoutFile);
    if (!readFoundFieldLayoutChange(source.dataType, layoutFile, recordLength, source.fieldCount,
                                    change, errorText, files))
        return false;
    FieldLayout layout;
    change.applyTo(layout);
    // Date and Close are the two fields required to lie within the record; the others are not
    // tested here.
    if (!fieldWithinRecord(layout.Date, recordLength) ||
        !fieldWithinRecord(layout.Close, recordLength)) {
        errorText = ErrorText::FieldBeyondRecordLength;
        return false;
    }
    BinaryRecords records;
    records.file = ReadOnlyFile(files);
    // The series lends its buffer to the loader and gets it back by the swap after loading, so the
    // room already allocated serves the next file.
    records.bytes.swap(series.readBuffer);
    bool exists = false;
    if (!records.file.open(issueFiles.dataFile, exists)) {
        errorText = ErrorText::CannotFindDataFile;
        return false;
    }
    std::int32_t recordCount = 0;
    if (!readBinaryRecordCount(records.file, recordLength, recordCount)) {
        errorText = ErrorText::CannotReadFirstRecord;
        return false;
    }
    // The records the header counts (as every computation takes them), never more than the
    // file holds.
    const std::int64_t held = records.file.size() / recordLength - 1;
    // Both counts include the header record, hence the - 1 on each. With records of 28 bytes, a
    // file of 2800 bytes holds 99 after its header; a header count of 121 would ask for 120, and
    // 99 are loaded.
    const std::int64_t count = std::min<std::int64_t>(std::int64_t{recordCount} - 1, held);
    // A file with a header alone loads nothing and still counts as read, with an empty series.
    if (count > 0) {
        loadBinaryRecords(records, recordLength, 1, count);
        decodeLoadedRecords(records, layout, series.records);
    }
    series.readBuffer.swap(records.bytes);
    return true;
}

bool readTextSeries(const AuditSource &source, FileOperations &files, AuditedSeries &series,
                    std::string &errorText) {
    TextPriceFile file;
    file.setReadBuffer(std::move(series.readBuffer));
    if (!file.open(source.path, errorText, files)) {
        // The buffer was moved into file, so it has to be taken back on this path as well as at
        // the end.
        series.readBuffer = file.takeReadBuffer();
        return false;
    }
    // Every line parsed in one forward walk over the bytes read, plain numbers by the
    // engine's short loop, each data line's record put straight into the series (whose room
    // is kept from file to file): as a computation reads them, a line is a record when it
    // begins with its five numbers, its open left at 0.
    series.records.reserve(static_cast<std::size_t>(std::max<std::int64_t>(file.lineCount(), 0)));
    std::string_view rest = file.content();
    while (!rest.empty()) {
        const std::size_t feed = rest.find('\n');
        // The length takes in the line feed, so each pass removes at least one character and the
        // loop ends; a last line without a line feed runs to the end of the content.
        const std::size_t length = feed == std::string_view::npos ? rest.size() : feed + 1;
        PriceRecord parsed;
        if (ParseDataLine(rest.substr(0, length), parsed) == 5)
            series.records.push_back(parsed);
        rest.remove_prefix(length);
    }
    series.readBuffer = file.takeReadBuffer();
    return true;
}

bool readCsvSeries(const AuditSource &source, bool adjustedClose, FileOperations &files,
                   AuditedSeries &series, std::string &errorText) {
    std::string text;
    if (!readCsvText(source.path, files, text, errorText))
        return false;
    CsvPriceFile file;
    // A failed open is fatal only when it left no records. Otherwise the records it did give are
    // audited, and the error text is cleared below.
    if (!file.openText(text, adjustedClose, errorText) && file.records().empty())
        return false;
    errorText.clear();
    series.records = file.records();
    // The records come already sorted by date, so comparing neighbours can't show how the file
    // itself was ordered. checkOrder reports that from these two counts.
    series.reorderedLines = file.reorderedLines();
    series.mergedLines = file.mergedLines();
    if (series.symbol.empty())
        series.symbol = file.ticker();
    return true;
}

} // namespace

AuditSource auditSourceOfRow(const IssueRow &row, const std::filesystem::path &base) {
    AuditSource source;
    source.dataType = dataTypeOfName(row.dataType);
    source.path = row.path;
    // An empty path stays empty instead of becoming base itself, because auditSourcesOfSheet
    // passes over rows without a path. With base "/data", "us/A.TXT" becomes "/data/us/A.TXT".
    if (!base.empty() && !source.path.empty() && source.path.front() != '/')
        source.path = (base / source.path).string();
    source.symbol = row.symbol;
    source.issue = row.name;
    source.periodicity = row.periodicity;
    if (isBinaryDataType(source.dataType)) {
        source.recordLength = leadingNumber(row.recordLength);
        source.fieldCount = leadingNumber(row.fieldCount);
    } else if (isTextDataType(source.dataType)) {
        // A text row's other columns are empty: the file names the issue.
        source.symbol = fileStem(row.path);
        // With no periodicity, isDaily judges the series by the spacing of its dates.
        source.periodicity.clear();
    }
    // Unlike a text row, a CSV row keeps the symbol its listing gives; the file name only fills a
    // blank.
    if (source.dataType == DataType::Csv && source.symbol.empty())
        source.symbol = fileStem(row.path);
    if (source.issue.empty())
        source.issue = std::filesystem::path(row.path).filename().string();
    return source;
}

std::vector<AuditSource> auditSourcesOfSheet(const Sheet &sheet, int first, int last,
                                             const std::filesystem::path &base) {
    std::vector<AuditSource> sources;
    // Rows count from 1 and last is included; a first above last gives no sources.
    for (int row = std::max(first, 1); row <= last; ++row) {
        const IssueRow issueRow = readIssueRow(sheet, row);
        AuditSource source = auditSourceOfRow(issueRow, base);
        if (source.dataType == DataType::Unknown || issueRow.path.empty())
            continue;
        // Skipped rows make a source's index differ from its row, so the row is stored for
        // AuditResult::findingsOfRow to match on.
        source.row = row;
        sources.push_back(std::move(source));
    }
    return sources;
}

bool readAuditedSeries(const AuditSource &source, bool adjustedClose, FileOperations &files,
                       DirectoryListings::Lookup &directories, AuditedSeries &series,
                       std::string &errorText) {
    // The series' room is kept from file to file.
    series.records.clear();
    // A worker reuses one series for many files: counts left from a CSV file would show up as
    // order findings of the next one.
    series.reorderedLines = 0;
    series.mergedLines = 0;
    series.symbol = source.symbol;
    series.issue = source.issue;
    series.periodicity = source.periodicity;
    if (isBinaryDataType(source.dataType))
        return readBinarySeries(source, files, directories, series, errorText);
    if (isTextDataType(source.dataType))
        return readTextSeries(source, files, series, errorText);
    if (source.dataType == DataType::Csv)
        return readCsvSeries(source, adjustedClose, files, series, errorText);
    // Other types succeed with an empty series. The checks on records then find nothing, but
    // auditAcrossSeries still compares the symbol with those of other sources.
    return true;
}

} // namespace winnow
