// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgreementDialog.h"

#include "CommandId.h"
#include "HelpWindow.h"
#include "ScriptedQtUserInteraction.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

using namespace winnow;
using namespace winnow::gui;
using namespace winnow::gui::testing;

// Drives the notice dialog and the bundled help window, first on their own and then through the
// main window's commands. Each slot builds its own dialog, help window or ProgramRun on the stack,
// so the tests share no state and their order does not matter. Modal dialogs block the caller, so
// those tests queue the closing click or key before they open the dialog. The guide test works on
// the compiled-in HTML source as plain text.
class AgreementDialogTest : public QObject {
    Q_OBJECT

private slots:
    void noticeShowsNameVersionAndTexts();
    void okAcceptsAndEscapeCloses();
    void aboutCommandShowsTheNotice();
    void helpOpensTheBundledGuide();
    void guideHasASectionPerFeatureAndItsLinksResolve();
};

void AgreementDialogTest::noticeShowsNameVersionAndTexts() {
    AgreementDialog dialog;
    // A missing label gives an empty string, so a changed object name fails the comparison instead
    // of dereferencing null.
    auto text = [&dialog](const char *name) {
        auto *label = dialog.findChild<QLabel *>(QLatin1String(name));
        return label ? label->text() : QString();
    };
    QCOMPARE(text("productName"), QStringLiteral("Winnow!\u00AE"));
    QCOMPARE(text("platformNote"), QStringLiteral("for Linux"));
    QCOMPARE(text("versionNote"), QStringLiteral("2.1"));
    QVERIFY(text("agreementText").contains(QStringLiteral("licensed")));
    QVERIFY(text("warningText").contains(QStringLiteral("no investment advice")));
    QVERIFY(!text("bottomLine").isEmpty());
    QCOMPARE(dialog.okButton()->text(), QStringLiteral("OK"));
    QCOMPARE(dialog.okButton()->toolTip(), QStringLiteral("Click OK if you accept the agreements"));
    QVERIFY(!dialog.okButton()->icon().isNull());
    // No title bar: a popup with a frame of its own.
    QVERIFY(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
}

void AgreementDialogTest::okAcceptsAndEscapeCloses() {
    {
        AgreementDialog dialog;
        // exec() blocks until the dialog closes, so the click is queued first and runs once the
        // dialog's own event loop starts.
        QTimer::singleShot(0, dialog.okButton(), &QPushButton::click);
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    }
    {
        AgreementDialog dialog;
        QTimer::singleShot(0, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }
}

void AgreementDialogTest::aboutCommandShowsTheNotice() {
    ProgramRun run;
    bool shown = false;
    // trigger() returns only after the notice closes, so this runs inside the nested event loop.
    // It has to click OK itself, or the test would hang there.
    QTimer::singleShot(0, &run.window(), [&shown] {
        auto *dialog = qobject_cast<AgreementDialog *>(QApplication::activeModalWidget());
        shown = dialog != nullptr;
        if (dialog)
            dialog->okButton()->click();
    });
    const QString workingDirectory = QDir::current().absolutePath();
    run.window().commandAction(CommandId::About)->trigger();
    QVERIFY(shown);
    // The program never changes the working directory.
    QCOMPARE(QDir::current().absolutePath(), workingDirectory);
}

void AgreementDialogTest::helpOpensTheBundledGuide() {
    ProgramRun run;
    run.window().commandAction(CommandId::HelpIndex)->trigger();
    auto *help = run.window().findChild<HelpWindow *>();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->browser()->source(), HelpWindow::contentsUrl());
    QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("Winnow2")));
    // A second Help brings the same window forward.
    run.window().commandAction(CommandId::HelpIndex)->trigger();
    // findChild() would be content with the first match; counting them all is what reveals a
    // second window.
    QCOMPARE(run.window().findChildren<HelpWindow *>().size(), 1);
}

void AgreementDialogTest::guideHasASectionPerFeatureAndItsLinksResolve() {
    HelpWindow help;
    const QStringList sections{"starting",  "worksheets",  "editing", "files",
                               "importing", "signals",     "ranking", "filtering",
                               "graphs",    "commandline", "screens"};
    QFile index(QStringLiteral(":/guide/index.html"));
    QVERIFY(index.open(QIODevice::ReadOnly));
    const QString source = QString::fromUtf8(index.readAll());
    for (const QString &section : sections)
        QVERIFY2(source.contains(QStringLiteral("id=\"%1\"").arg(section)), qPrintable(section));

    // Every picture the guide shows is compiled in.
    const QRegularExpression image(QStringLiteral("<img[^>]*src=\"([^\"]+)\""));
    // The src value is taken relative to the guide's folder, so src="a.png" is looked up as
    // :/guide/a.png.
    for (auto match = image.globalMatch(source); match.hasNext();) {
        const QString file = match.next().captured(1);
        QVERIFY2(QFile::exists(QStringLiteral(":/guide/") + file), qPrintable(file));
    }
    // Every link inside the guide names a section that is there.
    const QRegularExpression link(QStringLiteral("href=\"#([^\"]+)\""));
    // Only links starting with # match. For href="#files" the target is files, and the source must
    // contain id="files" with both quotes, so a longer id does not satisfy it.
    for (auto match = link.globalMatch(source); match.hasNext();) {
        const QString target = match.next().captured(1);
        QVERIFY2(source.contains(QStringLiteral("id=\"%1\"").arg(target)), qPrintable(target));
    }
}

// Supplies main(). The moc include after it is needed because a Q_OBJECT class is defined in this
// .cpp file.
QTEST_MAIN(AgreementDialogTest)
#include "AgreementDialogTest.moc"
