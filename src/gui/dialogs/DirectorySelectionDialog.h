// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "import/DirectorySelectionController.h"

#include <QDialog>

class QCompleter;
class QLabel;
class QLineEdit;
class QListView;
class QStringListModel;

namespace winnow::gui {

class DialogButton;

// The modal "Directory Selection" dialog: the subdirectories of the directory being looked
// at (with a parent entry to step up), its ordinary files and its path, with the recent folders
// and the bookmarks beside them. A click on a directory steps into it; a path typed or pasted
// into the Directory field is completed as it is typed, and Return goes there; "Change!"
// accepts the path shown. The lists are views over string models, so a folder of thousands of
// files costs one model, not thousands of items.
class DirectorySelectionDialog : public QDialog {
    Q_OBJECT

public:
    // Shows a controller that has been opened on the directory to start from.
    explicit DirectorySelectionDialog(DirectorySelectionController &controller,
                                      QWidget *parent = nullptr);

    DirectorySelectionController &controller() { return m_controller; }
    QListView *directoryList() const { return m_directories; }
    QListView *fileList() const { return m_files; }
    QListView *placeList() const { return m_places; }
    QLineEdit *pathBox() const { return m_path; }
    QCompleter *completer() const { return m_completer; }

    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateFromController();
    void stepInto(const QString &entry);
    void goToTyped();
    void goToPlace(int row);
    void offerCompletions(const QString &typed);

    DirectorySelectionController &m_controller;
    QLineEdit *m_path = nullptr;
    QCompleter *m_completer = nullptr;
    QStringListModel *m_completions = nullptr;
    QListView *m_files = nullptr;
    QStringListModel *m_fileNames = nullptr;
    QListView *m_directories = nullptr;
    QStringListModel *m_directoryNames = nullptr;
    QListView *m_places = nullptr;
    QStringListModel *m_placeNames = nullptr;
    // The folder of each row of the place list.
    QStringList m_placeFolders;
    DialogButton *m_bookmark = nullptr;
    QLabel *m_typeLabel = nullptr;
    QLabel *m_note = nullptr;
};

} // namespace winnow::gui
