// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "worksheet/formula/SheetFormulas.h"

#include <QDialog>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace winnow::gui {

// "Define Name...": the worksheet's names for cells and ranges. A name is added, or given a
// new reference, with Define; Delete removes the chosen one. The list is handed back whole
// when the dialog is closed with OK.
class DefineNameDialog : public QDialog {
    Q_OBJECT

public:
    // The names so far, and the reference of the selection for a new name.
    DefineNameDialog(std::vector<DefinedName> names, const QString &selectionReference,
                     QWidget *parent = nullptr);

    const std::vector<DefinedName> &names() const { return m_names; }

private:
    void defineName();
    void deleteName();
    void showChosenName();
    void fillList();

    std::vector<DefinedName> m_names;
    QListWidget *m_list = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_reference = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_delete = nullptr;
};

} // namespace winnow::gui
