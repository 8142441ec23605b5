// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpWindow.h"

#include "GuiResources.h"

#include <QAction>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

namespace winnow::gui {

// Shows the compiled-in guide in a text browser whose page history drives the toolbar buttons and
// whose page titles drive the window title. The constructor registers the resources, builds the
// browser and its actions, connects them and only then loads the first page, so that this load
// already passes through the title handler.
QUrl HelpWindow::contentsUrl() {
    return QUrl(QStringLiteral("qrc:/guide/index.html"));
}

HelpWindow::HelpWindow(QWidget *parent)
    : QMainWindow(parent, Qt::Window) {
    initialiseGuiResources();
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("Winnow2 Help"));
    m_browser = new QTextBrowser(this);
    m_browser->setOpenExternalLinks(true);
    m_browser->setSearchPaths({QStringLiteral(":/guide")});
    setCentralWidget(m_browser);

    auto *toolBar = addToolBar(tr("Navigation"));
    toolBar->setMovable(false);
    QAction *back = toolBar->addAction(tr("&Back"), m_browser, &QTextBrowser::backward);
    QAction *forward = toolBar->addAction(tr("&Forward"), m_browser, &QTextBrowser::forward);
    toolBar->addAction(tr("&Contents"), m_browser, &QTextBrowser::home);
    // A new browser has no history in either direction; from here on the two availability signals
    // keep the buttons right.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? tr("Winnow2 Help") : tr("Winnow2 Help - %1").arg(title));
    });
    // Closed from the keyboard as other viewers are: Escape, and Ctrl+W.
    auto *closeWindow = new QAction(tr("&Close"), this);
    closeWindow->setObjectName(QStringLiteral("closeHelp"));
    closeWindow->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
    // The action stands in no menu or toolbar. Adding it to the window, with window scope, makes
    // its keys work while the browser has the focus.
    closeWindow->setShortcutContext(Qt::WindowShortcut);
    connect(closeWindow, &QAction::triggered, this, &QWidget::close);
    addAction(closeWindow);
    m_browser->setSource(contentsUrl());
    resize(820, 640);
}

} // namespace winnow::gui
