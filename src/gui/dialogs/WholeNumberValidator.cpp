#include "WholeNumberValidator.h"

namespace winnow::gui {

WholeNumberValidator::WholeNumberValidator(int minimum, int maximum, QObject *parent)
    : QIntValidator(minimum, maximum, parent) {}

QValidator::State WholeNumberValidator::validate(QString &input, int &position) const {
    const State state = QIntValidator::validate(input, position);
    if (state != Intermediate || bottom() < 0)
        return state;
    // Digits only make a positive number larger; below the minimum it may still grow into
    // the range, above the maximum it never comes back.
    bool isNumber = false;
    const qlonglong number = input.trimmed().toLongLong(&isNumber);
    return isNumber && number > top() ? Invalid : state;
}

} // namespace winnow::gui
