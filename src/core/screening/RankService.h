// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "screening/ActiveWorksheet.h"

#include <functional>
#include <string>

namespace winnow {

class UserInteraction;

// Which rows a ranking keeps.
enum class RankKeep { AllRows, TopRows, TopPercent };

// One ranking, as the Rank dialog or the batch tool gives it: the column, the order, the rows
// kept (topRows or topPercent for the choices that read them), whether the rows are numbered
// in a new column, and whether the worksheet itself or a copy in a new one is ranked. status
// hears the status texts of the run.
struct RankRequest {
    int column = 8;
    bool ascending = false;
    RankKeep keep = RankKeep::AllRows;
    int topRows = 5;
    int topPercent = 10;
    bool includeRankOrder = false;
    bool outputToSame = true;
    std::function<void(const std::string &)> status;
};

// What a ranking did. keptRows is the number of rows kept (the row count for All Rows);
// selectedColumn the column selected afterwards (the rank-order column when there is one).
struct RankResult {
    enum class Status {
        Done,
        // The worksheet has no rows or columns: nothing changed, nothing was said.
        NothingToRank,
        // Top Rows below 1, a percentage that keeps no row, a column outside the sheet, or no
        // new worksheet to rank into: nothing changed, after a beep and a status text.
        Refused,
    };
    Status status = Status::NothingToRank;
    int keptRows = 0;
    int selectedColumn = 0;
    // The worksheet ranked: the active one, or the new one it was ranked into (null when the
    // ranking was not done).
    Sheet *target = nullptr;

    bool done() const { return status == Status::Done; }
};

// Sorts the issue rows of the worksheet by one column, highest or lowest first, keeps the
// rows asked for and optionally numbers them in a new column. The index row takes no part:
// it ends as row 1, labelled "index", with its own value. Sets the driver's row count and
// index row; a ranking into a new worksheet leaves them to that worksheet's view.
RankResult rankRows(const RankRequest &request, const ActiveWorksheet &active,
                    UserInteraction &user);

} // namespace winnow
