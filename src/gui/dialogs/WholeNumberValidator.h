// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIntValidator>

namespace winnow::gui {

// Takes whole numbers from minimum to maximum as they are typed. Unlike a plain
// QIntValidator, which lets any number of the maximum's length through while typing (912 in a
// field of 0 to 100), a number above the maximum is refused at the key that makes it: no
// further digit could bring it back into range.
class WholeNumberValidator : public QIntValidator {
    Q_OBJECT

public:
    WholeNumberValidator(int minimum, int maximum, QObject *parent = nullptr);

    State validate(QString &input, int &position) const override;

signals:
    // A key was refused because it made the number larger than the maximum: the field shows
    // the range, so the refusal is not silent.
    void refusedAboveMaximum() const;
};

} // namespace winnow::gui
