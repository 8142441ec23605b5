// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DialogEnvironment.h"
#include "import/AddIssuesFileController.h"
#include "worksheet/Sheet.h"
#include "worksheet/SheetSelection.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QProgressDialog;

namespace winnow::gui {

class DialogButton;
class SheetGridView;
class SheetTableModel;

// The modal Add Issues file dialog: the issues of the current data directory in a grid like
// a worksheet's, with the headings and widths of the data type, and the buttons that copy
// them into the active worksheet. "Change Directory" lists another directory chosen in the
// Directory Selection dialog.
class AddIssuesFileDialog : public QDialog {
    Q_OBJECT

public:
    explicit AddIssuesFileDialog(DialogEnvironment environment, QWidget *parent = nullptr);
    ~AddIssuesFileDialog() override;

    AddIssuesFileController &controller() { return m_controller; }
    SheetGridView *issueGrid() const { return m_grid; }
    // The sheet the grid shows: the controller's own issue list.
    const Sheet &shownList() const { return m_controller.issueList(); }

    // Runs the Directory Selection dialog; the default shows it modally. Tests put a
    // scripted walk here.
    std::function<void(DirectorySelectionController &)> runDirectoryDialog;

    // Selects a row of the list, as a click on it does.
    void selectIssue(int row);

    // A listing that takes longer than this shows its progress and can be cancelled; tests
    // set 0 to see the progress of a small listing.
    static constexpr qint64 DefaultListingProgressDelay = 300; // milliseconds
    void setListingProgressDelay(qint64 milliseconds) { m_listingProgressDelay = milliseconds; }

private:
    void createWidgets();
    void createLayout();
    void createConnections();
    QSize openingSize() const;
    void showList();
    void showSelection();
    void updateFromController();
    void changeDirectory();
    void add(void (AddIssuesFileController::*action)(Sheet *, SheetSelection *));

    DialogEnvironment m_environment;
    AddIssuesFileController m_controller;
    SheetTableModel *m_model = nullptr;
    // What the list's grid has selected; a click there chooses the issue of its row.
    SheetSelection m_gridSelection;
    SheetGridView *m_grid = nullptr;
    QLabel *m_directory = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_status = nullptr;
    QCheckBox *m_includeStartDate = nullptr;
    QCheckBox *m_includeEndDate = nullptr;
    QFrame *m_checks = nullptr;
    DialogButton *m_changeDirectory = nullptr;
    DialogButton *m_asIndex = nullptr;
    DialogButton *m_selectedOnly = nullptr;
    DialogButton *m_addAll = nullptr;
    DialogButton *m_close = nullptr;
    QCheckBox *m_includeSubfolders = nullptr; // CSV only
    QCheckBox *m_useAdjustedClose = nullptr;  // CSV only
    QFrame *m_csvChecks = nullptr;
    bool m_syncingSelection = false;
    qint64 m_listingProgressDelay = DefaultListingProgressDelay;
    bool showListingProgress(std::size_t done, std::size_t total);
    QElapsedTimer m_listingClock;
    QPointer<QProgressDialog> m_listingProgress;
};

} // namespace winnow::gui
