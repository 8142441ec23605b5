// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DialogEnvironment.h"
#include "screening/FilterController.h"

#include <QDialog>
#include <array>
#include <memory>

class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace winnow {
class Sheet;
class SheetSelection;
} // namespace winnow

namespace winnow::gui {

class DialogButton;
class RunInputGuard;

// The modeless "Filtering Signals" dialog: narrows the active worksheet to the issue rows
// that meet up to seven conditions, applied in turn, in the worksheet itself or in a copy.
// At most one is open; clicks in a worksheet grid reach it through columnClicked. It deletes
// itself when it closes. A run computes the rows of its signal conditions off the GUI thread;
// their margins come back to the worksheet through this dialog's event queue, and a progress
// bar shows the rows done. The dialog's fields and other windows take no input until the run
// ends; Close hides the dialog, which goes once the run has ended.
class FilterDialog : public QDialog {
    Q_OBJECT

public:
    explicit FilterDialog(DialogEnvironment environment, QWidget *parent = nullptr);

    FilterController &controller() { return m_controller; }
    bool isRunning() const { return m_running; }
    QProgressBar *progressBar() const { return m_progressBar; }

    // A click in a worksheet grid: the grid's selected column becomes the compared column.
    void columnClicked(const Sheet &sheet, const SheetSelection &selection);

    // Shows the controller's fields, label, markers and status.
    void updateFromController();

    void reject() override;

signals:
    // The run ended.
    void runEnded();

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
    void showProgress(const RunProgress &progress);
    void endRun();

    DialogEnvironment m_environment;
    FilterController m_controller;
    QLabel *m_status = nullptr;
    QLabel *m_label = nullptr;
    std::array<DialogButton *, FilterController::ConditionCount> m_conditionButtons{};
    std::array<QLineEdit *, FilterController::FieldCount> m_fields{};
    QLineEdit *m_asOfField = nullptr;
    DialogButton *m_same = nullptr;
    DialogButton *m_newSpreadsheet = nullptr;
    DialogButton *m_includeRankingOrder = nullptr;
    // What takes no input during a run.
    QList<QWidget *> m_stillDuringRun;
    QProgressBar *m_progressBar = nullptr;
    bool m_running = false;
    bool m_closeAfterRun = false;
    std::unique_ptr<RunInputGuard> m_inputGuard;
};

} // namespace winnow::gui
