#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace winnow::gui {

// While a long run lets events through between rows, only the window running it, and a
// message box the run itself asks with, take the user's input. Clicks and keys meant for
// other windows (a menu command, a sort, the close box of the worksheet being filled) are
// dropped with a beep, so no handler reached from the run can start another operation or
// destroy the worksheet under it. Painting, timers, the wheel and scroll bars go on, so
// the worksheets can be watched as they fill. The guard works from its construction to its
// destruction.
class RunInputGuard : public QObject {
    Q_OBJECT

public:
    explicit RunInputGuard(QWidget *runningWindow);
    ~RunInputGuard() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool acceptsInput(const QWidget *widget) const;

    QPointer<QWidget> m_runningWindow;
};

} // namespace winnow::gui
