// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorksheetDocumentHost.h"

#include "ProgramContext.h"
#include "WorksheetView.h"

namespace winnow::gui {

namespace {

// The name of a step no command or run named.
constexpr const char *UnnamedStep = "Change";

} // namespace

WorksheetDocumentHost::WorksheetDocumentHost(ProgramContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context) {
    // The step of a change is taken once the command that made it is over.
    m_recordTimer.setSingleShot(true);
    connect(&m_recordTimer, &QTimer::timeout, this, [this] { recordChanges(UnnamedStep); });
    m_sheet->addObserver(this);
}

WorksheetDocumentHost::~WorksheetDocumentHost() {
    m_sheet->removeObserver(this);
}

void WorksheetDocumentHost::batchEnded() {
    if (!m_recordAfterBatch)
        return;
    m_recordAfterBatch = false;
    // As for any change: the command that ran the batch may still name the step.
    m_recordTimer.start(0);
}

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
    QString title = QString::fromStdString(m_document.title());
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
    const bool wasModified = m_document.isModified();
    m_document.toggle(*documentOption);
    // The options are saved with the worksheet, but not undone.
    if (!wasModified && m_document.isModified())
        m_history.noteUnsavedChange();
    for (WorksheetView *view : views())
        view->applyViewOptions();
    emit stateChanged();
}

std::string WorksheetDocumentHost::broadcast(SheetCommand command,
                                             const SheetCommandArguments &arguments,
                                             WorksheetView *origin) {
    SpreadsheetCommands::noteGiven(command, m_context.commands());
    if (origin)
        m_selectionView = origin;
    std::string clipboardText =
        SpreadsheetCommands::apply(command, arguments, *m_sheet, historySelection());
    if (SpreadsheetCommands::modifiedMarkEffect(command) == ModifiedMarkEffect::Set)
        setModified(true);
    // The view's own follow-up (columns fitted to a new font) belongs to the same step.
    if (origin)
        origin->commandApplied(command, arguments);
    recordChanges(SpreadsheetCommands::label(command));
    emit stateChanged();
    return clipboardText;
}

void WorksheetDocumentHost::notePrepared() {
    m_prepared = true;
    m_pendingChange = SheetChange();
    m_history.reset(*m_sheet, historySelection());
    setModified(false);
}

void WorksheetDocumentHost::noteSheetChange(const SheetChange &change) {
    if (!m_prepared || m_restoring)
        return;
    if (m_pendingChange.empty())
        m_modifiedBeforePending = m_document.isModified();
    m_pendingChange.merge(change);
    // A change of cells or headings (an edit, issues added, a signal column) is a change of
    // the worksheet at once; widths, heights and formats are not kept in the worksheet file.
    if (change.changesContent())
        setModified(true);
    // The step is taken once the command that made the change is over.
    if (!m_recordTimer.isActive())
        m_recordTimer.start(0);
}

void WorksheetDocumentHost::recordChanges(const std::string &label) {
    if (!m_prepared || m_restoring)
        return;
    m_recordTimer.stop();
    if (m_sheet->isBatchOpen()) {
        // A run over the worksheet is going on: its changes become one step at its end.
        m_recordAfterBatch = true;
        return;
    }
    // A run on its own thread writes its rows in many batches, and its last change (the
    // placing of its columns) comes as it ends: the step waits for that, so that one Undo
    // takes back the whole run.
    if ((m_context.isBusy() || m_stepHolds > 0) && !m_pendingChange.empty())
        return;
    m_recordAfterBatch = false;
    const bool noted = !m_pendingChange.empty();
    const bool wasModified = noted ? m_modifiedBeforePending : m_document.isModified();
    const bool affectsFile = !noted || m_pendingChange.changesContent();
    m_pendingChange = SheetChange();
    const std::string name =
        label == UnnamedStep && !m_nextStepName.empty() ? m_nextStepName : label;
    if (!m_history.checkpoint(*m_sheet, historySelection(), name))
        return;
    m_nextStepName.clear();
    // A step of widths or formats only leaves a clean worksheet clean.
    if (!affectsFile && !wasModified)
        m_history.noteSaved();
    setModified(m_history.isModified());
    emit stateChanged();
}

void WorksheetDocumentHost::releaseSteps() {
    if (m_stepHolds > 0)
        --m_stepHolds;
    if (m_stepHolds == 0)
        recordChanges(UnnamedStep);
}

SheetSelection &WorksheetDocumentHost::historySelection() {
    if (!m_selectionView) {
        const QList<WorksheetView *> shown = views();
        if (shown.isEmpty())
            return m_noSelection;
        m_selectionView = shown.first();
    }
    return m_selectionView->selection();
}

void WorksheetDocumentHost::noteSelection(WorksheetView *view) {
    if (!m_prepared || m_restoring)
        return;
    m_selectionView = view;
    m_history.noteSelection(*m_sheet, view->selection());
}

bool WorksheetDocumentHost::undo(WorksheetView *origin) {
    return restore(origin, false);
}

bool WorksheetDocumentHost::redo(WorksheetView *origin) {
    return restore(origin, true);
}

bool WorksheetDocumentHost::restore(WorksheetView *origin, bool forward) {
    if (m_context.isBusy())
        return false;
    recordChanges(UnnamedStep);
    if (origin)
        m_selectionView = origin;
    m_restoring = true;
    SheetSelection &selection = historySelection();
    const std::optional<bool> modified =
        forward ? m_history.redo(*m_sheet, selection) : m_history.undo(*m_sheet, selection);
    m_sheet->deliverChanges();
    m_restoring = false;
    if (modified)
        setModified(*modified);
    refreshViews(origin);
    emit stateChanged();
    return modified.has_value();
}

void WorksheetDocumentHost::noteSaved() {
    recordChanges(UnnamedStep);
    m_history.noteSaved();
    setModified(false);
}

void WorksheetDocumentHost::refreshViews(WorksheetView *showingSelection) {
    for (WorksheetView *view : views())
        view->showSheetChanges(view == showingSelection);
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
