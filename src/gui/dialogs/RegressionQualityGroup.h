// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "screening/SignalsController.h"

#include <QGroupBox>
#include <array>

class QLineEdit;

namespace winnow::gui {

class DialogButton;

// The "Regression quality" group of the Signals for Ranking dialog: the four measures of the
// fit of Alpha and Beta (R squared, the standard errors of Beta and Alpha, the correlation),
// each a button with its indicator and its Period and DataPoints fields, laid out as the
// twelve signals above them are. It edits the controller's group and shows it; the dialog's
// output buttons run it with the twelve.
class RegressionQualityGroup : public QGroupBox {
    Q_OBJECT

public:
    RegressionQualityGroup(SignalsController &controller, QWidget *parent = nullptr);

    // Shows the controller's selection and fields.
    void updateFromController();

private:
    SignalsController &m_controller;
    std::array<DialogButton *, QualitySignalCount> m_buttons{};
    std::array<QLineEdit *, QualitySignalCount> m_periodFields{};
    std::array<QLineEdit *, QualitySignalCount> m_dataPointsFields{};
};

} // namespace winnow::gui
