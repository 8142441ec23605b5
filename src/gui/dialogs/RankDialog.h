// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DialogEnvironment.h"
#include "screening/RankController.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace winnow {
class Sheet;
class SheetSelection;
} // namespace winnow

namespace winnow::gui {

class DialogButton;

// The modeless "Rank Selected Column" dialog: sorts the active worksheet by one column and
// keeps all rows, the top N or the top N percent, in the same or a new worksheet. At most
// one is open; clicks in a worksheet grid reach it through columnClicked. It deletes itself
// when it closes.
class RankDialog : public QDialog {
    Q_OBJECT

public:
    explicit RankDialog(DialogEnvironment environment, QWidget *parent = nullptr);

    RankController &controller() { return m_controller; }

    // A click in a worksheet grid: the grid's selected column becomes the column to rank.
    void columnClicked(const Sheet &sheet, const SheetSelection &selection);

    // Shows the controller's fields, label, indicators and status.
    void updateFromController();

    void reject() override;

private:
    void createWidgets();
    void createLayout();
    void createConnections();
    DialogButton *addButton(const QString &caption, const QString &name, bool indicator);
    void act(void (RankController::*action)());
    void rank();

    DialogEnvironment m_environment;
    RankController m_controller;
    QLabel *m_status = nullptr;
    QGroupBox *m_columnFrame = nullptr;
    QGroupBox *m_orderFrame = nullptr;
    QGroupBox *m_keepFrame = nullptr;
    QGroupBox *m_outputFrame = nullptr;
    QLineEdit *m_columnField = nullptr;
    QLabel *m_label = nullptr;
    DialogButton *m_descending = nullptr;
    DialogButton *m_ascending = nullptr;
    DialogButton *m_allRows = nullptr;
    DialogButton *m_topRows = nullptr;
    DialogButton *m_topPercent = nullptr;
    DialogButton *m_same = nullptr;
    DialogButton *m_newSpreadsheet = nullptr;
    DialogButton *m_includeRankOrder = nullptr;
    DialogButton *m_rankButton = nullptr;
    DialogButton *m_defaultButton = nullptr;
    DialogButton *m_closeButton = nullptr;
};

} // namespace winnow::gui
