#pragma once

#include "engine/SignalColumnsRun.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace winnow {

// Computes the rows of a signal-columns run on a thread of its own (which spreads them over
// the run's worker pool) and hands them, whole rows in row order, to the thread that owns
// the worksheet, which takes them with take() and writes them. The owning thread is woken by
// a call of wake from the run's thread: once when rows wait after none did, and once when the
// thread has ended; it never has to look. At most `window` rows wait at a time: beyond that
// the run's thread waits for the owner to take some, so a slow screen holds back the run
// rather than fill the memory.
//
// Everything but wake is called on the owning thread. The run is read by the run's thread
// only between start() and the end of join(); the owner must not step it in between.
class SignalsRunThread {
public:
    SignalsRunThread(SignalColumnsRun &run, int threads, std::size_t window,
                     std::function<void()> wake);
    // Stops the thread and waits for it; the rows still waiting are dropped.
    ~SignalsRunThread();
    SignalsRunThread(const SignalsRunThread &) = delete;
    SignalsRunThread &operator=(const SignalsRunThread &) = delete;

    // Starts computing at the run's first undelivered row.
    void start();
    // Asks the thread to stop at the next row boundary; the rows computed before it still
    // wait to be taken.
    void requestStop();
    // Up to `most` of the waiting rows, in row order.
    std::vector<SignalRowCells> take(std::size_t most);
    // The thread has ended and every row it computed has been taken.
    bool drained() const;
    // Waits for the thread to end (it ends soon after requestStop()).
    void join();
    // An exception from the computation, given again here once the thread is joined.
    void rethrowFailure();

private:
    void work(int firstRow);

    SignalColumnsRun *m_run;
    int m_threads;
    std::size_t m_window;
    std::function<void()> m_wake;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};

    mutable std::mutex m_mutex;
    std::condition_variable m_taken;
    std::deque<SignalRowCells> m_waiting;
    // The owner was woken and has not yet emptied the rows waiting.
    bool m_woken = false;
    bool m_ended = false;
    std::exception_ptr m_failure;
};

} // namespace winnow
