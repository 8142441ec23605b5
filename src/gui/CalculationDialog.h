// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "worksheet/formula/CalculationMode.h"

#include <QDialog>

class QRadioButton;

namespace winnow::gui {

// "Calculation...": whether the worksheet's formulas follow every change (Automatic) or wait
// for Recalc (Manual).
class CalculationDialog : public QDialog {
    Q_OBJECT

public:
    CalculationDialog(CalculationMode mode, QWidget *parent = nullptr);

    CalculationMode mode() const;

private:
    QRadioButton *m_automatic = nullptr;
    QRadioButton *m_manual = nullptr;
};

} // namespace winnow::gui
