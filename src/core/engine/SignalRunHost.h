// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/RerunColumns.h"

#include <cstddef>
#include <string>
#include <vector>

namespace winnow {

struct OperationState;
struct FieldLayout;
class Sheet;
class UserInteraction;

// What a run taken in steps needs of the driver that started it, besides the plain values it
// was started with: the worksheet and the driver's working record it writes on the owning thread,
// and the driver's own parts of a run's end. The driver outlives its runs.
class SignalRunHost {
public:
    virtual Sheet &runSheet() = 0;
    virtual OperationState &runState() = 0;
    virtual UserInteraction &runUser() = 0;
    // The issue rows the driver counts now.
    virtual int runRowCount() const = 0;
    // The parameters of the signal columns the driver made, for a rerun to tell its column.
    virtual ColumnParameters &runColumnParameters() = 0;
    // Keeps the layout a run's pre-pass left for the driver's next run.
    virtual void keepRunLayout(const FieldLayout &layout) = 0;
    // Places the run's columns from firstColumn on under their headings; returns the indices
    // of the columns placed (those holding any value).
    virtual std::vector<std::size_t> placeRunColumns(int firstColumn,
                                                     const std::vector<std::string> &headings) = 0;
    // A filter's end: keeps the rows that passed (passed[row], counted from 1) and settles
    // the filter column; returns what the filter operation returns.
    virtual int keepRunPassingRows(const std::string &name, const std::vector<bool> &passed) = 0;
    // A histogram's end, as the driver ends an operation; returns what the operation returns.
    virtual int finishRunOperation() = 0;

protected:
    ~SignalRunHost() = default;
};

} // namespace winnow
