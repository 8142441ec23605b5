// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogWidgets.h"

#include "WholeNumberValidator.h"

#include <QApplication>
#include <QDoubleValidator>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QToolTip>

namespace winnow::gui {

// Builds the small widgets that the dialogs share and sets the input rules of their edit fields.
// Some makers build on others: the status line is a panel that wraps and has a minimum height, the
// as-of field a number field aligned left again. Each widget belongs to the parent passed in, and
// each validator to its field.
QLabel *makePanel(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMargin(2);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

QLabel *makeCaption(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Raised);
    label->setMargin(2);
    return label;
}

QLabel *makeStatusLine(int lines, QWidget *parent) {
    QLabel *label = makePanel(QString(), parent);
    label->setObjectName(QStringLiteral("status"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const int lineHeight = label->fontMetrics().lineSpacing();
    // Text lines plus margin and frame above and below: with a line spacing of 15, a margin of 2
    // and a frame of 1, two lines give 30 + 4 + 2 = 36.
    label->setMinimumHeight(lineHeight * lines + 2 * label->margin() + 2 * label->frameWidth());
    return label;
}

QProgressBar *makeRowProgressBar(QWidget *parent) {
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(QStringLiteral("progress"));
    // An empty bar until a run sets its own range; 0 to 0 would make Qt show a busy bar.
    bar->setRange(0, 1);
    bar->setValue(0);
    bar->setFormat(QStringLiteral("%v of %m rows"));
    bar->setTextVisible(false);
    return bar;
}

QGroupBox *makeFrame(const QString &title, QWidget *parent) {
    auto *frame = new QGroupBox(title, parent);
    frame->setFlat(false);
    return frame;
}

QLineEdit *makeNumberField(int characters, QWidget *parent) {
    auto *field = new QLineEdit(parent);
    field->setAlignment(Qt::AlignRight);
    field->setMaxLength(32);
    // The width follows the font: at 7 pixels a digit, 11 characters give 77 + 12 = 89. It does
    // not limit the typing, which may go on to 32 characters.
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QLatin1Char('0')) * characters +
                         12);
    return field;
}

QLineEdit *makeAsOfField(QWidget *parent) {
    QLineEdit *field = makeNumberField(11, parent);
    field->setObjectName(QStringLiteral("asOfField"));
    field->setAlignment(Qt::AlignLeft);
    field->setPlaceholderText(QStringLiteral("latest"));
    field->setToolTip(QStringLiteral("The date the run is as of (YYYY-MM-DD); empty for the "
                                     "latest data"));
    return field;
}

void acceptWholeNumbers(QLineEdit *field, int minimum, int maximum) {
    auto *validator = new WholeNumberValidator(minimum, maximum, field);
    field->setValidator(validator);
    const QString range = QStringLiteral("A whole number from %1 to %2").arg(minimum).arg(maximum);
    field->setToolTip(range);
    field->setAccessibleDescription(range);
    // A digit that would go past the maximum is refused where it is typed, and says why.
    QObject::connect(validator, &WholeNumberValidator::refusedAboveMaximum, field, [field, range] {
        field->setProperty("refusedInput", true);
        QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())),
                           range + QStringLiteral(": the key was refused."), field);
        QApplication::beep();
    });
}

void acceptDecimalNumbers(QLineEdit *field) {
    auto *validator = new QDoubleValidator(field);
    // The C locale makes the decimal separator a point whatever the system's language.
    validator->setLocale(QLocale::c());
    // Refuses exponents such as 1e5.
    validator->setNotation(QDoubleValidator::StandardNotation);
    field->setValidator(validator);
}

void showFieldText(QLineEdit *field, const std::string &text) {
    const QString shown = toQString(text);
    // setText would also drop the selection and the undo history.
    if (field->text() != shown)
        field->setText(shown);
}

} // namespace winnow::gui
