// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "worksheet/CellFormat.h"

#include <QDialog>

class QButtonGroup;

namespace winnow::gui {

// Asks how the selected cells align their text: general (numbers right, texts left), left,
// centre or right.
class CellAlignmentDialog : public QDialog {
    Q_OBJECT

public:
    explicit CellAlignmentDialog(HorizontalAlignment current, QWidget *parent = nullptr);

    HorizontalAlignment alignment() const;

private:
    QButtonGroup *m_choices = nullptr;
};

} // namespace winnow::gui
