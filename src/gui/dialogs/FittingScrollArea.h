// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollArea>

namespace winnow::gui {

// Holds the fields of a tall dialog. It asks for the whole of its content, so that the dialog
// opens showing everything, but lets the dialog become shorter than that on a short or highly
// scaled screen, where the fields scroll and the buttons below stay in view.
class FittingScrollArea : public QScrollArea {
    Q_OBJECT

public:
    explicit FittingScrollArea(QWidget *content, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

} // namespace winnow::gui
