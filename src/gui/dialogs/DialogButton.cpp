// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogButton.h"

#include "IndicatorPanel.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

namespace winnow::gui {

namespace {

// Draws a push button that can carry two children, an indicator at its left edge and a text field
// either beside the caption or in a run of blanks within it. Both are created on first request and
// placed by hand, since no layout holds them. sizeHint reserves their room and placeChildren
// positions them, so the two must use the same widths and this same margin in pixels.
constexpr int Margin = 5;

} // namespace

DialogButton::DialogButton(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent) {
    // Inside a QDialog push buttons are auto-default unless told otherwise, and Return typed
    // elsewhere could then press one of them.
    setAutoDefault(false);
}

DialogButton *DialogButton::create(const QString &caption, const QString &name, QWidget *parent) {
    auto *button = new DialogButton(caption, parent);
    button->setObjectName(name);
    return button;
}

IndicatorPanel *DialogButton::addIndicator() {
    // Later calls return the same panel, so setIndicator can call this each time.
    if (!m_indicator) {
        m_indicator = new IndicatorPanel(this);
        placeChildren();
        // Makes a surrounding layout ask for sizeHint again, which now includes the indicator.
        updateGeometry();
    }
    return m_indicator;
}

void DialogButton::setIndicator(IndicatorColor color) {
    addIndicator()->setIndicator(color);
    // Said without colour to a screen reader, as the check mark shows it on the screen.
    setAccessibleDescription(isChosenIndicator(color) ? QStringLiteral("chosen")
                                                      : QStringLiteral("not chosen"));
}

bool DialogButton::isChosen() const {
    // A button that never got an indicator counts as not chosen.
    return m_indicator && isChosenIndicator(m_indicator->indicator());
}

void DialogButton::keyPressEvent(QKeyEvent *event) {
    // The field on the button passes on the Return it does not use: it presses its button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier && isEnabled()) {
        click();
        // Keeps the key from travelling on to the dialog, which would press its default button
        // too.
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

bool DialogButton::eventFilter(QObject *watched, QEvent *event) {
    // Only reports the press; the event goes on, so the field still takes the focus and places its
    // cursor.
    if (watched == m_field && event->type() == QEvent::MouseButtonPress)
        emit fieldUsed();
    return QPushButton::eventFilter(watched, event);
}

// A second call keeps the existing field and its text but applies the new place and width.
QLineEdit *DialogButton::addField(FieldPlace place, int characters) {
    if (!m_field) {
        m_field = new QLineEdit(this);
        m_field->setAlignment(Qt::AlignCenter);
        m_field->setMaxLength(32);
        // Blanks left as a gap collapse: "Last    days" is read out as "Last days".
        m_field->setAccessibleName(text().simplified());
        m_field->installEventFilter(this);
        // textEdited comes from the user's typing only, so filling the field with setText does not
        // count as use.
        connect(m_field, &QLineEdit::textEdited, this, &DialogButton::fieldUsed);
    }
    m_fieldPlace = place;
    m_fieldCharacters = characters;
    placeChildren();
    updateGeometry();
    return m_field;
}

int DialogButton::indicatorRoom() const {
    return m_indicator ? IndicatorPanel::Side + 2 * Margin : 0;
}

int DialogButton::fieldWidth() const {
    if (!m_field)
        return 0;
    return fontMetrics().horizontalAdvance(QLatin1Char('0')) * m_fieldCharacters + 10;
}

QSize DialogButton::sizeHint() const {
    QSize hint = QPushButton::sizeHint();
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // The caption stays centred, so whatever lies on one side needs its room on both.
    int side = indicatorRoom();
    // A field in the gap adds nothing, as the caption's own blanks hold its room. For a left field
    // 38 wide without indicator, side is 43, so a caption of 80 needs 80 + 86 + 10 = 176.
    if (m_field && m_fieldPlace == FieldPlace::Left)
        side += fieldWidth() + Margin;
    hint.setWidth(std::max(hint.width(), textWidth + 2 * side + 2 * Margin));
    if (m_field)
        hint.setHeight(std::max(hint.height(), m_field->sizeHint().height() + 6));
    return hint;
}

void DialogButton::resizeEvent(QResizeEvent *event) {
    QPushButton::resizeEvent(event);
    placeChildren();
}

void DialogButton::placeChildren() {
    if (m_indicator) {
        m_indicator->move(Margin, (height() - IndicatorPanel::Side) / 2);
        m_indicator->raise();
    }
    if (!m_field)
        return;
    const QFontMetrics metrics = fontMetrics();
    // Leaves at least 2 pixels above and below: in a button 24 high, a field that wants 22 gets
    // 20.
    const int fieldHeight = std::min(m_field->sizeHint().height(), height() - 4);
    int width = fieldWidth();
    int left = indicatorRoom() + Margin;
    if (m_fieldPlace == FieldPlace::Gap) {
        // The gap is the run of blanks inside the caption; the caption is drawn centred.
        const QString caption = text();
        // Two blanks in a row are needed, so ordinary word spaces do not count. Without such a run
        // gapStart is -1 and the field stays at the left.
        const qsizetype gapStart = caption.indexOf(QLatin1String("  "), 1);
        qsizetype gapEnd = gapStart;
        while (gapEnd >= 0 && gapEnd < caption.size() && caption.at(gapEnd) == QLatin1Char(' '))
            ++gapEnd;
        if (gapStart > 0) {
            const int textLeft = (this->width() - metrics.horizontalAdvance(caption)) / 2;
            const int gapLeft = textLeft + metrics.horizontalAdvance(caption.left(gapStart));
            const int gapWidth =
                metrics.horizontalAdvance(caption.mid(gapStart, gapEnd - gapStart));
            // With a field width of 38, a gap of 40 gives 36, set 2 pixels in. A gap of 12 gives
            // the minimum of 16, which overlaps the caption's gap by 2 on each side.
            width = std::min(width, std::max(gapWidth - 4, 16));
            left = gapLeft + (gapWidth - width) / 2;
        }
    }
    m_field->setGeometry(left, (height() - fieldHeight) / 2, width, fieldHeight);
    m_field->raise();
}

} // namespace winnow::gui
