// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/DataType.h"

#include <array>
#include <string>
#include <vector>

namespace winnow {

class FileOperations;
class PriceFileCache;

// Field positions (0-based field numbers) of the quantities in a binary price record.
struct FieldLayout {
    int Date = 0, Time = 0, Open = 0, High = 0, Low = 0, Close = 0, Vol = 0, Oi = 0;

    bool operator==(const FieldLayout &) const = default;
};

// One quantity of a layout: which of its positions.
using FieldPosition = int FieldLayout::*;

// Every quantity of a layout, in the order layout files' names for them are tried.
inline constexpr std::array<FieldPosition, 8> LayoutQuantities = {
    &FieldLayout::Date, &FieldLayout::Time,  &FieldLayout::Open, &FieldLayout::High,
    &FieldLayout::Low,  &FieldLayout::Close, &FieldLayout::Vol,  &FieldLayout::Oi};

// What one reading of a layout file puts into a layout: the quantities it names with their
// positions (without a layout file, the standard ones). The quantities it does not name keep
// whatever positions the layout held before. A quantity named twice takes the later position,
// as setting them in the order they are named would leave it. Plain values, no allocation: a
// run keeps one for each of its rows.
struct FieldLayoutChange {
    // Sets a quantity's position.
    void set(FieldPosition quantity, int position) {
        positions.*quantity = position;
        named.*quantity = 1;
    }
    // Forgets every quantity set.
    void clear() { named = FieldLayout{}; }

    void applyTo(FieldLayout &layout) const {
        for (FieldPosition quantity : LayoutQuantities) {
            if (named.*quantity)
                layout.*quantity = positions.*quantity;
        }
    }

    // The positions set, and 1 for each quantity set (0 for the others).
    FieldLayout positions;
    FieldLayout named;
};

// Reads an issue's field-layout file (the issue path followed by ".dop") into layout.
//
// dataType is the data type of the issue; only MetaStock and Computrac have
// layout files, any other type succeeds without reading. The k-th line that names one of
// "date", "time", "open", "high", "low", "close", "vol", "oi" (the text from the line's second
// character up to the next double quote, compared whole and ignoring case) puts that
// quantity into field k, for k below fieldCount. Quantities the file does not name keep the
// positions layout held before.
//
// The file is opened by its exact name first and then by a case-insensitive match in its
// directory. When it does not exist and fieldCount is 5 to 8, the standard layout of that
// field count is used (see setStandardFieldLayout).
//
// Returns true on success. On failure returns false and sets errorText to
// ErrorText::ParametersWrong (recordLength 0 or fieldCount below 1, nothing read) or
// ErrorText::CannotFindDopFile.
bool ReadFieldLayout(DataType dataType, const std::string &path, int recordLength, int fieldCount,
                     FieldLayout &layout, std::string &errorText);

// The same through a cache: a layout file whose name, size and modification time are as
// when it was last read is not read again, and the name it was found under is tried first.
bool ReadFieldLayout(DataType dataType, const std::string &path, int recordLength, int fieldCount,
                     FieldLayout &layout, std::string &errorText, PriceFileCache &cache);

// The same reading as the change it makes, for a run that applies it to several layouts.
bool readFieldLayoutChange(DataType dataType, const std::string &path, int recordLength,
                           int fieldCount, FieldLayoutChange &change, std::string &errorText,
                           PriceFileCache &cache);

// The same for a layout file already looked up: foundName is the name it was found under,
// empty when there is none.
bool readFoundFieldLayoutChange(DataType dataType, const std::string &foundName, int recordLength,
                                int fieldCount, FieldLayoutChange &change, std::string &errorText,
                                PriceFileCache &cache);
// The same without a cache: the file is read through files, from any thread (the layout
// pre-pass of a run reads each layout file once, on the run's worker threads).
bool readFoundFieldLayoutChange(DataType dataType, const std::string &foundName, int recordLength,
                                int fieldCount, FieldLayoutChange &change, std::string &errorText,
                                FileOperations &files);

// Sets the positions of the standard record of fieldCount fields, as vendor directories
// without layout files hold them:
//   5: date, open, high, low, close
//   6: date, open, high, low, close, vol
//   7: date, open, high, low, close, vol, oi
//   8: date, time, open, high, low, close, vol, oi
// Returns false and leaves layout alone for any other field count.
bool setStandardFieldLayout(int fieldCount, FieldLayout &layout);

} // namespace winnow
