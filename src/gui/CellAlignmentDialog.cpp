// SPDX-License-Identifier: GPL-3.0-or-later
#include "CellAlignmentDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace winnow::gui {

// Shows one radio button per alignment and lets the button group carry the answer: each button's
// id is the numeric value of its alignment. The constructor checks the button that matches the
// current alignment, and alignment() turns the checked id back into the enumeration.
CellAlignmentDialog::CellAlignmentDialog(HorizontalAlignment current, QWidget *parent)
    : QDialog(parent) {
    setWindowTitle(tr("Alignment"));
    auto *group = new QGroupBox(tr("Horizontal"), this);
    auto *groupLayout = new QVBoxLayout(group);
    m_choices = new QButtonGroup(this);
    const std::pair<HorizontalAlignment, QString> choices[] = {
        {HorizontalAlignment::General, tr("&General")},
        {HorizontalAlignment::Left, tr("&Left")},
        {HorizontalAlignment::Center, tr("&Center")},
        {HorizontalAlignment::Right, tr("&Right")},
    };
    for (const auto &[alignment, text] : choices) {
        auto *button = new QRadioButton(text, group);
        button->setChecked(alignment == current);
        groupLayout->addWidget(button);
        // The id must not be -1, which QButtonGroup takes as a request to pick an id itself; the
        // cast in alignment() would then give a wrong value.
        m_choices->addButton(button, static_cast<int>(alignment));
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

// checkedId() is -1 when no button is checked, which happens if the initial alignment matched none
// of the choices; that reads as General.
HorizontalAlignment CellAlignmentDialog::alignment() const {
    const int id = m_choices->checkedId();
    return id < 0 ? HorizontalAlignment::General : static_cast<HorizontalAlignment>(id);
}

} // namespace winnow::gui
