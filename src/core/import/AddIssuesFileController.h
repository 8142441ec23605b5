// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "import/AddIssuesService.h"
#include "import/DirectorySelectionController.h"
#include "marketdata/ListedIssue.h"
#include "worksheet/Sheet.h"
#include "worksheet/SheetSelection.h"

#include <functional>
#include <string>
#include <vector>

namespace winnow {

class ApplicationState;
struct ImportState;
class Settings;
class UserInteraction;

// The Add Issues file dialog: lists the issues of the current data directory and copies
// chosen ones into the active worksheet, one issue row each: all of them, the selected one,
// or the selected one as the index row, with their first and last dates on request. Change
// Directory lists another directory, chosen in a Directory Selection dialog. The listing and
// the adds are the add-issues service's, from a request built of the dialog's fields.
class AddIssuesFileController {
public:
    AddIssuesFileController(ApplicationState &application, Settings &settings, ImportState &import,
                            UserInteraction &user);

    // Opening: lists the current data directory and formats the list for the data type.
    void open();

    // The issue list, one listed issue per row (see issueListCells). The dialog's grid shows
    // and selects in this sheet itself; the selected row is the selected issue.
    const Sheet &issueList() const { return m_list; }
    Sheet &issueList() { return m_list; }
    int issueCount() const { return static_cast<int>(m_issues.size()); }
    // The window title, the directory panel and the status line.
    const std::string &title() const { return m_title; }
    const std::string &directoryText() const { return m_directoryText; }
    const std::string &status() const { return m_status; }
    // Told of every add that wrote rows: the worksheet and the add as a request, so the
    // program can keep the step.
    void setDoneListener(std::function<void(Sheet &, const AddIssuesRequest &)> listener) {
        m_doneListener = std::move(listener);
    }
    // Told as a long listing goes on (CSV trees: before each file); false cancels it.
    void setProgressListener(std::function<bool(std::size_t done, std::size_t total)> listener) {
        m_progressListener = std::move(listener);
    }
    void setStatusListener(std::function<void(const std::string &)> listener) {
        m_statusListener = std::move(listener);
    }

    // A click on a list row.
    void selectIssue(int row);
    int selectedIssue() const { return m_listSelection.range().firstRow; }
    // What the list's view has selected: the chosen issue's row.
    const SheetSelection &listSelection() const { return m_listSelection; }

    // The add buttons, on the active worksheet (null when none is open); its view's selection
    // (null when there is no view) goes to the first row after an add.
    // Adds every listed issue the worksheet does not have yet (same data file), and says how
    // many it skipped.
    void addAll(Sheet *worksheet, SheetSelection *selection);
    void addSelectedIssueOnly(Sheet *worksheet, SheetSelection *selection);
    void addSelectedIssueAsIndex(Sheet *worksheet, SheetSelection *selection);

    // Issues the last add left out because their paths hold a tab or a line break, which a
    // worksheet file cannot keep (they are reported in a message).
    int refusedNames() const { return m_refusedNames; }
    // Issues the last add left out because the worksheet had no row left for them.
    int issuesWithoutRoom() const { return m_issuesWithoutRoom; }

    // The two check marks; each click flips one.
    bool includeStartDate() const;
    bool includeEndDate() const;
    void toggleIncludeStartDate();
    void toggleIncludeEndDate();

    // CSV only: "Include subfolders" lists the files of the folders below the directory too
    // (the directory is listed again at each click), and "Use Adj Close" makes the engine take
    // the Adj Close column of CSV issues as their close (a setting kept between runs).
    bool offersCsvOptions() const;
    bool includeSubfolders() const;
    void toggleIncludeSubfolders();
    bool useAdjustedClose() const;
    void toggleUseAdjustedClose();

    // Change Directory: the directory dialog, opened on the current data directory, and
    // what its closing changes (nothing unless it was accepted).
    DirectorySelectionController beginChangeDirectory();
    void finishChangeDirectory(const DirectorySelectionController &dialog);

    // "Close" (also after Add All): the dialog closes as accepted.
    void close() { m_closed = true; }
    bool isClosed() const { return m_closed; }

private:
    void listDirectory(const std::string &directory);
    void formatList();
    // A request of the dialog's fields for directory: every issue, the date columns checked.
    AddIssuesRequest request(const std::string &directory);
    // Without a worksheet an add beeps and says so.
    bool refuseWithoutWorksheet(const Sheet *worksheet);
    void setStatus(const std::string &text);

    ApplicationState *m_application;
    Settings *m_settings;
    ImportState *m_import;
    UserInteraction *m_user;
    Sheet m_list;
    std::vector<ListedIssue> m_issues;
    SheetSelection m_listSelection;
    std::string m_title = "Add Issues - File Type";
    std::string m_directoryText;
    std::string m_status;
    std::function<void(const std::string &)> m_statusListener;
    std::function<bool(std::size_t, std::size_t)> m_progressListener;
    bool m_asIndex = false;
    bool m_closed = false;
    int m_refusedNames = 0;
    int m_issuesWithoutRoom = 0;
    std::function<void(Sheet &, const AddIssuesRequest &)> m_doneListener;
};

} // namespace winnow
