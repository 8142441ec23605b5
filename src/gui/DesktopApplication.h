// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "QtUserInteraction.h"

#include <QString>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <optional>

namespace winnow::gui {

class EventLoopLatencyProbe;
class MainWindow;
class ProgramContext;

// How a run starts: the worksheet files named on the command line, whether the start-up
// notice is shown, and the hidden screenshot options used to picture the program.
struct StartOptions {
    QStringList files;
    bool showNotice = true;
    bool openAddIssues = true;
    bool showMaximised = true;
    QString screenshotFile;       // grab the main window after start-up, then quit
    QString noticeScreenshotFile; // grab the notice, then quit
    QString helpScreenshotFile;   // grab the user guide's window, then quit

    // When set, the program prints message and ends with this status instead of starting:
    // after --help and --version (status 0, message for standard output) and after a
    // mistake in the command line (status 2, message for standard error).
    std::optional<int> exitStatus;
    QString message;

    // Reads the command line (without the program name): --help, --version, the worksheet
    // files to open, and the screenshot options, which the help does not list. The
    // environment variable WINNOW2_NO_NOTICE switches the notice off, for automated runs.
    static StartOptions fromArguments(const QStringList &arguments);
};

// The desktop program: owns the shared state and the main window, and runs the start-up
// sequence (settings, notice, the first worksheet, the Add Issues dialog) and, through the
// main window's close, the shutdown (settings written, worksheets asked about).
class DesktopApplication {
public:
    // The program directory is the working directory at start-up unless one is given.
    explicit DesktopApplication(std::filesystem::path programDirectory = {},
                                std::unique_ptr<QtUserInteraction> user = {});
    ~DesktopApplication();

    ProgramContext &context() const { return *m_context; }
    MainWindow &mainWindow() const { return *m_mainWindow; }

    // Runs the start-up sequence. Returns false when the program should end at once
    // (a screenshot was taken).
    bool start(const StartOptions &options);

private:
    bool takeScreenshots(const StartOptions &options);

    std::unique_ptr<ProgramContext> m_context;
    std::unique_ptr<MainWindow> m_mainWindow;
    // Only when the environment asks for it (WINNOW2_EVENT_LATENCY_PROBE).
    std::unique_ptr<EventLoopLatencyProbe> m_latencyProbe;
};

} // namespace winnow::gui
