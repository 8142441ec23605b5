// SPDX-License-Identifier: GPL-3.0-or-later
#include "WholeNumberValidator.h"

namespace winnow::gui {

WholeNumberValidator::WholeNumberValidator(int minimum, int maximum, QObject *parent)
    : QIntValidator(minimum, maximum, parent) {}

QValidator::State WholeNumberValidator::validate(QString &input, int &position) const {
    const State state = QIntValidator::validate(input, position);
    if (state == Acceptable || bottom() < 0)
        return state;
    // Digits only make a positive number larger; below the minimum it may still grow into
    // the range, above the maximum it never comes back, and the field says so.
    bool isNumber = false;
    const qlonglong number = input.trimmed().toLongLong(&isNumber);
    if (!isNumber || number <= top())
        return state;
    emit refusedAboveMaximum();
    return Invalid;
}

} // namespace winnow::gui
