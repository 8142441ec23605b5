// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>

class QFont;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QWidget;

namespace winnow::gui {

// Small pieces shared by the dialogs: the 3-D panels become sunken frames, the framed
// sections group boxes.

inline QString toQString(const std::string &text) {
    return QString::fromStdString(text);
}
inline std::string toStdString(const QString &text) {
    return text.toStdString();
}

// A sunken panel holding a caption or a value.
QLabel *makePanel(const QString &text, QWidget *parent = nullptr);
// A raised panel that names what stands beside it ("Directory:", "Row Selected :").
QLabel *makeCaption(const QString &text, QWidget *parent = nullptr);
// The status line of a dialog: a sunken panel that wraps its text over several lines.
QLabel *makeStatusLine(int lines, QWidget *parent = nullptr);
// The progress bar of a run over the rows: "%v of %m rows", its count shown once a run has
// begun.
QProgressBar *makeRowProgressBar(QWidget *parent = nullptr);
// A framed section with its title in the frame (" Keep:").
QGroupBox *makeFrame(const QString &title, QWidget *parent = nullptr);
// A short edit field for a number.
QLineEdit *makeNumberField(int characters, QWidget *parent = nullptr);
// The "As of" field of a run: a date YYYY-MM-DD, empty for the latest data.
QLineEdit *makeAsOfField(QWidget *parent = nullptr);
// Lets a field take only a whole number up to maximum (a minus sign too when minimum is
// below 0), or a decimal number. What is typed is checked again when a run reads it.
void acceptWholeNumbers(QLineEdit *field, int minimum, int maximum);
void acceptDecimalNumbers(QLineEdit *field);

// Shows a text in a field, leaving the field (and its cursor) alone when it already holds it.
void showFieldText(QLineEdit *field, const std::string &text);

} // namespace winnow::gui
