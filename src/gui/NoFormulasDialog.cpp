/*
 * Builds a small note with a fixed text and an OK button, where only the window title depends on
 * the caller.
 */
#include "NoFormulasDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace winnow::gui {

NoFormulasDialog::NoFormulasDialog(const QString &title, QWidget *parent)
    : QDialog(parent) {
    setWindowTitle(title);
    auto *text = new QLabel(tr("No formulas are defined in this worksheet. Its cells hold "
                               "texts and numbers only, so there is nothing to calculate "
                               "or name."),
                            this);
    text->setObjectName(QStringLiteral("noFormulasText"));
    text->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // The Ok button has Qt's accept role, so pressing it emits accepted(); without this connection
    // the button would not close the dialog.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons);
    resize(320, sizeHint().height());
}

} // namespace winnow::gui
