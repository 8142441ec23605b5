// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

namespace winnow::gui {

// Measures how long the GUI thread keeps its events waiting: a timer due every 10 ms notes
// the longest gap between two of its timeouts, over the whole session and over the ticks
// during which a run was going (the given test says when). Made only when the environment
// variable WINNOW2_EVENT_LATENCY_PROBE names a file; the figures are written there, and on
// standard error, when the probe ends with the program.
class EventLoopLatencyProbe : public QObject {
public:
    static constexpr int IntervalMilliseconds = 10;

    // The probe the environment asks for, or nothing.
    static std::unique_ptr<EventLoopLatencyProbe> fromEnvironment(std::function<bool()> running);

    EventLoopLatencyProbe(QString reportFile, std::function<bool()> running);
    ~EventLoopLatencyProbe() override;

    // The figures as they stand, one "name value" per line.
    QString report() const;

private:
    void tick();

    QString m_reportFile;
    std::function<bool()> m_running;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastTick = 0;
    bool m_runningAtLastTick = false;
    qint64 m_ticks = 0;
    qint64 m_longestGap = 0;
    qint64 m_runTicks = 0;
    qint64 m_longestRunGap = 0;
    qint64 m_runGapsOver100 = 0;
    qint64 m_runGapsOver50 = 0;
    qint64 m_runs = 0;
};

} // namespace winnow::gui
