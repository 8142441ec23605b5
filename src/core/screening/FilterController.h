#pragma once

#include "screening/ActiveWorksheet.h"
#include "screening/IndicatorColor.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace winnow {

struct EngineState;
struct ScreeningState;
class Settings;
class Sheet;
class UserInteraction;

// The "Filtering Signals" dialog: narrows the issue rows of the active worksheet to those
// that meet up to seven conditions, applied one after another in a fixed order, each to the
// rows the earlier ones left, in the worksheet itself or in a copy. Each condition is one
// filter operation of the row operation driver, which computes a margin per row, sorts the
// passing rows to the top under the index row and clears the others.
class FilterController {
public:
    // The conditions in run order.
    enum class Condition {
        Volatility,
        ClosePrice,
        BuyVolume,
        SellVolume,
        GreaterThan,
        LessThan,
        EqualTo,
    };
    static constexpr int ConditionCount = 7;

    struct ConditionInfo {
        Condition condition;
        const char *caption;
        const char *operation;
        const char *runningStatus;
        const char *stopStatus;
        bool ascending; // the sort that brings passing rows to the top
        IndicatorColor litColor;
    };
    static const std::array<ConditionInfo, ConditionCount> &conditionTable();
    static const ConditionInfo &info(Condition condition) {
        return conditionTable()[index(condition)];
    }

    FilterController(EngineState &engine, ScreeningState &screening, Settings &settings,
                     UserInteraction &user);

    // Opening performs "Default".
    void open(const ActiveWorksheet *active);

    // A click in a worksheet's grid while the dialog is open: its selected column becomes
    // the column the cell-value conditions compare.
    void columnClicked(const Sheet &sheet);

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
    // The heading of the compared column.
    const std::string &label() const { return m_label; }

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
    void prepareCondition(Condition condition, int compareColumn);
    void readPeriod(Field which, int &setting);
    void readValue(Field which, float &value);
    void showColumn(const Sheet &sheet, int column);
    void setStatus(const std::string &text);

    EngineState *m_engine;
    ScreeningState *m_screening;
    Settings *m_settings;
    UserInteraction *m_user;
    std::array<std::string, FieldCount> m_fields;
    std::array<bool, ConditionCount> m_stopped{};
    std::string m_label;
    std::string m_status;
    std::function<void(const std::string &)> m_statusListener;
    bool m_closed = false;
};

} // namespace winnow
