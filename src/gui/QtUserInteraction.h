// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/UserInteraction.h"
#include "engine/OperationRequest.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <string>

namespace winnow::gui {

// The person at the screen, reached through Qt: the beep, message boxes, the wait cursor and
// the program's dialogs. The questions and file choices of the desktop program are virtual
// too, so widget tests answer them without a modal dialog.
class QtUserInteraction : public UserInteraction {
public:
    QtUserInteraction() = default;

    // The window message boxes and dialogs are centred on.
    void setParentWindow(QWidget *window) { m_parentWindow = window; }
    QWidget *parentWindow() const { return m_parentWindow; }

    void beep() override;
    void showMessage(const std::string &text, Icon icon = Icon::Exclamation) override;
    bool askYesNo(const std::string &text, Icon icon = Icon::Exclamation) override;
    bool askOkCancel(const std::string &text, Icon icon = Icon::Exclamation) override;
    void processOneEvent() override;
    void setWaitCursor(bool on) override;
    void showStatus(const std::string &text) override;
    NewWorksheet createWorksheet() override;

    // Where an operation's result sends the user: the Add Issues dialog on the active
    // worksheet, or the Select Row dialog in its index-row mode.
    virtual void openAddIssues();
    virtual void openSelectIndexRow();
    void followNavigation(Navigation navigation);

    // The save question of a modified worksheet being closed: Yes, No or Cancel.
    virtual Answer askSaveChanges(const std::string &title);

    // The file dialogs of File Open and Save As. Each returns the chosen path, or an empty
    // text when the user cancels.
    virtual QString chooseFileToOpen(const QString &directory, const QStringList &filters);
    virtual QString chooseFileToSave(const QString &directory, const QString &proposal,
                                     const QStringList &filters,
                                     const QString &title = QStringLiteral("Save As"));
    // The file dialog of File Export: an XLSX or a CSV file. A name typed without either
    // extension gets the one of the chosen file type.
    virtual QString chooseFileToExport(const QString &directory, const QString &proposal);
    // Opens a file in the desktop's own program for it (a report in the browser or the PDF
    // viewer); false when none could be started.
    virtual bool openWithDesktop(const QString &path);

    // Whether the wait cursor is shown now.
    bool waitCursorShown() const { return m_waitCursor; }

    // Where the core's requests and the results' navigation go: the main window sets them
    // when it is built.
    std::function<void(const std::string &)> statusHandler;
    std::function<void()> addIssuesHandler;
    std::function<void()> selectIndexRowHandler;
    std::function<NewWorksheet()> worksheetCreator;

private:
    QPointer<QWidget> m_parentWindow;
    bool m_waitCursor = false;
};

} // namespace winnow::gui
