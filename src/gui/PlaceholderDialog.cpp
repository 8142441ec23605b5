/*
 * Builds a note whose title and text both come from the caller, with a Close button beneath.
 */
#include "PlaceholderDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace winnow::gui {

PlaceholderDialog::PlaceholderDialog(const QString &title, const QString &text, QWidget *parent)
    : QDialog(parent) {
    setWindowTitle(title);
    auto *label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("placeholderText"));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has Qt's reject role, so the box emits rejected() and never accepted(); exec()
    // therefore returns Rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(buttons);
    // Measured last, once the layout holds both widgets.
    resize(440, sizeHint().height());
}

} // namespace winnow::gui
