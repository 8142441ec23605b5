// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/FieldLayout.h"

#include "app/AsciiCase.h"
#include "marketdata/ErrorTexts.h"
#include "marketdata/PriceFileCache.h"
#include "marketdata/ReadOnlyFile.h"
#include "marketdata/TextModeLineReader.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace winnow {

namespace {

// One read takes at most this many characters; a longer physical line is read in pieces,
// each taken as a line of its own.
constexpr std::size_t LayoutLineLength = 179;

// The names of the quantities of LayoutQuantities, in its order.
constexpr std::array<std::string_view, LayoutQuantities.size()> QuantityNames = {
    "date", "time", "open", "high", "low", "close", "vol", "oi"};

bool isTrailingSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool equalsIgnoringCase(std::string_view text, std::string_view lowerName) {
    return equalsIgnoringAsciiCase(text, lowerName);
}

// The quantity one line names, or nullptr for a comment, an empty line or an unknown name.
FieldPosition quantityOfLine(std::string_view line) {
    // The reader sees the line as a C string: a zero byte ends it.
    const std::size_t zero = line.find('\0');
    if (zero != std::string_view::npos)
        line = line.substr(0, zero);
    while (!line.empty() && isTrailingSpace(line.back()))
        line.remove_suffix(1);
    if (line.empty() || line.front() == '#')
        return nullptr;
    std::string_view name = line.substr(1);
    const std::size_t quote = name.find('"');
    if (quote != std::string_view::npos)
        name = name.substr(0, quote);
    for (std::size_t i = 0; i < QuantityNames.size(); ++i) {
        if (equalsIgnoringCase(name, QuantityNames[i]))
            return LayoutQuantities[i];
    }
    return nullptr;
}

void applyPositions(const std::vector<FieldPosition> &named, FieldLayoutChange &change) {
    change.clear();
    for (std::size_t field = 0; field < named.size(); ++field)
        change.set(named[field], static_cast<int>(field));
}

// The standard layout of fieldCount fields as a change: the quantities that
// setStandardFieldLayout sets, found by setting two layouts that differ everywhere.
bool standardLayoutChange(int fieldCount, FieldLayoutChange &change) {
    FieldLayout low;
    FieldLayout high;
    for (FieldPosition quantity : LayoutQuantities) {
        low.*quantity = -1;
        high.*quantity = -2;
    }
    if (!setStandardFieldLayout(fieldCount, low) || !setStandardFieldLayout(fieldCount, high))
        return false;
    change.clear();
    for (FieldPosition quantity : LayoutQuantities) {
        if (low.*quantity == high.*quantity)
            change.set(quantity, low.*quantity);
    }
    return true;
}

// Reads the layout file found under foundName (empty: there is none).
// Reads the positions an open layout file names. Only the first fieldCount matching lines
// assign positions, so reading stops there. Returns false when the file cannot be read to its
// end: such a file tells no layout.
bool readNamedPositions(ReadOnlyFile &file, int fieldCount, std::vector<FieldPosition> &named) {
    TextModeLineReader reader(file);
    std::string line;
    while (static_cast<int>(named.size()) < fieldCount && reader.readLine(LayoutLineLength, line)) {
        if (const FieldPosition quantity = quantityOfLine(line))
            named.push_back(quantity);
    }
    return !file.failed();
}

// The outcome of a lookup that needs no layout file: wrong parameters fail, and the data
// types without layout files keep the layout as it is. Nothing when a layout file is needed.
std::optional<bool> settledWithoutFile(DataType dataType, int recordLength, int fieldCount,
                                       FieldLayoutChange &change, std::string &errorText) {
    change.clear();
    if (recordLength == 0 || fieldCount < 1) {
        errorText = ErrorText::ParametersWrong;
        return false;
    }
    if (!isBinaryDataType(dataType))
        return true;
    return std::nullopt;
}

// Applies the positions the cache keeps for the layout file name, when the file is the one
// read before (same size and modification time). Returns false when it is not known.
bool applyCachedLayout(PriceFileCache &cache, FileOperations &files, const std::string &name,
                       int fieldCount, FieldLayoutChange &change) {
    FileStamp stamp;
    if (!stampOfRegularFile(name, stamp, files))
        return false;
    const std::vector<FieldPosition> *named = cache.findLayout(name, stamp, fieldCount);
    if (!named)
        return false;
    applyPositions(*named, change);
    return true;
}

// Reads the named positions of the layout file an open tried to open into change, and keeps
// them in the cache when there is one.
bool readOpenedLayout(ReadOnlyFile &file, bool opened, bool exists, int fieldCount,
                      FieldLayoutChange &change, std::string &errorText, PriceFileCache *cache) {
    if (!opened) {
        // Real vendor directories often come without layout files; their records then have
        // the standard field order of their field count.
        if (!exists && standardLayoutChange(fieldCount, change))
            return true;
        errorText = ErrorText::CannotFindDopFile;
        return false;
    }
    std::vector<FieldPosition> named;
    if (!readNamedPositions(file, fieldCount, named)) {
        errorText = ErrorText::CannotFindDopFile;
        return false;
    }
    applyPositions(named, change);
    if (cache)
        cache->storeLayout(file.path(), file.stamp(), fieldCount, std::move(named));
    return true;
}

bool readFoundFieldLayout(DataType dataType, const std::string &foundName, int recordLength,
                          int fieldCount, FieldLayoutChange &change, std::string &errorText,
                          PriceFileCache *cache, FileOperations &files) {
    if (const std::optional<bool> settled =
            settledWithoutFile(dataType, recordLength, fieldCount, change, errorText))
        return *settled;
    if (cache && !foundName.empty() &&
        applyCachedLayout(*cache, files, foundName, fieldCount, change))
        return true;
    ReadOnlyFile file(files);
    bool exists = false;
    const bool opened = !foundName.empty() && file.openExactly(foundName, exists);
    return readOpenedLayout(file, opened, exists, fieldCount, change, errorText, cache);
}

bool readFieldLayout(DataType dataType, const std::string &path, int recordLength, int fieldCount,
                     FieldLayoutChange &change, std::string &errorText, PriceFileCache *cache) {
    if (const std::optional<bool> settled =
            settledWithoutFile(dataType, recordLength, fieldCount, change, errorText))
        return *settled;
    if (cache) {
        // A layout file read before at the same size and modification time is not read again.
        const std::string *found = cache->knownName(path);
        if (found && applyCachedLayout(*cache, cache->files(), *found, fieldCount, change))
            return true;
    }
    ReadOnlyFile file;
    bool exists = false;
    const bool opened = cache ? cache->open(path, file, exists) : file.open(path, exists);
    return readOpenedLayout(file, opened, exists, fieldCount, change, errorText, cache);
}

} // namespace

bool ReadFieldLayout(DataType dataType, const std::string &path, int recordLength, int fieldCount,
                     FieldLayout &layout, std::string &errorText) {
    FieldLayoutChange change;
    if (!readFieldLayout(dataType, path, recordLength, fieldCount, change, errorText, nullptr))
        return false;
    change.applyTo(layout);
    return true;
}

bool ReadFieldLayout(DataType dataType, const std::string &path, int recordLength, int fieldCount,
                     FieldLayout &layout, std::string &errorText, PriceFileCache &cache) {
    FieldLayoutChange change;
    if (!readFieldLayout(dataType, path, recordLength, fieldCount, change, errorText, &cache))
        return false;
    change.applyTo(layout);
    return true;
}

bool readFieldLayoutChange(DataType dataType, const std::string &path, int recordLength,
                           int fieldCount, FieldLayoutChange &change, std::string &errorText,
                           PriceFileCache &cache) {
    return readFieldLayout(dataType, path, recordLength, fieldCount, change, errorText, &cache);
}

bool readFoundFieldLayoutChange(DataType dataType, const std::string &foundName, int recordLength,
                                int fieldCount, FieldLayoutChange &change, std::string &errorText,
                                PriceFileCache &cache) {
    return readFoundFieldLayout(dataType, foundName, recordLength, fieldCount, change, errorText,
                                &cache, cache.files());
}

bool readFoundFieldLayoutChange(DataType dataType, const std::string &foundName, int recordLength,
                                int fieldCount, FieldLayoutChange &change, std::string &errorText,
                                FileOperations &files) {
    return readFoundFieldLayout(dataType, foundName, recordLength, fieldCount, change, errorText,
                                nullptr, files);
}

bool setStandardFieldLayout(int fieldCount, FieldLayout &layout) {
    switch (fieldCount) {
    case 5:
    case 6:
    case 7:
        layout.Date = 0;
        layout.Open = 1;
        layout.High = 2;
        layout.Low = 3;
        layout.Close = 4;
        if (fieldCount >= 6)
            layout.Vol = 5;
        if (fieldCount == 7)
            layout.Oi = 6;
        return true;
    case 8:
        layout.Date = 0;
        layout.Time = 1;
        layout.Open = 2;
        layout.High = 3;
        layout.Low = 4;
        layout.Close = 5;
        layout.Vol = 6;
        layout.Oi = 7;
        return true;
    default:
        return false;
    }
}

} // namespace winnow
