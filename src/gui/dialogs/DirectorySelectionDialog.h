#pragma once

#include "import/DirectorySelectionController.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;

namespace winnow::gui {

// The modal "Directory Selection" dialog: the subdirectories of the directory being looked
// at (with a parent entry to step up), its ordinary files and its path. A click on a
// directory steps into it; "Change!" accepts the path shown.
class DirectorySelectionDialog : public QDialog {
    Q_OBJECT

public:
    // Shows a controller that has been opened on the directory to start from.
    explicit DirectorySelectionDialog(DirectorySelectionController &controller,
                                      QWidget *parent = nullptr);

    DirectorySelectionController &controller() { return m_controller; }
    QListWidget *directoryList() const { return m_directories; }
    QListWidget *fileList() const { return m_files; }
    QLineEdit *pathBox() const { return m_path; }

    void accept() override;
    void reject() override;

private:
    void updateFromController();
    void stepInto(const QString &entry);

    DirectorySelectionController &m_controller;
    QLineEdit *m_path = nullptr;
    QListWidget *m_files = nullptr;
    QListWidget *m_directories = nullptr;
    QLabel *m_typeLabel = nullptr;
    QLabel *m_note = nullptr;
};

} // namespace winnow::gui
