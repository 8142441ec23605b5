// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalculationDialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace winnow::gui {

// Offers the two calculation modes as radio buttons, starting with the one passed in, and hands
// the choice back through mode(). Nothing is applied here: OK and Cancel only set the dialog's
// result, and the caller reads the mode afterwards.
CalculationDialog::CalculationDialog(CalculationMode mode, QWidget *parent)
    : QDialog(parent) {
    setWindowTitle(tr("Calculation"));
    auto *group = new QGroupBox(tr("Recalculate formulas"), this);
    // Both buttons have the group box as parent, which makes them exclude each other: checking one
    // clears the other.
    m_automatic = new QRadioButton(tr("&Automatic: after every change"), group);
    m_automatic->setObjectName(QStringLiteral("automaticCalculation"));
    m_manual = new QRadioButton(tr("&Manual: only on Recalc (F9)"), group);
    m_manual->setObjectName(QStringLiteral("manualCalculation"));
    (mode == CalculationMode::Manual ? m_manual : m_automatic)->setChecked(true);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_automatic);
    groupLayout->addWidget(m_manual);

    auto *note = new QLabel(tr("The choice is kept with the worksheet."), this);
    note->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(note);
    layout->addWidget(buttons);
}

// Testing one button is enough because exactly one is checked. The answer follows the buttons even
// after Cancel, so check the dialog's result first.
CalculationMode CalculationDialog::mode() const {
    return m_manual->isChecked() ? CalculationMode::Manual : CalculationMode::Automatic;
}

} // namespace winnow::gui
