// SPDX-License-Identifier: GPL-3.0-or-later
#include "EventLoopLatencyProbe.h"

#include "app/AtomicFileWriter.h"

#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <utility>

namespace winnow::gui {

// Turns the lateness of a repeating timer into figures on how promptly the GUI thread serves its
// events. Construction starts a clock and the timer; each timeout compares the clock with the
// previous timeout and sorts the gap into the session figures and, where it touches a run, the run
// figures. Destruction formats the totals and sends them to standard error and to the report file.
std::unique_ptr<EventLoopLatencyProbe>
EventLoopLatencyProbe::fromEnvironment(std::function<bool()> running) {
    const QString file = qEnvironmentVariable("WINNOW2_EVENT_LATENCY_PROBE");
    if (file.isEmpty())
        return nullptr;
    return std::make_unique<EventLoopLatencyProbe>(file, std::move(running));
}

EventLoopLatencyProbe::EventLoopLatencyProbe(QString reportFile, std::function<bool()> running)
    : m_reportFile(std::move(reportFile))
    , m_running(std::move(running)) {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(IntervalMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    m_clock.start();
    m_timer.start();
}

EventLoopLatencyProbe::~EventLoopLatencyProbe() {
    const QString text = report();
    std::fputs(text.toLocal8Bit().constData(), stderr);
    if (!AtomicFileWriter::write(m_reportFile.toStdString(), text.toStdString()))
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(m_reportFile));
}

void EventLoopLatencyProbe::tick() {
    const qint64 now = m_clock.elapsed();
    const bool running = m_running && m_running();
    // The first tick has no predecessor and gives no gap, so the time between construction and
    // that tick stays out of the figures.
    if (m_ticks > 0) {
        const qint64 gap = now - m_lastTick;
        m_longestGap = std::max(m_longestGap, gap);
        // A gap that begins or ends during a run is the run's: its start blocks too.
        if (running || m_runningAtLastTick) {
            ++m_runTicks;
            m_longestRunGap = std::max(m_longestRunGap, gap);
            // Both limits are strict and overlap: a gap of 120 ms raises both counters, one of 80
            // ms only the second, and one of exactly 50 ms neither.
            if (gap > 100)
                ++m_runGapsOver100;
            if (gap > 50)
                ++m_runGapsOver50;
        }
    }
    // A run is counted when a tick first finds it going, so a run spanning many ticks adds one.
    if (running && !m_runningAtLastTick)
        ++m_runs;
    ++m_ticks;
    m_lastTick = now;
    m_runningAtLastTick = running;
}

QString EventLoopLatencyProbe::report() const {
    QString text;
    QTextStream out(&text);
    out << "interval_ms " << IntervalMilliseconds << "\n"
        << "ticks " << m_ticks << "\n"
        << "longest_gap_ms " << m_longestGap << "\n"
        << "runs " << m_runs << "\n"
        << "run_ticks " << m_runTicks << "\n"
        << "longest_run_gap_ms " << m_longestRunGap << "\n"
        << "run_gaps_over_50_ms " << m_runGapsOver50 << "\n"
        << "run_gaps_over_100_ms " << m_runGapsOver100 << "\n";
    return text;
}

} // namespace winnow::gui
