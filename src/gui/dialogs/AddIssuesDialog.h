// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "import/AddIssuesController.h"

#include <QDialog>

namespace winnow::gui {

class ProgramContext;

// The modal "Add Issues" dialog: one button per data type, stacked, and "Close". A data-type
// button makes its type and its remembered directory current and closes the dialog, so that
// the Add Issues file dialog can open on that directory (fileDialogRequested).
class AddIssuesDialog : public QDialog {
    Q_OBJECT

public:
    explicit AddIssuesDialog(ProgramContext &context, QWidget *parent = nullptr);

    AddIssuesController &controller() { return m_controller; }
    bool fileDialogRequested() const { return m_controller.fileDialogRequested(); }

    void reject() override;

private:
    AddIssuesController m_controller;
};

} // namespace winnow::gui
