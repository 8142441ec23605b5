// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DesktopApplication.h"
#include "MainWindow.h"
#include "ProgramContext.h"
#include "QtUserInteraction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

namespace winnow::gui::testing {

// The desktop program's user, answering from a script: no modal dialog ever opens, and
// everything the program asked or showed is kept for the test to look at.
class ScriptedQtUserInteraction : public QtUserInteraction {
public:
    void beep() override { ++beeps; }
    void showMessage(const std::string &text, Icon) override { messages.push_back(text); }
    // The question is kept before the answer goes back. askOkCancel uses the same list and the
    // same answerYes, so questions holds both kinds in the order asked, and setting answerYes to
    // false declines both.
    bool askYesNo(const std::string &text, Icon) override {
        questions.push_back(text);
        return answerYes;
    }
    bool askOkCancel(const std::string &text, Icon) override {
        questions.push_back(text);
        return answerYes;
    }
    // The dialogs a result's navigation opens, counted.
    void openAddIssues() override { ++addIssuesOpened; }
    void openSelectIndexRow() override { ++selectIndexRowOpened; }
    // Kept apart from the yes/no questions, with a three-way answer of its own: changing answerYes
    // has no effect here.
    Answer askSaveChanges(const std::string &title) override {
        saveQuestions.push_back(title);
        return saveAnswer;
    }
    // fileToOpen is handed back as it stands and is not used up, so a later dialog gets the same
    // file until the test changes it. The directory and filters are those of the last call;
    // openDialogs tells how many calls there were.
    QString chooseFileToOpen(const QString &directory, const QStringList &filters) override {
        openDirectory = directory;
        openFilters = filters;
        ++openDialogs;
        return fileToOpen;
    }
    QString chooseFileToSave(const QString &directory, const QString &proposal,
                             const QStringList &filters, const QString & = {}) override {
        saveDirectory = directory;
        saveProposal = proposal;
        saveFilters = filters;
        ++saveDialogs;
        return fileToSave;
    }

    // Shares saveDirectory with chooseFileToSave but has its own proposal and answer, and it does
    // not raise saveDialogs.
    QString chooseFileToExport(const QString &directory, const QString &proposal) override {
        saveDirectory = directory;
        exportProposal = proposal;
        return fileToExport;
    }

    // Reports success without starting another program; the path is only kept.
    bool openWithDesktop(const QString &path) override {
        openedWithDesktop.push_back(path);
        return true;
    }

    // Answers.
    bool answerYes = true;
    // No lets changed documents close without a file being written.
    Answer saveAnswer = Answer::No;
    QString fileToOpen; // empty: the user cancels
    QString fileToSave;
    QString fileToExport;

    // What happened.
    int beeps = 0;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::vector<std::string> saveQuestions;
    int addIssuesOpened = 0;
    int selectIndexRowOpened = 0;
    int openDialogs = 0;
    int saveDialogs = 0;
    QString openDirectory;
    QString saveDirectory;
    QString saveProposal;
    QString exportProposal;
    QStringList openFilters;
    QStringList saveFilters;
    QStringList openedWithDesktop;
};

// A run of the program in a fresh program directory of its own, with the scripted user.
class ProgramRun {
public:
    // The raw pointer is taken before the move, since the unique_ptr is empty afterwards. With
    // start false the application is built but not started, so a test can first put files in the
    // directory or change the context.
    explicit ProgramRun(bool start = true) {
        auto user = std::make_unique<ScriptedQtUserInteraction>();
        m_user = user.get();
        m_application = std::make_unique<DesktopApplication>(
            std::filesystem::path(m_directory.path().toStdString()), std::move(user));
        if (start) {
            StartOptions options;
            options.showNotice = false;
            options.showMaximised = false;
            m_application->start(options);
        }
    }
    ~ProgramRun() {
        // Closing must not stop at a save question.
        m_user->saveAnswer = UserInteraction::Answer::No;
        // Ended here while the directory still exists: m_directory is destroyed, and its files
        // removed, only after this body. user() must not be used from here on.
        m_application.reset();
    }

    DesktopApplication &application() const { return *m_application; }
    MainWindow &window() const { return m_application->mainWindow(); }
    ProgramContext &context() const { return m_application->context(); }
    ScriptedQtUserInteraction &user() const { return *m_user; }
    QString directory() const { return m_directory.path(); }
    QString path(const QString &name) const { return m_directory.filePath(name); }

    // A file that cannot be opened reads as empty bytes, the same as an empty file.
    static QByteArray readFile(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Replaces the old content. The QFile closes as the function returns, which flushes the bytes
    // before the caller goes on.
    static void writeFile(const QString &path, const QByteArray &bytes) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    }

private:
    QTemporaryDir m_directory;
    // Not owned: it points at the user that was moved into the application.
    ScriptedQtUserInteraction *m_user = nullptr;
    std::unique_ptr<DesktopApplication> m_application;
};

} // namespace winnow::gui::testing
