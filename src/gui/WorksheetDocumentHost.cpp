#include "WorksheetDocumentHost.h"

#include "ProgramContext.h"
#include "WorksheetView.h"

namespace winnow::gui {

WorksheetDocumentHost::WorksheetDocumentHost(ProgramContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context) {}

void WorksheetDocumentHost::addView(WorksheetView *view) {
    m_views.append(view);
    updateWindowTitles();
}

void WorksheetDocumentHost::removeView(WorksheetView *view) {
    m_views.removeAll(QPointer<WorksheetView>(view));
    m_views.removeAll(QPointer<WorksheetView>());
    if (m_views.isEmpty()) {
        deleteLater();
        return;
    }
    updateWindowTitles();
}

QList<WorksheetView *> WorksheetDocumentHost::views() const {
    QList<WorksheetView *> views;
    for (const auto &view : m_views) {
        if (view)
            views.append(view);
    }
    return views;
}

int WorksheetDocumentHost::windowNumber(const WorksheetView *view) const {
    int number = 1;
    for (const auto &each : m_views) {
        if (each == view)
            return number;
        if (each)
            ++number;
    }
    return 0;
}

QString WorksheetDocumentHost::windowTitle(const WorksheetView *view) const {
    const QString title = QString::fromStdString(m_document.title());
    if (views().size() < 2)
        return title;
    return title + QStringLiteral(":%1").arg(windowNumber(view));
}

bool WorksheetDocumentHost::optionFlag(SheetCommand option) const {
    const auto documentOption = WorksheetDocument::optionFromCommandId(static_cast<int>(option));
    return documentOption && m_document.option(*documentOption);
}

bool WorksheetDocumentHost::protectionEnabled() const {
    return m_document.option(DocumentOption::EnableProtection);
}

void WorksheetDocumentHost::toggleOption(SheetCommand option) {
    const auto documentOption = WorksheetDocument::optionFromCommandId(static_cast<int>(option));
    if (!documentOption)
        return;
    m_document.toggle(*documentOption);
    for (WorksheetView *view : views())
        view->applyViewOptions();
    emit stateChanged();
}

std::string WorksheetDocumentHost::broadcast(SheetCommand command,
                                             const SheetCommandArguments &arguments,
                                             WorksheetView *origin) {
    if (SpreadsheetCommands::modifiedMarkEffect(command) == ModifiedMarkEffect::Set)
        m_document.setModified(true);
    SpreadsheetCommands::noteGiven(command, m_context.commands());
    std::string clipboardText;
    for (WorksheetView *view : views()) {
        std::string text = view->applySheetCommand(command, arguments);
        if (view == origin)
            clipboardText = std::move(text);
    }
    emit stateChanged();
    return clipboardText;
}

void WorksheetDocumentHost::setTitle(const std::string &title) {
    m_document.setTitle(title);
    updateWindowTitles();
    emit stateChanged();
}

void WorksheetDocumentHost::setModified(bool modified) {
    if (m_document.isModified() == modified)
        return;
    m_document.setModified(modified);
    emit stateChanged();
}

void WorksheetDocumentHost::updateWindowTitles() {
    for (WorksheetView *view : views())
        view->updateWindowTitle();
}

} // namespace winnow::gui
