// SPDX-License-Identifier: GPL-3.0-or-later
#include "SelectRowDialog.h"

#include "DialogButton.h"
#include "DialogWidgets.h"
#include "ProgramContext.h"
#include "worksheet/Sheet.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace winnow::gui {

// Asks for a row number and hands it to a SelectRowController, which decides whether it will do.
// Typing sends the field's text to the controller, ok() has it act on the active worksheet, and
// status texts come back through a listener. That listener is set before open(), so a message
// given on opening is shown.
SelectRowDialog::SelectRowDialog(DialogEnvironment environment, QWidget *parent)
    : QDialog(parent)
    , m_environment(std::move(environment))
    , m_controller(m_environment.context->screening(), m_environment.context->user()) {
    setObjectName(QStringLiteral("SelectRowDialog"));
    setWindowTitle(QStringLiteral("Select Row"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    m_status = makeStatusLine(4, this);
    m_status->setMinimumWidth(320);
    auto *caption = makeCaption(QStringLiteral("Row Selected :"), this);
    m_rowField = makeNumberField(6, this);
    acceptWholeNumbers(m_rowField, 1, Sheet::MaxRows);
    m_rowField->setObjectName(QStringLiteral("rowField"));
    m_okButton = new DialogButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("ok"));
    // Enter in the row field presses this button.
    m_okButton->setDefault(true);
    m_cancelButton = new DialogButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancel"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(m_status, 0, 0, 1, 4);
    layout->addWidget(caption, 1, 0);
    layout->addWidget(m_rowField, 1, 1);
    layout->setColumnStretch(1, 0);
    // The empty part of column 2 takes the spare width, so the field stays beside its caption.
    layout->setColumnStretch(2, 1);
    layout->addWidget(m_okButton, 2, 2);
    layout->addWidget(m_cancelButton, 2, 3);

    m_controller.setStatusListener(
        [this](const std::string &text) { m_status->setText(toQString(text)); });
    connect(m_rowField, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_controller.setRowText(toStdString(text)); });
    connect(m_okButton, &QPushButton::clicked, this, [this] { ok(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { reject(); });

    m_controller.open();
    m_rowField->setFocus();
}

// The worksheet is looked up at the click, as the user may have changed windows since the dialog
// opened.
void SelectRowDialog::ok() {
    const std::optional<ActiveWorksheet> active = m_environment.findActiveWorksheet();
    m_environment.nameUndoStep("Select Row");
    m_controller.ok(active ? &*active : nullptr);
    m_environment.notifyWorksheetsChanged();
    // The dialog stays up for another number unless the controller has closed. accept() does not
    // pass through reject(), so cancel() is not called after a success.
    if (m_controller.isClosed())
        accept();
}

void SelectRowDialog::reject() {
    m_controller.cancel();
    QDialog::reject();
}

} // namespace winnow::gui
