#pragma once

#include "DialogEnvironment.h"
#include "screening/FilterController.h"

#include <QDialog>
#include <array>

class QGridLayout;
class QLabel;
class QLineEdit;

namespace winnow {
class Sheet;
}

namespace winnow::gui {

class DialogButton;

// The modeless "Filtering Signals" dialog: narrows the active worksheet to the issue rows
// that meet up to seven conditions, applied in turn, in the worksheet itself or in a copy.
// At most one is open; clicks in a worksheet grid reach it through columnClicked. It deletes
// itself when it closes.
class FilterDialog : public QDialog {
    Q_OBJECT

public:
    explicit FilterDialog(DialogEnvironment environment, QWidget *parent = nullptr);

    FilterController &controller() { return m_controller; }

    // A click in a worksheet grid: the grid's selected column becomes the compared column.
    void columnClicked(const Sheet &sheet);

    // Shows the controller's fields, label, markers and status.
    void updateFromController();

    void reject() override;

private:
    using Condition = FilterController::Condition;
    using Field = FilterController::Field;

    DialogButton *addButton(const QString &caption, const QString &name, bool indicator);
    QLineEdit *addField(Field field, const QString &name, int characters);
    QWidget *buildSignalSection();
    QWidget *buildColumnSection();
    void act(void (FilterController::*action)());
    void filter();
    void setDefaults();

    DialogEnvironment m_environment;
    FilterController m_controller;
    QLabel *m_status = nullptr;
    QLabel *m_label = nullptr;
    std::array<DialogButton *, FilterController::ConditionCount> m_conditionButtons{};
    std::array<QLineEdit *, FilterController::FieldCount> m_fields{};
    DialogButton *m_same = nullptr;
    DialogButton *m_newSpreadsheet = nullptr;
    DialogButton *m_includeRankingOrder = nullptr;
};

} // namespace winnow::gui
