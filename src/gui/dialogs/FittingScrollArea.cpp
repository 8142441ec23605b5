// SPDX-License-Identifier: GPL-3.0-or-later
#include "FittingScrollArea.h"

#include <QScrollBar>
#include <algorithm>

namespace winnow::gui {

namespace {

// The least height shown of the content: a few lines of fields.
constexpr int LeastLines = 6;

} // namespace

FittingScrollArea::FittingScrollArea(QWidget *content, QWidget *parent)
    : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidget(content);
}

QSize FittingScrollArea::sizeHint() const {
    // Unlike a plain scroll area's, not bounded: the dialog asks for room for all of it.
    const QWidget *content = widget();
    return content ? content->sizeHint() : QScrollArea::sizeHint();
}

QSize FittingScrollArea::minimumSizeHint() const {
    const QWidget *content = widget();
    if (!content)
        return QScrollArea::minimumSizeHint();
    const int lines = fontMetrics().lineSpacing() * LeastLines;
    const QSize least = content->minimumSizeHint();
    return {least.width(), std::min(least.height(), lines)};
}

} // namespace winnow::gui
