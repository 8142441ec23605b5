// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DialogEnvironment.h"

#include <QObject>
#include <QPointer>

namespace winnow::gui {

class FilterDialog;
class MainWindow;
class ProgramContext;
class RankDialog;
class SelectRowDialog;
class SignalsDialog;
class WorksheetDocumentHost;
class WorksheetView;

// The screening and import dialogs of a main window. It opens them on the window's active
// worksheet, keeps the one instance each of the modeless Signals, Rank and Filter dialogs
// (a second command while one is open does nothing), passes the worksheet grids' clicks to
// the open Rank and Filter dialogs, and brings the worksheet windows up to date after a
// dialog changed a sheet. The main window owns it.
class DialogManager : public QObject {
    Q_OBJECT

public:
    explicit DialogManager(MainWindow &window);
    ~DialogManager() override;

    // The active worksheet of the window, and how the dialogs refresh its windows.
    DialogEnvironment environment();

    // The modal Add Issues dialog, followed by the Add Issues file dialog when a data type was
    // chosen.
    void runAddIssues();
    // A new modeless Select Row dialog, also while another is open.
    SelectRowDialog *openSelectRow();
    // The modeless dialogs; each returns the open one (new or already there).
    SignalsDialog *openSignals();
    RankDialog *openRank();
    FilterDialog *openFilter();

    SignalsDialog *signalsDialog() const;
    RankDialog *rankDialog() const;
    FilterDialog *filterDialog() const;
    // The Select Row dialog created last, while it is open.
    SelectRowDialog *lastSelectRowDialog() const;

private:
    void gridClicked(WorksheetView &view);
    void refreshWorksheets() const;
    // The same for the active worksheet view, the columns fitted a few at a turn of the event
    // loop, the rest once they all are: after a run over a whole market, fitting every column
    // at once would keep events waiting for the time of all.
    void refreshWorksheetsInSteps();
    // The document's undo steps are held while the columns are fitted, and released at the
    // end, also when the view closed meanwhile.
    void fitColumnsFrom(const QPointer<WorksheetView> &view, int firstColumn,
                        const QPointer<WorksheetDocumentHost> &document);
    void showChanges(WorksheetView &view, bool fit) const;
    void place(QWidget *dialog, int step) const;

    MainWindow &m_window;
    ProgramContext *m_context;
    QPointer<SignalsDialog> m_signals;
    QPointer<RankDialog> m_rank;
    QPointer<FilterDialog> m_filter;
    QPointer<SelectRowDialog> m_lastSelectRow;
};

} // namespace winnow::gui
