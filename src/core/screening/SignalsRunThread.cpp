/*
 * Computes rows on a worker thread and passes them to the owner through a queue guarded by one
 * mutex. start() launches work(), whose row callback queues each row or waits while the queue is
 * full. The owner calls take() after each wake until drained() is true, then join() and
 * rethrowFailure().
 */
#include "screening/SignalsRunThread.h"

#include <utility>

namespace winnow {

// A window of zero is raised to one, since with no place in the queue the row callback would wait
// until a stop.
SignalsRunThread::SignalsRunThread(SignalColumnsRun &run, int threads, std::size_t window,
                                   std::function<void()> wake)
    : m_run(&run)
    , m_threads(threads)
    , m_window(window < 1 ? 1 : window)
    , m_wake(std::move(wake)) {}

SignalsRunThread::~SignalsRunThread() {
    // The stop must come before the join: a worker waiting on a full queue would otherwise never
    // end.
    requestStop();
    join();
}

void SignalsRunThread::start() {
    // Assigning to a std::thread that is still joinable terminates the program, so an earlier
    // thread is joined first.
    join();
    {
        const std::lock_guard lock(m_mutex);
        m_ended = false;
        m_woken = false;
        m_failure = nullptr;
    }
    m_stop = false;
    const int firstRow = m_run->rowsDelivered() + 1;
    m_thread = std::thread([this, firstRow] { work(firstRow); });
}

void SignalsRunThread::requestStop() {
    {
        // Under the lock, so that a thread waiting for room cannot miss it.
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_taken.notify_all();
}

void SignalsRunThread::join() {
    if (m_thread.joinable())
        m_thread.join();
}

void SignalsRunThread::work(int firstRow) {
    std::exception_ptr failure;
    try {
        m_run->computeRows(
            firstRow, m_threads, [this] { return !m_stop.load(); },
            [this](SignalRowCells &&cells) {
                bool wake = false;
                {
                    std::unique_lock lock(m_mutex);
                    m_taken.wait(lock, [this] { return m_stop || m_waiting.size() < m_window; });
                    // A row not taken is computed again when the run goes on.
                    if (m_stop)
                        return false;
                    m_waiting.push_back(std::move(cells));
                    // Just the first row after an emptied queue calls wake, and it does so after
                    // the lock is released, so wake may itself call take().
                    wake = !m_woken;
                    m_woken = true;
                }
                if (wake)
                    m_wake();
                return true;
            });
    } catch (...) {
        failure = std::current_exception();
    }
    {
        // The end and the failure are set under one lock, so once drained() is true the failure is
        // already there.
        const std::lock_guard lock(m_mutex);
        m_ended = true;
        m_failure = failure;
        m_woken = true;
    }
    // The owner hears of the end even when rows wait: it takes them first.
    m_wake();
}

std::vector<SignalRowCells> SignalsRunThread::take(std::size_t most) {
    std::vector<SignalRowCells> rows;
    {
        const std::lock_guard lock(m_mutex);
        while (!m_waiting.empty() && rows.size() < most) {
            rows.push_back(std::move(m_waiting.front()));
            m_waiting.pop_front();
        }
        // Woken again for the next row that comes, or never again once ended.
        if (m_waiting.empty() && !m_ended)
            m_woken = false;
    }
    m_taken.notify_all();
    return rows;
}

bool SignalsRunThread::drained() const {
    const std::lock_guard lock(m_mutex);
    return m_ended && m_waiting.empty();
}

void SignalsRunThread::rethrowFailure() {
    std::exception_ptr failure;
    {
        const std::lock_guard lock(m_mutex);
        // Clearing the stored failure makes a second call do nothing.
        failure = std::exchange(m_failure, nullptr);
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace winnow
