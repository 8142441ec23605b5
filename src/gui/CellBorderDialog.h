// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "worksheet/CellFormat.h"

#include <QColor>
#include <QDialog>

class QCheckBox;
class QPushButton;

namespace winnow::gui {

// Asks which edges of the selected cells get a line, whether the selection as a whole gets
// an outline, and the colour of the lines.
class CellBorderDialog : public QDialog {
    Q_OBJECT

public:
    explicit CellBorderDialog(const CellBorder &current, QWidget *parent = nullptr);

    CellBorder border() const;

private:
    void showColor();

    QCheckBox *m_outline = nullptr;
    QCheckBox *m_left = nullptr;
    QCheckBox *m_right = nullptr;
    QCheckBox *m_top = nullptr;
    QCheckBox *m_bottom = nullptr;
    QPushButton *m_colorButton = nullptr;
    QColor m_color;
};

} // namespace winnow::gui
