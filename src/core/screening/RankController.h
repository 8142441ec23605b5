// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "screening/ActiveWorksheet.h"
#include "screening/IndicatorColor.h"
#include "screening/RankService.h"

#include <functional>
#include <optional>
#include <string>

namespace winnow {

struct ScreeningState;
class Sheet;
class SheetSelection;
class UserInteraction;

// The "Rank Selected Column" dialog: sorts the issue rows of the active worksheet by one
// column, highest or lowest first, keeps all rows, the top N rows or the top N percent,
// optionally numbers the rows in a new column, in the same or a new worksheet. The index
// row takes no part: it ends as row 1, labelled "index", with its own value. The dialog keeps
// its choices and the column to rank; a ranking is a RankRequest built from them and carried
// out by rankRows.
class RankController {
public:
    enum class Keep { AllRows, TopRows, TopPercent };

    RankController(ScreeningState &screening, UserInteraction &user);

    // Opening: the choices descending, All Rows and Same; the fields propose N and the
    // percentage; the column is the selected one, kept within the signal columns.
    void open(const ActiveWorksheet *active);

    // A click in a worksheet's grid while the dialog is open: its selected column becomes
    // the column to rank.
    void columnClicked(const Sheet &sheet, const SheetSelection &selection);

    // The fields, as typed.
    const std::string &columnText() const { return m_columnText; }
    void setColumnText(const std::string &text) { m_columnText = text; }
    const std::string &topRowsText() const { return m_topRowsText; }
    void setTopRowsText(const std::string &text) { m_topRowsText = text; }
    const std::string &topPercentText() const { return m_topPercentText; }
    void setTopPercentText(const std::string &text) { m_topPercentText = text; }
    // The heading of the chosen column.
    const std::string &label() const { return m_label; }

    // The buttons.
    void descending();
    void ascending();
    void allRows();
    void topRows();
    void topPercent();
    void same();
    void newSpreadsheet();
    void toggleIncludeRankOrder();
    void setDefaults();
    void rank(const ActiveWorksheet *active);
    void close() { m_closed = true; }

    Keep keep() const;
    // The column the next ranking sorts by, until the column field is read.
    int compareColumn() const { return m_compareColumn; }
    bool isAscending() const { return m_ascending; }
    bool outputsToSame() const { return m_outputToSame; }

    // The indicators.
    IndicatorColor descendingIndicator() const;
    IndicatorColor ascendingIndicator() const;
    IndicatorColor allRowsIndicator() const;
    IndicatorColor topRowsIndicator() const;
    IndicatorColor topPercentIndicator() const;
    IndicatorColor sameIndicator() const;
    IndicatorColor newSpreadsheetIndicator() const;
    IndicatorColor includeRankOrderIndicator() const;

    const std::string &status() const { return m_status; }
    // Told of every ranking done, with the worksheet ranked (the new one, for output to a new
    // worksheet) and its request, so the program can keep the step.
    void setDoneListener(std::function<void(Sheet &, const RankRequest &)> listener) {
        m_doneListener = std::move(listener);
    }
    void setStatusListener(std::function<void(const std::string &)> listener) {
        m_statusListener = std::move(listener);
    }

    bool isClosed() const { return m_closed; }

private:
    void setKeep(Keep keep);
    void showColumn(const Sheet &sheet, int column);
    void setStatus(const std::string &text);

    ScreeningState *m_screening;
    UserInteraction *m_user;
    std::string m_columnText;
    std::string m_topRowsText;
    std::string m_topPercentText;
    std::string m_label;
    std::string m_status;
    std::function<void(const std::string &)> m_statusListener;
    std::function<void(Sheet &, const RankRequest &)> m_doneListener;
    bool m_closed = false;
    bool m_ascending = false;
    bool m_outputToSame = true;
    int m_compareColumn = 8;
};

} // namespace winnow
