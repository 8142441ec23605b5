// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared pieces of the dialog and end-to-end tests: a user who answers from a script, a
// program around a main window in a temporary directory, small worksheet fixtures, and
// helpers that drive modal dialogs and clicks the way a person does.

#include "CommandId.h"
#include "MainWindow.h"
#include "ProgramContext.h"
#include "QtUserInteraction.h"
#include "SheetGridView.h"
#include "SheetTableModel.h"
#include "WorksheetView.h"
#include "app/DataType.h"
#include "demodata/DemoDataGenerator.h"
#include "dialogs/AddIssuesFileDialog.h"
#include "dialogs/DialogButton.h"
#include "dialogs/DialogManager.h"
#include "dialogs/IndicatorPanel.h"
#include "engine/RowOperationDriver.h"
#include "import/RememberedDirectory.h"
#include "worksheet/Sheet.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace winnow::gui::testing {

// Remembers what the program showed and answers its questions without a modal box.
class ScriptedQtUser : public QtUserInteraction {
public:
    void beep() override { ++beeps; }
    void showMessage(const std::string &text, Icon) override { messages.push_back(text); }
    bool askYesNo(const std::string &text, Icon) override {
        questions.push_back(text);
        return answerYes;
    }
    bool askOkCancel(const std::string &text, Icon) override {
        questions.push_back(text);
        return answerYes;
    }
    Answer askSaveChanges(const std::string &) override { return Answer::No; }
    QString chooseFileToOpen(const QString &, const QStringList &) override { return fileToOpen; }
    QString chooseFileToSave(const QString &, const QString &, const QStringList &,
                             const QString & = {}) override {
        return fileToSave;
    }

    int beeps = 0;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    bool answerYes = true;
    QString fileToOpen;
    QString fileToSave;
};

// A program in a temporary directory: its context, the scripted user and the main window.
struct TestProgram {
    QTemporaryDir directory;
    ScriptedQtUser *user = nullptr;
    std::unique_ptr<ProgramContext> context;
    std::unique_ptr<MainWindow> window;

    TestProgram() {
        auto scripted = std::make_unique<ScriptedQtUser>();
        user = scripted.get();
        context =
            std::make_unique<ProgramContext>(directory.path().toStdString(), std::move(scripted));
        window = std::make_unique<MainWindow>(*context);
        window->resize(1100, 760);
        window->show();
    }
    ~TestProgram() {
        // Closing asks no save question: the scripted answer is No.
        window.reset();
    }

    DialogManager &dialogs() { return window->dialogs(); }
    WorksheetView *newWorksheet() { return window->fileNew(); }
    QString path(const QString &name) const { return directory.filePath(name); }
};

// An issue row: the data type, a path and the name; the other issue cells stay empty.
inline void putIssueRow(Sheet &sheet, int row, const std::string &name) {
    sheet.setCellText(row, 1, "MetaStock");
    sheet.setCellText(row, 2, "/nowhere/" + name);
    sheet.setCellText(row, 7, name);
}

// A worksheet of issue rows with one value column (column 8) headed heading.
inline void putValueColumn(Sheet &sheet, const std::string &heading,
                           const std::vector<std::string> &values) {
    sheet.setColumnHeading(8, heading);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        putIssueRow(sheet, row, "ISSUE" + std::to_string(row));
        sheet.setCellText(row, 8, values[i]);
    }
}

// Writes the demo data set (a MetaStock directory "MS" and an ASCII directory "ASCII" of the
// same issues, the first of them the index) into directory.
inline bool writeDemoData(const QString &directory, int issueCount = 12) {
    demodata::DemoDataOptions options;
    options.issueCount = issueCount;
    options.recordCount = 300;
    std::string error;
    const bool written = demodata::generateDemoData(directory.toStdString(), options, error);
    if (!written)
        qWarning("demo data: %s", error.c_str());
    return written;
}

// Adds every issue of a data directory to the active worksheet through the Add Issues file
// dialog, as its "Add All" button does.
inline void addAllIssues(TestProgram &program, DataType dataType, const QString &directory) {
    program.context->application().startImport(dataType);
    program.context->import().currentDirectory = directory.toStdString();
    AddIssuesFileDialog dialog(program.dialogs().environment(), program.window.get());
    dialog.show();
    auto *button = dialog.findChild<QPushButton *>(QStringLiteral("addAll"));
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

template <typename Widget = QWidget> Widget *child(const QObject *parent, const char *name) {
    auto *found = parent->findChild<Widget *>(QString::fromLatin1(name));
    if (!found)
        qWarning("no child named %s", name);
    return found;
}

inline void click(const QObject *parent, const char *name) {
    auto *button = child<QPushButton>(parent, name);
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

inline void type(const QObject *parent, const char *name, const QString &text) {
    auto *field = child<QLineEdit>(parent, name);
    QVERIFY2(field, name);
    field->selectAll();
    field->clear();
    QTest::keyClicks(field, text);
}

inline QString text(const QObject *parent, const char *name) {
    if (auto *label = parent->findChild<QLabel *>(QString::fromLatin1(name)))
        return label->text();
    if (auto *field = parent->findChild<QLineEdit *>(QString::fromLatin1(name)))
        return field->text();
    qWarning("no text child named %s", name);
    return {};
}

// The fill of a button's indicator as 0xRRGGBB.
inline unsigned indicatorOf(const QObject *parent, const char *name) {
    auto *button = child<DialogButton>(parent, name);
    if (!button || !button->indicatorPanel())
        return 0xFFFFFFFF;
    return button->indicatorPanel()->fillRgb();
}

// The indicator colours as painted: grey off, green chosen (in every dialog), light grey for a
// condition that stopped the last run.
constexpr unsigned Grey = 0x808080;
constexpr unsigned Green = 0x00FF00;
constexpr unsigned LightGrey = 0xC0C0C0;

// Runs step on the modal dialog of the given object name as soon as it is up (an action
// that opens it runs meanwhile), and returns a flag that turns true once the step has run.
// After ten seconds without that dialog, whatever modal dialog is up is rejected, so a test
// that waits in vain fails instead of hanging.
inline std::shared_ptr<bool> onModal(const QString &name, std::function<void(QDialog *)> step) {
    auto ran = std::make_shared<bool>(false);
    auto *timer = new QTimer;
    timer->setInterval(5);
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, name, step, ran, waited] {
        auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (modal && modal->isVisible() && modal->objectName() == name) {
            timer->stop();
            timer->deleteLater();
            *ran = true;
            step(modal);
            return;
        }
        if (++*waited > 2000) {
            timer->stop();
            timer->deleteLater();
            qWarning("modal dialog %s did not come up", qPrintable(name));
            if (modal)
                modal->reject();
        }
    });
    timer->start();
    return ran;
}

// A click on a cell of a worksheet's grid, as the mouse gives it.
inline void clickCell(WorksheetView *view, int row, int column) {
    SheetGridView *grid = view->grid();
    const QModelIndex index = grid->model()->index(row - 1, column - 1);
    grid->scrollTo(index);
    const QRect rect = grid->visualRect(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace winnow::gui::testing
