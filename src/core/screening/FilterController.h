// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/OperationCatalog.h"
#include "engine/RunScheduler.h"
#include "screening/ActiveWorksheet.h"
#include "screening/FilterService.h"
#include "screening/IndicatorColor.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace winnow {

struct EngineParameters;
struct ScreeningState;
class Settings;
class Sheet;
class SheetSelection;
class UserInteraction;
struct RunProgress;

// The "Filtering Signals" dialog: narrows the issue rows of the active worksheet to those
// that meet up to seven conditions, applied one after another in a fixed order, each to the
// rows the earlier ones left, in the worksheet itself or in a copy. Each condition is one
// filter operation of the row operation driver, which computes a margin per row, sorts the
// passing rows to the top under the index row and clears the others.
//
// With a task poster (the desktop program's event loop), the rows of each signal condition
// are computed on a thread of their own and filter() returns at once: the margins reach the
// worksheet in row order through the tasks posted back, a condition keeps its passing rows
// on a turn of its own, and the next condition starts on the turn after. The conditions
// selected when the run starts are the run's; each reads its fields as it starts, so the view
// keeps them as they are until the run ends. "Close" lets a run go on to its end, which is the
// end a run without a poster comes to. Without a poster a run is done when filter() returns.
class FilterController {
public:
    // The conditions in run order.
    using Condition = FilterCondition;
    static constexpr int ConditionCount = FilterConditionCount;
    using ConditionInfo = FilterConditionInfo;
    static const std::array<ConditionInfo, ConditionCount> &conditionTable() {
        return filterConditionTable();
    }
    static const ConditionInfo &info(Condition condition) {
        return conditionTable()[index(condition)];
    }

    FilterController(ScreeningState &screening, Settings &settings, UserInteraction &user);
    // Stops a run in progress and waits for its thread; the worksheet is left as it stands.
    ~FilterController();
    FilterController(const FilterController &) = delete;
    FilterController &operator=(const FilterController &) = delete;

    // With a poster, the signal conditions compute their rows on a thread of their own.
    void setTaskPoster(TaskPoster poster) { m_poster = std::move(poster); }
    // Told when a run started with a poster ends, on the thread that started it.
    void setRunListener(std::function<void()> listener) { m_runListener = std::move(listener); }
    // Told of every run that kept rows: the worksheet it filtered (the new one, for output
    // to a new worksheet) and the run as a request, so the program can keep the step.
    void setDoneListener(std::function<void(Sheet &, const FilterRequest &)> listener) {
        m_doneListener = std::move(listener);
    }
    // Told after each batch of margins a run with a poster writes, with the rows done of the
    // condition's rows and the run's status.
    void setProgressListener(std::function<void(const RunProgress &)> listener) {
        m_progressListener = std::move(listener);
    }
    // How many computed rows may wait to be written before the run's thread waits.
    void setDeliveryWindow(std::size_t rows) { m_deliveryWindow = rows; }
    // Told where a run that could not start sends the user (NoIssues: to add issues,
    // NeedsIndexRow: to choose the index row), for the program to open that dialog.
    void setNavigationListener(std::function<void(Navigation)> listener) {
        m_navigationListener = std::move(listener);
    }
    // A run is in progress.
    bool isBusy() const;

    // Opening performs "Default".
    void open(const ActiveWorksheet *active);

    // A click in a worksheet's grid while the dialog is open: its selected column becomes
    // the column the cell-value conditions compare.
    void columnClicked(const Sheet &sheet, const SheetSelection &selection);

    // The fields, as typed.
    enum class Field {
        VolatilityPeriod,
        VolatilityPeriodsAgo,
        ClosePricePeriodsAgo,
        BuyVolumePeriod,
        BuyVolumeValue,
        SellVolumePeriod,
        SellVolumeValue,
        Column,
        GreaterThanValue,
        LessThanValue,
        EqualToValue,
    };
    static constexpr int FieldCount = 11;
    const std::string &fieldText(Field field) const { return m_fields[static_cast<int>(field)]; }
    void setFieldText(Field field, const std::string &text);
    // "As of": the date the signal conditions are computed as of; empty for the latest data.
    const std::string &asOfText() const { return m_asOfText; }
    void setAsOfText(const std::string &text) { m_asOfText = text; }
    // The heading of the compared column.
    const std::string &label() const { return m_label; }
    // The column the cell-value conditions compare, until the column field is read.
    int compareColumn() const { return m_compareColumn; }
    bool outputsToSame() const { return m_outputToSame; }

    // The buttons.
    void toggleCondition(Condition condition);
    void same();
    void newSpreadsheet();
    void toggleIncludeRankingOrder();
    void clearAll();
    void setDefaults(const ActiveWorksheet *active);
    void filter(const ActiveWorksheet *active);
    void close() { m_closed = true; }

    bool isSelected(Condition condition) const;
    // Grey when not selected, lit when selected, light grey when it stopped the last run.
    IndicatorColor marker(Condition condition) const;
    IndicatorColor sameIndicator() const;
    IndicatorColor newSpreadsheetIndicator() const;
    IndicatorColor includeRankingOrderIndicator() const;

    const std::string &status() const { return m_status; }
    void setStatusListener(std::function<void(const std::string &)> listener) {
        m_statusListener = std::move(listener);
    }

    bool isClosed() const { return m_closed; }

    // The first field the selected conditions read that is empty or holds no valid number,
    // as the status-line message naming it; nothing when every one is valid.
    std::optional<std::string> invalidField() const;

private:
    static int index(Condition condition) { return static_cast<int>(condition); }

    std::string &field(Field which) { return m_fields[static_cast<int>(which)]; }
    // Reads the condition's fields into the settings and gives the step they make.
    FilterStep prepareCondition(Condition condition);
    void readPeriod(Field which, int &setting);
    void readValue(Field which, float &value);
    void showColumn(const Sheet &sheet, int column);
    void setStatus(const std::string &text);
    void runConditions();
    void startThread();
    // The rows of a signal condition are all written, or its computation failed.
    void conditionComputed();
    // Tells the navigation listener where a condition that could not start sends the user.
    void followNavigation(Navigation navigation);
    std::function<void(Navigation)> m_navigationListener;
    void conditionEnded(int result);
    void endRun();
    void post(void (FilterController::*step)());

    ScreeningState *m_screening;
    Settings *m_settings;
    UserInteraction *m_user;
    std::array<std::string, FieldCount> m_fields;
    std::string m_asOfText;
    std::array<bool, ConditionCount> m_stopped{};
    std::string m_label;
    std::string m_status;
    std::function<void(const std::string &)> m_statusListener;
    bool m_closed = false;
    bool m_outputToSame = false;
    int m_compareColumn = 8;

    struct Run;
    TaskPoster m_poster;
    std::function<void()> m_runListener;
    std::function<void(Sheet &, const FilterRequest &)> m_doneListener;
    std::function<void(const RunProgress &)> m_progressListener;
    std::size_t m_deliveryWindow = 4096;
    std::unique_ptr<Run> m_run;
    // Tasks posted by a run hold this weakly: once the controller is gone they do nothing.
    std::shared_ptr<FilterController *> m_self;
};

} // namespace winnow
