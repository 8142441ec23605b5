// SPDX-License-Identifier: GPL-3.0-or-later
#include "BuildVersion.h"
#include "DesktopApplication.h"
#include "GuiResources.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <cstdio>
#include <cstring>

namespace {

// Whether the command line asks only for the help or the version, which need no display.
bool asksForTextOnly(int argc, char *argv[]) {
    for (int i = 1; i < argc; ++i) {
        for (const char *option : {"-h", "--help", "-?", "--help-all", "-v", "--version"}) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

void nameTheApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("Winnow2"));
    QCoreApplication::setApplicationVersion(QStringLiteral(WINNOW_VERSION));
}

// Prints what the command line asked for (help, version or a mistake) and returns the exit
// status.
int printMessage(const winnow::gui::StartOptions &options) {
    std::FILE *stream = *options.exitStatus == 0 ? stdout : stderr;
    std::fputs(options.message.toLocal8Bit().constData(), stream);
    return *options.exitStatus;
}

} // namespace

int main(int argc, char *argv[]) {
    if (asksForTextOnly(argc, argv)) {
        const QCoreApplication application(argc, argv);
        nameTheApplication();
        const winnow::gui::StartOptions options =
            winnow::gui::StartOptions::fromArguments(QCoreApplication::arguments().mid(1));
        if (options.exitStatus)
            return printMessage(options);
    }

    QApplication application(argc, argv);
    nameTheApplication();
    winnow::gui::initialiseGuiResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/winnow2.svg")));
    // The desktop entry the window belongs to, for its icon in Wayland docks.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.winnow2.Winnow2"));
    const winnow::gui::StartOptions options =
        winnow::gui::StartOptions::fromArguments(QApplication::arguments().mid(1));
    if (options.exitStatus)
        return printMessage(options);
    winnow::gui::DesktopApplication program;
    if (!program.start(options))
        return 0;
    return QApplication::exec();
}
