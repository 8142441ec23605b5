// SPDX-License-Identifier: GPL-3.0-or-later
#include "CellProtectionDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace winnow::gui {

// Holds the answer in a single check box, set from the current state and read back through
// locked(). It changes no cell itself; OK and Cancel only decide the dialog's result.
CellProtectionDialog::CellProtectionDialog(bool locked, QWidget *parent)
    : QDialog(parent) {
    setWindowTitle(tr("Cell Protection"));
    m_locked = new QCheckBox(tr("&Locked"), this);
    m_locked->setChecked(locked);
    auto *note =
        new QLabel(tr("Locked cells cannot be changed while \"Enable Protection\" is on."), this);
    note->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_locked);
    layout->addWidget(note);
    layout->addWidget(buttons);
}

// Returns the state of the box however the dialog was closed, so a caller has to drop it after
// Cancel.
bool CellProtectionDialog::locked() const {
    return m_locked->isChecked();
}

} // namespace winnow::gui
