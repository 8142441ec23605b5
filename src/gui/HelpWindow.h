// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>

class QTextBrowser;

namespace winnow::gui {

// The user guide, bundled with the program, in a window of its own with back, forward and
// contents buttons.
class HelpWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr);

    QTextBrowser *browser() const { return m_browser; }

    // The guide's first page.
    static QUrl contentsUrl();

private:
    QTextBrowser *m_browser = nullptr;
};

} // namespace winnow::gui
