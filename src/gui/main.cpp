#include "DesktopApplication.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Winnow2"));
    QApplication::setApplicationVersion(QStringLiteral(WINNOW_VERSION));

    const winnow::gui::StartOptions options =
        winnow::gui::StartOptions::fromArguments(QApplication::arguments().mid(1));
    winnow::gui::DesktopApplication program;
    if (!program.start(options))
        return 0;
    return QApplication::exec();
}
