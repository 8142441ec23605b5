// SPDX-License-Identifier: GPL-3.0-or-later
#include "CellBorderDialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace winnow::gui {

// Edits a copy of a cell border: the constructor spreads it over five check boxes and a colour,
// and border() gathers them into a new value. The colour is one number with red in bits 16 to 23,
// green in 8 to 15 and blue in 0 to 7, so 0x336699 opens as 51, 102, 153. The caller's border is
// never written to.
CellBorderDialog::CellBorderDialog(const CellBorder &current, QWidget *parent)
    : QDialog(parent)
    , m_color((current.color >> 16) & 0xFF, (current.color >> 8) & 0xFF, current.color & 0xFF) {
    setWindowTitle(tr("Border"));
    auto *group = new QGroupBox(tr("Border"), this);
    auto *groupLayout = new QVBoxLayout(group);
    // Takes the member pointer by reference, so the call both creates the box and stores it where
    // border() reads it.
    auto add = [&](QCheckBox *&box, const QString &text, bool checked) {
        box = new QCheckBox(text, group);
        box->setChecked(checked);
        groupLayout->addWidget(box);
    };
    add(m_outline, tr("&Outline"), current.outline);
    add(m_left, tr("&Left"), current.left);
    add(m_right, tr("&Right"), current.right);
    add(m_top, tr("&Top"), current.top);
    add(m_bottom, tr("&Bottom"), current.bottom);

    m_colorButton = new QPushButton(tr("&Color..."), this);
    connect(m_colorButton, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(m_color, this, tr("Border Color"));
        // Cancelling the colour dialog returns an invalid colour; the old one then stays.
        if (chosen.isValid()) {
            m_color = chosen;
            showColor();
        }
    });
    showColor();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_colorButton);
    layout->addWidget(buttons);
}

// Needs m_colorButton, so the constructor calls it only after creating the button.
void CellBorderDialog::showColor() {
    QPixmap swatch(16, 12);
    swatch.fill(m_color);
    m_colorButton->setIcon(QIcon(swatch));
}

CellBorder CellBorderDialog::border() const {
    CellBorder border;
    border.outline = m_outline->isChecked();
    border.left = m_left->isChecked();
    border.right = m_right->isChecked();
    border.top = m_top->isChecked();
    border.bottom = m_bottom->isChecked();
    // Reverses the unpacking in the constructor: 51, 102, 153 give 0x330000 | 0x6600 | 0x99, or
    // 0x336699. Alpha is dropped.
    border.color = (static_cast<unsigned>(m_color.red()) << 16) |
                   (static_cast<unsigned>(m_color.green()) << 8) |
                   static_cast<unsigned>(m_color.blue());
    return border;
}

} // namespace winnow::gui
