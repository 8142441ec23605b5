// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "screening/IndicatorColor.h"

#include <QFrame>

namespace winnow::gui {

// A small sunken panel filled with one indicator colour: the selection lamps of the
// screening dialogs' buttons and the markers of the filter conditions.
class IndicatorPanel : public QFrame {
    Q_OBJECT

public:
    static constexpr int Side = 12;

    explicit IndicatorPanel(QWidget *parent = nullptr);

    IndicatorColor indicator() const { return m_indicator; }
    void setIndicator(IndicatorColor indicator);

    // The fill as 0xRRGGBB, for tests and screenshots.
    unsigned fillRgb() const { return rgbOf(m_indicator); }

    QSize sizeHint() const override { return {Side, Side}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    IndicatorColor m_indicator = IndicatorColor::Off;
};

} // namespace winnow::gui
