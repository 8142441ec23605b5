// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DialogEnvironment.h"
#include "screening/SelectRowController.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace winnow::gui {

// The modeless "Select Row" dialog: asks for the number of the index row after an operation
// found no row labelled "index". A new one opens each time; it deletes itself when it
// closes (QDialog::finished tells who kept a pointer).
class SelectRowDialog : public QDialog {
    Q_OBJECT

public:
    explicit SelectRowDialog(DialogEnvironment environment, QWidget *parent = nullptr);

    SelectRowController &controller() { return m_controller; }
    QLineEdit *rowField() const { return m_rowField; }
    QPushButton *okButton() const { return m_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QLabel *statusLine() const { return m_status; }

    // "Cancel", Escape and the close box.
    void reject() override;

private:
    void ok();

    DialogEnvironment m_environment;
    SelectRowController m_controller;
    QLabel *m_status = nullptr;
    QLineEdit *m_rowField = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace winnow::gui
