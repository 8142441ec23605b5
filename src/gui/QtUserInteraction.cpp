// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtUserInteraction.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace winnow::gui {

namespace {

// Puts the core's questions and requests on the screen through Qt. The yes/no, OK/Cancel, save and
// plain message boxes share one helper, ask, which blocks until a button is pressed; the methods
// above it turn that button into a bool or an Answer. Status texts, navigation and new worksheets
// go to handlers set from outside, and without a handler the request does nothing. The file
// choosers run their own dialog and return an empty text on cancel.
const QString MessageCaption = QStringLiteral("Winnow2");

// One waiting event at most: the bound keeps a long row loop from stalling in a busy queue.
constexpr int EventTimeBoundMilliseconds = 5;

// None and any value outside the enum fall through to NoIcon. With no default label, a compiler
// can warn when an Icon is added but not mapped.
QMessageBox::Icon messageIcon(UserInteraction::Icon icon) {
    switch (icon) {
    case UserInteraction::Icon::Information:
        return QMessageBox::Information;
    case UserInteraction::Icon::Exclamation:
        return QMessageBox::Warning;
    case UserInteraction::Icon::Stop:
        return QMessageBox::Critical;
    case UserInteraction::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Runs a nested event loop, so other slots can run before it returns. Escape counts as the
// refusing button: Cancel where there is one, otherwise No.
QMessageBox::StandardButton ask(QWidget *parent, const std::string &text,
                                UserInteraction::Icon icon, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton) {
    QMessageBox box(messageIcon(icon), MessageCaption, QString::fromStdString(text), buttons,
                    parent);
    box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

void QtUserInteraction::beep() {
    QApplication::beep();
}

void QtUserInteraction::showMessage(const std::string &text, Icon icon) {
    // m_parentWindow is a QPointer: it turns null when the window is destroyed, and the box then
    // opens without a parent.
    ask(m_parentWindow, text, icon, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtUserInteraction::askYesNo(const std::string &text, Icon icon) {
    return ask(m_parentWindow, text, icon, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
}

bool QtUserInteraction::askOkCancel(const std::string &text, Icon icon) {
    return ask(m_parentWindow, text, icon, QMessageBox::Ok | QMessageBox::Cancel,
               QMessageBox::Ok) == QMessageBox::Ok;
}

void QtUserInteraction::processOneEvent() {
    // Slots may run inside the caller's loop here, so the caller must expect its state to change
    // across this call.
    QCoreApplication::processEvents(QEventLoop::AllEvents, EventTimeBoundMilliseconds);
}

void QtUserInteraction::setWaitCursor(bool on) {
    // Qt stacks override cursors and each needs its own restore. Skipping repeats keeps at most
    // one on the stack, so on, on, off still ends with the normal cursor.
    if (on == m_waitCursor)
        return;
    m_waitCursor = on;
    if (on)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QApplication::restoreOverrideCursor();
}

void QtUserInteraction::showStatus(const std::string &text) {
    if (statusHandler)
        statusHandler(text);
}

void QtUserInteraction::openAddIssues() {
    if (addIssuesHandler)
        addIssuesHandler();
}

void QtUserInteraction::openSelectIndexRow() {
    if (selectIndexRowHandler)
        selectIndexRowHandler();
}

void QtUserInteraction::followNavigation(Navigation navigation) {
    // Goes through the virtual methods, so a subclass that overrides them sees navigation as well.
    // Other values open nothing.
    if (navigation == Navigation::NoIssues)
        openAddIssues();
    else if (navigation == Navigation::NeedsIndexRow)
        openSelectIndexRow();
}

NewWorksheet QtUserInteraction::createWorksheet() {
    // Without a creator the caller gets a default-constructed NewWorksheet.
    return worksheetCreator ? worksheetCreator() : NewWorksheet{};
}

UserInteraction::Answer QtUserInteraction::askSaveChanges(const std::string &title) {
    const auto answer =
        ask(m_parentWindow, "Save changes to " + title + "?", Icon::Exclamation,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        return Answer::Yes;
    if (answer == QMessageBox::No)
        return Answer::No;
    // Escape and the window's close button end here too, so only an explicit No discards the
    // changes.
    return Answer::Cancel;
}

QString QtUserInteraction::chooseFileToOpen(const QString &directory, const QStringList &filters) {
    QFileDialog dialog(m_parentWindow, QStringLiteral("Open"), directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString QtUserInteraction::chooseFileToSave(const QString &directory, const QString &proposal,
                                            const QStringList &filters, const QString &title) {
    QFileDialog dialog(m_parentWindow, title, directory);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.selectFile(proposal);
    // A typed name is taken as it stands: no extension is added.
    dialog.setDefaultSuffix(QString());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool QtUserInteraction::openWithDesktop(const QString &path) {
    // fromLocalFile builds a file URL from the path; parsed as a URL, a drive letter would be
    // taken for a scheme.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QString QtUserInteraction::chooseFileToExport(const QString &directory, const QString &proposal) {
    const QString workbook = QStringLiteral("Excel workbook (*.xlsx)");
    const QString csv = QStringLiteral("CSV, comma-separated values (*.csv)");
    QFileDialog dialog(m_parentWindow, QStringLiteral("Export"), directory);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({workbook, csv});
    dialog.selectFile(proposal);
    // Matches the workbook filter, which is listed first, until the user picks another type.
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    // Keeps the suffix in step with the chosen type: "report" becomes report.csv under the CSV
    // filter, while a name that already has an extension keeps it. The captured locals outlive the
    // dialog's event loop.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString &filter) {
        dialog.setDefaultSuffix(filter == csv ? QStringLiteral("csv") : QStringLiteral("xlsx"));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace winnow::gui
