// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogManager.h"

#include "AddIssuesDialog.h"
#include "AddIssuesFileDialog.h"
#include "FilterDialog.h"
#include "MainWindow.h"
#include "ProgramContext.h"
#include "RankDialog.h"
#include "SelectRowDialog.h"
#include "SheetGridView.h"
#include "SignalsDialog.h"
#include "WorksheetDocumentHost.h"
#include "WorksheetView.h"
#include "screen/StepRecording.h"

#include <QElapsedTimer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <algorithm>

namespace winnow::gui {

namespace {

// A modeless dialog opens in front and takes the keyboard, so that what the user types next
// goes into its fields rather than into the worksheet behind it.
void showInFront(QDialog *dialog) {
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

// The whole of what an adjusted dialog asks for when the screen has room for it, else as much
// as there is, with a scroll bar's width more for the fields that scroll; never less than the
// layout needs.
QSize fittedSize(const QWidget *dialog, QSize available) {
    // A window frame and title bar around the dialog.
    const QSize room = available - QSize(16, 48);
    // What adjustSize() gave, which follows wrapped texts, but at most two thirds of the screen.
    QSize size = dialog->size().expandedTo(dialog->sizeHint());
    if (size.height() > room.height())
        size.rwidth() += dialog->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return size.boundedTo(room).expandedTo(dialog->minimumSizeHint());
}

} // namespace

DialogManager::DialogManager(MainWindow &window)
    : m_window(window)
    , m_context(&window.context()) {
    window.context().gridClicked = [this](WorksheetView &view, int, int) { gridClicked(view); };
}

DialogManager::~DialogManager() {
    // The context outlives the window; no click may reach a manager that is gone.
    m_context->gridClicked = nullptr;
}

SignalsDialog *DialogManager::signalsDialog() const {
    return m_signals;
}
RankDialog *DialogManager::rankDialog() const {
    return m_rank;
}
FilterDialog *DialogManager::filterDialog() const {
    return m_filter;
}
SelectRowDialog *DialogManager::lastSelectRowDialog() const {
    return m_lastSelectRow;
}

DialogEnvironment DialogManager::environment() {
    DialogEnvironment environment;
    environment.context = m_context;
    MainWindow *window = &m_window;
    environment.activeWorksheet = [window]() -> std::optional<ActiveWorksheet> {
        WorksheetView *view = window->activeWorksheetView();
        if (!view)
            return std::nullopt;
        return ActiveWorksheet{view->sheet(), view->driver(), view->selection()};
    };
    environment.worksheetsChanged = [this] { refreshWorksheets(); };
    environment.undoStepNamed = [window](const std::string &label) {
        if (WorksheetView *view = window->activeWorksheetView())
            view->document().nameNextStep(label);
    };
    // The dialog may be gone before the steps are; the manager stays with its window.
    environment.worksheetsChangedInSteps = [this] { refreshWorksheetsInSteps(); };
    return environment;
}

void DialogManager::refreshWorksheets() const {
    if (WorksheetView *active = m_window.activeWorksheetView())
        showChanges(*active, true);
}

void DialogManager::refreshWorksheetsInSteps() {
    WorksheetView *active = m_window.activeWorksheetView();
    if (!active)
        return;
    // The widths fitted are part of the run's undo step, taken once they are done.
    active->document().holdSteps();
    fitColumnsFrom(active, 1, &active->document());
}

void DialogManager::fitColumnsFrom(const QPointer<WorksheetView> &view, int firstColumn,
                                   const QPointer<WorksheetDocumentHost> &document) {
    // Each turn fits the columns it has time for. The next comes on a timer rather than as a
    // posted task, which the event loop would take before the timers and input waiting.
    constexpr qint64 FittingMilliseconds = 20;
    constexpr int StepDelay = 1;
    if (!view) {
        if (document)
            document->releaseSteps();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    // The used columns and those with a heading, as a fitting of them all takes them.
    const Sheet &sheet = view->sheet();
    int lastColumn = std::min(sheet.lastUsedColumn(), Sheet::MaxColumns);
    for (int column = Sheet::MaxColumns; column > lastColumn; --column) {
        if (!sheet.columnHeading(column).empty()) {
            lastColumn = column;
            break;
        }
    }
    int column = firstColumn;
    while (column <= lastColumn && clock.elapsed() < FittingMilliseconds) {
        view->grid()->fitColumnRange(column, column, true, true);
        ++column;
    }
    if (column <= lastColumn) {
        QTimer::singleShot(StepDelay, this, [this, view, column, document] {
            fitColumnsFrom(view, column, document);
        });
        return;
    }
    QTimer::singleShot(StepDelay, this, [this, view, document] {
        if (view)
            showChanges(*view, false);
        if (document)
            document->releaseSteps();
    });
}

void DialogManager::showChanges(WorksheetView &view, bool fit) const {
    // The grids show the sheets' changes by themselves; the dialogs select the range they
    // worked on in the active worksheet.
    SheetGridView *grid = view.grid();
    // Columns as wide as the texts a dialog put in them need (issues added, a signal
    // column), within the cap; a column the user made wider stays so.
    if (fit)
        grid->fitColumns(true, true);
    grid->showSheetSelection();
    // A ranked or filtered column is shown as its selected heading, with the issue names
    // at the left kept in view rather than scrolled away to the new column.
    const CellRange range = view.selection().range();
    if (range.firstRow == 1 && range.lastRow > 1 && range.firstColumn == range.lastColumn &&
        range.firstColumn >= 1) {
        grid->selectColumn(range.firstColumn - 1);
        grid->horizontalScrollBar()->setValue(0);
        grid->verticalScrollBar()->setValue(0);
    }
    // The undo step of what the dialog did, named now that it is over.
    view.refreshFromSheet();
}

void DialogManager::gridClicked(WorksheetView &view) {
    if (m_rank)
        m_rank->columnClicked(view.sheet(), view.selection());
    if (m_filter)
        m_filter->columnClicked(view.sheet(), view.selection());
}

void DialogManager::place(QWidget *dialog, int step) const {
    // Beside the top right corner of the frame, where it hides the least of the grid; each
    // kind of dialog a step further down and left, so that open ones do not cover each other
    // exactly.
    dialog->adjustSize();
    const QRect frame = m_window.frameGeometry();
    const int offset = 36 * step;
    if (const QScreen *screen = m_window.screen())
        dialog->resize(fittedSize(dialog, screen->availableGeometry().size()));
    QPoint position(frame.right() - dialog->width() - 24 - offset, frame.top() + 90 + offset);
    if (const QScreen *screen = m_window.screen()) {
        const QRect available = screen->availableGeometry();
        position.setX(std::clamp(position.x(), available.left(),
                                 std::max(available.left(), available.right() - dialog->width())));
        position.setY(std::clamp(position.y(), available.top(),
                                 std::max(available.top(), available.bottom() - dialog->height())));
    }
    dialog->move(position);
}

void DialogManager::runAddIssues() {
    ProgramContext &context = *m_context;
    bool fileDialogRequested = false;
    {
        AddIssuesDialog dialog(context, &m_window);
        dialog.exec();
        fileDialogRequested = dialog.fileDialogRequested();
    }
    if (!fileDialogRequested)
        return;
    AddIssuesFileDialog fileDialog(environment(), &m_window);
    // The worksheet keeps each add as a step, its folder as the program found it.
    fileDialog.controller().setDoneListener(
        [&context](Sheet &sheet, const AddIssuesRequest &request) {
            AddIssuesRequest kept = request;
            kept.directory = context.application().resolve(request.directory).string();
            recordWorksheetStep(sheet, addStepOf(kept));
        });
    fileDialog.exec();
    refreshWorksheets();
}

SelectRowDialog *DialogManager::openSelectRow() {
    auto *dialog = new SelectRowDialog(environment(), &m_window);
    m_lastSelectRow = dialog;
    // Any Select Row dialog that closes clears the reference to the last one.
    connect(dialog, &QDialog::finished, this, [this] { m_lastSelectRow = nullptr; });
    place(dialog, 3);
    showInFront(dialog);
    return dialog;
}

SignalsDialog *DialogManager::openSignals() {
    if (m_signals)
        return m_signals;
    ProgramContext &context = *m_context;
    context.user().setWaitCursor(true);
    auto *dialog = new SignalsDialog(environment(), &m_window);
    dialog->controller().setDoneListener([](Sheet &sheet, const SignalsRequest &request) {
        recordWorksheetStep(sheet, signalsStepOf(request));
    });
    m_signals = dialog;
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        if (m_signals == dialog)
            m_signals = nullptr;
    });
    place(dialog, 0);
    showInFront(dialog);
    context.user().setWaitCursor(false);
    return dialog;
}

RankDialog *DialogManager::openRank() {
    if (m_rank)
        return m_rank;
    auto *dialog = new RankDialog(environment(), &m_window);
    dialog->controller().setDoneListener([](Sheet &sheet, const RankRequest &request) {
        recordWorksheetStep(sheet, rankStepOf(request, sheet));
    });
    m_rank = dialog;
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        if (m_rank == dialog)
            m_rank = nullptr;
    });
    place(dialog, 1);
    showInFront(dialog);
    return dialog;
}

FilterDialog *DialogManager::openFilter() {
    if (m_filter)
        return m_filter;
    auto *dialog = new FilterDialog(environment(), &m_window);
    dialog->controller().setDoneListener([](Sheet &sheet, const FilterRequest &request) {
        recordWorksheetStep(sheet, filterStepOf(request, sheet));
    });
    m_filter = dialog;
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        if (m_filter == dialog)
            m_filter = nullptr;
    });
    place(dialog, 2);
    showInFront(dialog);
    return dialog;
}

} // namespace winnow::gui
