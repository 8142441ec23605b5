#include "DesktopApplication.h"

#include "AgreementDialog.h"
#include "HelpWindow.h"
#include "MainWindow.h"
#include "ProgramContext.h"
#include "WorksheetView.h"
#include "graphs/ChartCommands.h"

#include <QApplication>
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
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 400) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
}

} // namespace

StartOptions StartOptions::fromArguments(const QStringList &arguments) {
    StartOptions options;
    options.showNotice = qEnvironmentVariableIsEmpty("WINNOW2_NO_NOTICE");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1String("--screenshot") && i + 1 < arguments.size()) {
            options.screenshotFile = arguments[++i];
        } else if (argument == QLatin1String("--screenshot-notice") && i + 1 < arguments.size()) {
            options.noticeScreenshotFile = arguments[++i];
        } else if (argument == QLatin1String("--screenshot-help") && i + 1 < arguments.size()) {
            options.helpScreenshotFile = arguments[++i];
        } else if (!argument.startsWith(QLatin1String("--"))) {
            options.files.append(argument);
        }
    }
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
    if (programDirectory.empty())
        programDirectory = QDir::currentPath().toStdString();
    m_context = std::make_unique<ProgramContext>(std::move(programDirectory), std::move(user));
    m_mainWindow = std::make_unique<MainWindow>(*m_context);
    connectGraphCommands(*m_mainWindow, *m_context);
}

DesktopApplication::~DesktopApplication() {
    // The windows go before the state they show.
    m_mainWindow.reset();
}

bool DesktopApplication::start(const StartOptions &options) {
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
        if (options.openAddIssues && m_mainWindow->activeWorksheetView())
            m_context->user().openAddIssues();
    } else {
        for (const QString &file : options.files)
            m_mainWindow->openWorksheetFile(QFileInfo(file).absoluteFilePath());
    }
    return takeScreenshots(options);
}

bool DesktopApplication::takeScreenshots(const StartOptions &options) {
    if (options.screenshotFile.isEmpty() && options.noticeScreenshotFile.isEmpty() &&
        options.helpScreenshotFile.isEmpty())
        return true;
    settle();
    if (!options.screenshotFile.isEmpty())
        m_mainWindow->grab().save(options.screenshotFile);
    if (!options.noticeScreenshotFile.isEmpty()) {
        AgreementDialog notice(m_mainWindow.get());
        notice.show();
        settle();
        notice.grab().save(options.noticeScreenshotFile);
    }
    if (!options.helpScreenshotFile.isEmpty()) {
        HelpWindow help;
        help.resize(900, 700);
        help.show();
        settle();
        help.grab().save(options.helpScreenshotFile);
    }
    return false;
}

} // namespace winnow::gui
