// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopApplication.h"

#include "AgreementDialog.h"
#include "BuildVersion.h"
#include "EventLoopLatencyProbe.h"
#include "HelpWindow.h"
#include "MainWindow.h"
#include "ProgramContext.h"
#include "WorksheetView.h"

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPixmap>
#include <QScreen>
#include <QThread>

namespace winnow::gui {

namespace {

// Lets the windows lay themselves out and paint before a picture is taken.
void settle() {
    // Runs the event loop for about 400 ms. The short sleep keeps the loop from spinning when no
    // events wait; the last pass may overrun the limit a little.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 400) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
}

} // namespace

// Turns the command line into options without printing or exiting. A parse error is handled first,
// then help, then version; each sets exitStatus and message and returns before the files are read.
StartOptions StartOptions::fromArguments(const QStringList &arguments) {
    StartOptions options;
    // An unset variable counts as empty, so the notice shows by default. Any text in it hides the
    // notice, even "0".
    options.showNotice = qEnvironmentVariableIsEmpty("WINNOW2_NO_NOTICE");

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Winnow2, a stock-screening workstation: lists market-data issues in "
                       "worksheets, computes signal columns, ranks, filters and charts them."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // These options take a file name but do not appear in the help text. Without the option on the
    // command line, value() gives an empty string, which means no picture.
    const auto hiddenOption = [&parser](const char *name) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("FILE"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
        return option;
    };
    const QCommandLineOption screenshot = hiddenOption("screenshot");
    const QCommandLineOption noticeScreenshot = hiddenOption("screenshot-notice");
    const QCommandLineOption helpScreenshot = hiddenOption("screenshot-help");
    parser.addPositionalArgument(
        QStringLiteral("files"),
        QStringLiteral("Worksheet files (.wnw) and screen files (.wscreen) to open."),
        QStringLiteral("[FILE...]"));

    // The parser takes the first entry as the program name and skips it, so one is put in front;
    // otherwise the first real argument would be lost. Unlike process(), parse() reports an error
    // instead of ending the program.
    if (!parser.parse(QStringList{QStringLiteral("winnow2")} + arguments)) {
        options.exitStatus = 2;
        options.message =
            QStringLiteral("winnow2: %1\nTry 'winnow2 --help'.\n").arg(parser.errorText());
        return options;
    }
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        options.exitStatus = 0;
        options.message = parser.helpText();
        return options;
    }
    if (parser.isSet(version)) {
        options.exitStatus = 0;
        // The literals are joined at compile time, so WINNOW_VERSION has to be a string literal.
        options.message = QStringLiteral("winnow2 " WINNOW_VERSION "\n");
        return options;
    }
    options.files = parser.positionalArguments();
    options.screenshotFile = parser.value(screenshot);
    options.noticeScreenshotFile = parser.value(noticeScreenshot);
    options.helpScreenshotFile = parser.value(helpScreenshot);
    if (!options.screenshotFile.isEmpty() || !options.noticeScreenshotFile.isEmpty() ||
        !options.helpScreenshotFile.isEmpty()) {
        // Pictures are taken without the modal dialogs in front.
        options.showNotice = false;
        options.openAddIssues = false;
    }
    return options;
}

DesktopApplication::DesktopApplication(std::filesystem::path programDirectory,
                                       std::unique_ptr<QtUserInteraction> user) {
    // An empty directory falls back to the current one. The context is built before the main
    // window, which is given a reference to it.
    if (programDirectory.empty())
        programDirectory = QDir::currentPath().toStdString();
    m_context = std::make_unique<ProgramContext>(std::move(programDirectory), std::move(user));
    m_mainWindow = std::make_unique<MainWindow>(*m_context);
}

DesktopApplication::~DesktopApplication() {
    // The probe's callback holds a bare pointer to the context, so the probe goes first. The
    // context itself is destroyed after this body, with the remaining members.
    m_latencyProbe.reset();
    // The windows go before the state they show.
    m_mainWindow.reset();
}

// Shows the main window, reads the settings, then shows the notice and opens the files or a new
// worksheet. Returns true if no picture was asked for, and false after taking pictures.
bool DesktopApplication::start(const StartOptions &options) {
    m_latencyProbe = EventLoopLatencyProbe::fromEnvironment(
        [context = m_context.get()] { return context->isBusy(); });
    if (options.showMaximised) {
        // Without a window manager a maximised window keeps its size; give it the screen.
        if (const QScreen *screen = m_mainWindow->screen())
            m_mainWindow->setGeometry(screen->availableGeometry());
        m_mainWindow->showMaximized();
    } else
        m_mainWindow->show();

    m_context->readSettings();

    if (options.showNotice)
        m_mainWindow->showAbout();

    if (options.files.isEmpty()) {
        m_mainWindow->fileNew();
        // Asks for issues only if a worksheet view is active after fileNew().
        if (options.openAddIssues && m_mainWindow->activeWorksheetView())
            m_context->user().openAddIssues();
    } else {
        // Files open in the order given. The ending is compared without regard to case, so
        // "a.WSCREEN" is a screen file; every other name is opened as a worksheet. Relative paths
        // are resolved against the current directory.
        for (const QString &file : options.files) {
            // A screen file opens in a screen window, the way a double click gives it.
            if (file.endsWith(QStringLiteral(".wscreen"), Qt::CaseInsensitive))
                m_mainWindow->openScreenFile(QFileInfo(file).absoluteFilePath());
            else
                m_mainWindow->openWorksheetFile(QFileInfo(file).absoluteFilePath());
        }
    }
    return takeScreenshots(options);
}

bool DesktopApplication::takeScreenshots(const StartOptions &options) {
    if (options.screenshotFile.isEmpty() && options.noticeScreenshotFile.isEmpty() &&
        options.helpScreenshotFile.isEmpty())
        return true;
    // The main window is painted and grabbed before the other two windows are created.
    settle();
    if (!options.screenshotFile.isEmpty())
        m_mainWindow->grab().save(options.screenshotFile);
    if (!options.noticeScreenshotFile.isEmpty()) {
        // Uses show() rather than exec(), which would wait for a user to close it. The block's end
        // destroys the notice before the help window opens.
        AgreementDialog notice(m_mainWindow.get());
        notice.show();
        settle();
        notice.grab().save(options.noticeScreenshotFile);
    }
    if (!options.helpScreenshotFile.isEmpty()) {
        HelpWindow help;
        // Gives the picture a set size, 900 by 700, before the window is laid out and painted.
        help.resize(900, 700);
        help.show();
        settle();
        help.grab().save(options.helpScreenshotFile);
    }
    return false;
}

} // namespace winnow::gui
