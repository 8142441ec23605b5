// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

class QWidget;

namespace winnow::gui {

// While a long run lets events through between rows, only the window running it, and a
// message box the run itself asks with, take the user's input. Clicks and keys meant for
// other windows (a menu command, a sort, the close box of the worksheet being filled) are
// dropped with a beep, so no handler reached from the run can start another operation or
// destroy the worksheet under it. Painting, timers, the wheel and scroll bars go on, so
// the worksheets can be watched as they fill. A worksheet window's close box is refused; the
// main window's close goes through, for the main window to stop the run before it closes.
// The guard works from its construction to its destruction or disarm().
class RunInputGuard : public QObject {
    Q_OBJECT

public:
    explicit RunInputGuard(QWidget *runningWindow);
    ~RunInputGuard() override;

    // Stops guarding, before the guard is destroyed (it may be inside its own filter).
    void disarm();
    // Ends a run's guard, which may be the one asking for the run's end from its own event
    // filter: it stops guarding now and goes once its events are done.
    static void end(std::unique_ptr<RunInputGuard> &guard);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool acceptsInput(const QWidget *widget) const;

    QPointer<QWidget> m_runningWindow;
    bool m_armed = true;
};

} // namespace winnow::gui
