// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "marketdata/PriceRecord.h"
#include "marketdata/RecordWindow.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace winnow {

// The items a window read: slot k is the k-th position read from the window's first position
// on that lies inside the file, oldest first; an empty slot is a line that does not hold its
// five numbers. Positions past the end of the file have no slot.
using PriceWindow = std::vector<std::optional<PriceRecord>>;

// A price file opened for one computation and read in windows counted back from its end:
// the binary records of a MetaStock or Computrac issue, or the lines of a text issue.
class PriceSeries {
public:
    virtual ~PriceSeries() = default;

    // The count the windows are counted back from: RecordCount (header included) or the
    // number of lines.
    virtual std::int64_t count() const = 0;

    // Record 1 of a binary file, line 0 of a text file.
    virtual std::int64_t firstDataItem() const = 0;

    // Reads the window's positions that lie inside the file into window (replacing it).
    virtual void read(const RecordWindow &range, PriceWindow &window) = 0;

    // The window of length items ending endBack back.
    RecordWindow windowEndingBack(std::int64_t length, std::int64_t endBack) const {
        return winnow::windowEndingBack(count(), length, endBack, firstDataItem());
    }

    // The single item back items before the last, clamped to the first data item.
    std::optional<PriceRecord> itemBack(std::int64_t back) {
        return itemAt(winnow::itemBack(count(), back, firstDataItem()));
    }

    // The item at a position; nothing when it cannot be read. A series that holds its items
    // gives one without a window.
    virtual std::optional<PriceRecord> itemAt(std::int64_t position) {
        PriceWindow window;
        read({position, 1}, window);
        if (window.empty())
            return std::nullopt;
        return window.front();
    }
};

} // namespace winnow
