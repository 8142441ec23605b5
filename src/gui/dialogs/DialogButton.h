// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "screening/IndicatorColor.h"

#include <QPushButton>

class QLineEdit;

namespace winnow::gui {

class IndicatorPanel;

// A push button of the screening and import dialogs. It may carry a selection indicator at
// its left edge and an edit field lying on it: either in the gap of blanks in the middle of
// its caption ("Top                Rows"), or at its left end ("Periods Ago" with its N).
class DialogButton : public QPushButton {
    Q_OBJECT

public:
    enum class FieldPlace { Gap, Left };

    explicit DialogButton(const QString &caption, QWidget *parent = nullptr);
    // A button with the object name the tests and the layout code find it by.
    static DialogButton *create(const QString &caption, const QString &name, QWidget *parent);

    // Gives the button an indicator; returns it.
    IndicatorPanel *addIndicator();
    IndicatorPanel *indicatorPanel() const { return m_indicator; }
    void setIndicator(IndicatorColor color);

    // Lays an edit field of about the given number of characters on the button; returns it.
    QLineEdit *addField(FieldPlace place, int characters);
    QLineEdit *field() const { return m_field; }

    // Whether the button's indicator says its option is chosen.
    bool isChosen() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // The field lying on the button was clicked or typed into.
    void fieldUsed();

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Return and Enter press the focused button, as the space bar does.
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int indicatorRoom() const;
    int fieldWidth() const;
    void placeChildren();

    IndicatorPanel *m_indicator = nullptr;
    QLineEdit *m_field = nullptr;
    FieldPlace m_fieldPlace = FieldPlace::Gap;
    int m_fieldCharacters = 0;
};

} // namespace winnow::gui
