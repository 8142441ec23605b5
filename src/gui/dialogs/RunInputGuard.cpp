// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunInputGuard.h"

#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QWidget>

namespace winnow::gui {

namespace {

// Filters the events of the whole application during a run and swallows user input meant for
// windows that may not have it. The constructor installs the filter and disarm() removes it. In
// between, eventFilter() treats shortcuts and closes separately, checks other events against the
// types listed here, and asks acceptsInput() about the window.
bool isInputEvent(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

} // namespace

RunInputGuard::RunInputGuard(QWidget *runningWindow)
    : m_runningWindow(runningWindow) {
    qApp->installEventFilter(this);
}

RunInputGuard::~RunInputGuard() {
    disarm();
}

// release() empties the caller's pointer first, so a second call finds null and does nothing.
// Deletion is deferred so that a filter call in progress can still return into a living object.
void RunInputGuard::end(std::unique_ptr<RunInputGuard> &guard) {
    if (RunInputGuard *ended = guard.release()) {
        ended->disarm();
        ended->deleteLater();
    }
}

void RunInputGuard::disarm() {
    if (!m_armed)
        return;
    m_armed = false;
    qApp->removeEventFilter(this);
}

bool RunInputGuard::acceptsInput(const QWidget *widget) const {
    const QWidget *window = widget->window();
    // Once the running window is destroyed the QPointer is null, and only an active modal window
    // is accepted.
    if (m_runningWindow && window == m_runningWindow->window())
        return true;
    if (const QWidget *modal = QApplication::activeModalWidget(); modal && window == modal)
        return true;
    return false;
}

bool RunInputGuard::eventFilter(QObject *watched, QEvent *event) {
    if (!m_armed)
        return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::Shortcut) {
        // Menu and toolbar keys go to their actions, which belong to no window.
        const QWidget *active = QApplication::activeWindow();
        if (!active || !acceptsInput(active))
            return true;
        return false;
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    if (type == QEvent::Close) {
        // The worksheet windows stay while the run works on a worksheet.
        if (qobject_cast<QMdiSubWindow *>(widget) && !acceptsInput(widget)) {
            event->ignore();
            QApplication::beep();
            return true;
        }
        return false;
    }
    if (!isInputEvent(type) || acceptsInput(widget))
        return false;
    if (qobject_cast<QScrollBar *>(widget))
        return false;
    // Releases and double-clicks are dropped silently, so one refused click beeps once.
    if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress)
        QApplication::beep();
    return true;
}

} // namespace winnow::gui
