// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "worksheet/Sheet.h"
#include "worksheet/SheetHistory.h"
#include "worksheet/SheetObserver.h"
#include "worksheet/SpreadsheetCommands.h"
#include "worksheet/WorksheetDocument.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <string>

namespace winnow::gui {

class ProgramContext;
class WorksheetView;

// One open worksheet: the core document (view options, active cell, title, modified mark),
// the sheet with its cells, the undo history of that sheet, and the views showing it. Every
// view of a worksheet shows and edits the same sheet. Editing and format commands are
// applied here once and every view is brought up to date; each change of the sheet, whoever
// made it, becomes one undo step.
class WorksheetDocumentHost : public QObject, private SheetObserver {
    Q_OBJECT

public:
    WorksheetDocumentHost(ProgramContext &context, QObject *parent = nullptr);
    ~WorksheetDocumentHost() override;
    WorksheetDocumentHost(const WorksheetDocumentHost &) = delete;
    WorksheetDocumentHost &operator=(const WorksheetDocumentHost &) = delete;

    WorksheetDocument &document() { return m_document; }
    const WorksheetDocument &document() const { return m_document; }
    // The worksheet's cells. Views keep a share of it, so it lives as long as any of them.
    const std::shared_ptr<Sheet> &sharedSheet() const { return m_sheet; }
    Sheet &sheet() const { return *m_sheet; }
    SheetHistory &history() { return m_history; }
    const SheetHistory &history() const { return m_history; }
    // Whether a view has prepared the sheet (loaded its file or put the standard headings).
    bool isPrepared() const { return m_prepared; }
    // The sheet is as its file holds it (or as a new worksheet starts): the history starts
    // here and the modified mark is clear.
    void notePrepared();

    void addView(WorksheetView *view);
    // Removes a closing view; the document deletes itself after its last view.
    void removeView(WorksheetView *view);
    QList<WorksheetView *> views() const;
    // The number shown after ":" in the window title when there are several windows: the
    // position of the view among the document's views, from 1.
    int windowNumber(const WorksheetView *view) const;
    // The title of a view's window: the document's title, with ":n" while it has several.
    QString windowTitle(const WorksheetView *view) const;

    // The flag behind a view option, and whether protection is on.
    bool optionFlag(SheetCommand option) const;
    bool protectionEnabled() const;

    // A view option command: toggles the flag (with the modified mark as the document rules
    // it) and puts the options onto every view's sheet.
    void toggleOption(SheetCommand option);

    // An editing or format command: applies it to the sheet on the issuing view's selection
    // and brings every view up to date. The modified mark follows the command's rule.
    // Returns the clipboard text (Cut, Copy).
    std::string broadcast(SheetCommand command, const SheetCommandArguments &arguments,
                          WorksheetView *origin);

    // A change of the sheet, as its first view heard of it: sets the modified mark when the
    // cells changed and takes an undo step once the command that made it is over.
    void noteSheetChange(const SheetChange &change);
    // Records what changed in the sheet since the last step as one undo step named label.
    // While a run over the sheet holds its changes in a batch the step waits for the batch's
    // end, so a whole run is undone at once. A step of widths, heights or formats only leaves the
    // mark as it is, since the file does not keep them.
    void recordChanges(const std::string &label);
    // Names the next step taken without a name of its own ("Signals Run", "Add Issues"): a
    // dialog's run says so as it starts, and everything the run changes, the index label it
    // set included, is undone as that step.
    void nameNextStep(const std::string &label) { m_nextStepName = label; }
    // While held, changes wait to become a step: the columns fitted in steps after a run
    // belong to the run's step. Release takes the step.
    void holdSteps() { ++m_stepHolds; }
    void releaseSteps();
    // The user moved the selection in a view: undoing the next step gives it back. The history
    // follows the selection of the view that last moved it or gave a command.
    void noteSelection(WorksheetView *view);
    // Takes back the last step or does it again; the cells, formats, headings and the
    // modified mark return to what they were. Return whether there was a step.
    // The issuing view shows the restored selection.
    bool undo(WorksheetView *origin);
    bool redo(WorksheetView *origin);
    // Whether an undo or redo is putting the sheet back (nothing may change it meanwhile).
    bool isRestoring() const { return m_restoring; }
    // The worksheet was written to its file.
    void noteSaved();

    std::string title() const { return m_document.title(); }
    void setTitle(const std::string &title);
    bool isModified() const { return m_document.isModified(); }
    void setModified(bool modified);
    void setActiveCell(int row, int column) { m_document.setActiveCell(row, column); }

signals:
    // The options, the modified mark or the title changed.
    void stateChanged();

private:
    SheetSelection &historySelection();
    // The views hear of the changes and hand them on (noteSheetChange); the document itself
    // only hears when a run's batch ends.
    void sheetChanged(const SheetChange &) override {}
    void batchEnded() override;
    void updateWindowTitles();
    void refreshViews(WorksheetView *showingSelection);
    bool restore(WorksheetView *origin, bool forward);

    ProgramContext &m_context;
    WorksheetDocument m_document;
    std::shared_ptr<Sheet> m_sheet = std::make_shared<Sheet>();
    SheetHistory m_history;
    bool m_prepared = false;
    bool m_restoring = false;
    SheetChange m_pendingChange;
    bool m_modifiedBeforePending = false;
    // A step was asked for while a batch was open; it is taken when the batch ends.
    bool m_recordAfterBatch = false;
    std::string m_nextStepName;
    int m_stepHolds = 0;
    QTimer m_recordTimer;
    QList<QPointer<WorksheetView>> m_views;
    // The view whose selection the undo history records; its first view until another acts.
    QPointer<WorksheetView> m_selectionView;
    // What a step records when no view is left to give a selection.
    SheetSelection m_noSelection;
};

} // namespace winnow::gui
