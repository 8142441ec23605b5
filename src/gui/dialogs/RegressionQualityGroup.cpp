// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegressionQualityGroup.h"

#include "DialogButton.h"
#include "DialogWidgets.h"

#include <QGridLayout>
#include <QLineEdit>

namespace winnow::gui {

// Builds one row of button, period field and data points field for each entry of
// qualitySignalTable() and ties it to the SignalsController it shares with the dialog. Edits go
// straight to the controller as text; a button click toggles the signal there and then redraws the
// group. The constructor does not fill in any values, so the owner has to call
// updateFromController() once the controller is ready.
RegressionQualityGroup::RegressionQualityGroup(SignalsController &controller, QWidget *parent)
    : QGroupBox(QString::fromLatin1(QualityGroupTitle), parent)
    , m_controller(controller) {
    setObjectName(QStringLiteral("regressionQuality"));
    auto *grid = new QGridLayout(this);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    for (const QualitySignalInfo &info : qualitySignalTable()) {
        // The enum value is both the array index and the grid row, so a signal with value 2 has
        // its widgets at index 2 and sits in row 2, whatever its place in the table.
        const auto index = static_cast<std::size_t>(info.signal);
        const QString operation = QString::fromLatin1(info.operation);
        DialogButton *button = DialogButton::create(QString::fromLatin1(info.caption),
                                                    QStringLiteral("signal") + operation, this);
        button->addIndicator();
        m_buttons[index] = button;
        m_periodFields[index] = makeNumberField(4, this);
        m_periodFields[index]->setObjectName(QStringLiteral("period") + operation);
        m_dataPointsFields[index] = makeNumberField(4, this);
        m_dataPointsFields[index]->setObjectName(QStringLiteral("dataPoints") + operation);
        acceptWholeNumbers(m_periodFields[index], 0, 99999);
        acceptWholeNumbers(m_dataPointsFields[index], 0, 99999);
        const int row = static_cast<int>(index);
        grid->addWidget(button, row, 0);
        grid->addWidget(m_periodFields[index], row, 1, Qt::AlignCenter);
        grid->addWidget(m_dataPointsFields[index], row, 2, Qt::AlignCenter);

        // Copied by value for the lambdas, which run long after this loop and its info reference
        // are gone.
        const QualitySignal signal = info.signal;
        connect(button, &QPushButton::clicked, this, [this, signal] {
            m_controller.toggleQualitySignal(signal);
            updateFromController();
        });
        connect(m_periodFields[index], &QLineEdit::textChanged, this,
                [this, signal](const QString &text) {
                    m_controller.setQualityPeriodText(signal, toStdString(text));
                });
        connect(m_dataPointsFields[index], &QLineEdit::textChanged, this,
                [this, signal](const QString &text) {
                    m_controller.setQualityDataPointsText(signal, toStdString(text));
                });
    }
    // The empty fourth column takes the spare width, which keeps the three used columns together
    // at the left.
    grid->setColumnStretch(3, 1);
}

// Finds the widgets by the same enum index the constructor stored them under.
void RegressionQualityGroup::updateFromController() {
    for (const QualitySignalInfo &info : qualitySignalTable()) {
        const auto index = static_cast<std::size_t>(info.signal);
        m_buttons[index]->setIndicator(m_controller.qualityIndicator(info.signal));
        showFieldText(m_periodFields[index], m_controller.qualityPeriodText(info.signal));
        showFieldText(m_dataPointsFields[index], m_controller.qualityDataPointsText(info.signal));
    }
}

} // namespace winnow::gui
