// SPDX-License-Identifier: GPL-3.0-or-later
#include "EventLoopLatencyProbe.h"

#include "../support/FifoReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace winnow::gui;

class EventLoopLatencyProbeTest : public QObject {
    Q_OBJECT

private slots:
    void theReportGoesIntoAFifoThatStaysOne();
};

// The report may be asked for on a pipe another program reads; writing it must not put a
// regular file in the pipe's place.
void EventLoopLatencyProbeTest::theReportGoesIntoAFifoThatStaysOne() {
    QTemporaryDir directory;
    const QByteArray fifo = QFile::encodeName(directory.filePath(QStringLiteral("report")));
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    winnow::testing::FifoReader reader(fifo.toStdString());
    QVERIFY(reader.valid());
    QString expected;
    {
        EventLoopLatencyProbe probe(QString::fromLocal8Bit(fifo), [] { return false; });
        expected = probe.report();
    }
    QCOMPARE(QString::fromStdString(reader.finish()), expected);
    struct stat status {};
    QCOMPARE(::lstat(fifo.constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
}

QTEST_MAIN(EventLoopLatencyProbeTest)
#include "EventLoopLatencyProbeTest.moc"
