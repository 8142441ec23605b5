// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/SignalColumnsRun.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace winnow {

class Sheet;
class UserInteraction;
struct OperationRequest;
struct OperationResult;

// Where the tasks of a run taken in steps are done: posted to the thread that owns the
// worksheet, which does them soon after on a turn of its own (the desktop program's event
// loop; posting may happen on any thread), or, for the inline poster, at once on the calling
// thread (the command-line tool and tests). An empty poster has no way to do a task.
class TaskPoster {
public:
    using Task = std::function<void()>;

    TaskPoster() = default;
    // A poster is what posts: callers hand their event loop's posting over as it is.
    template <class Post>
    requires(!std::is_same_v<std::remove_cvref_t<Post>, TaskPoster> &&
             std::is_invocable_v<Post &, Task>) TaskPoster(Post post)
        : m_post(std::move(post)) {}

    // Does each task at once, on the thread that posts it.
    static TaskPoster inlinePoster();

    bool isInline() const { return m_inline; }
    explicit operator bool() const { return m_inline || m_post; }
    void operator()(Task task) const;

private:
    std::function<void(Task)> m_post;
    bool m_inline = false;
};

// Computes the rows of a run taken in steps (a driver's start, a SignalColumnsRun) and writes
// them into the run's worksheet in batches, on the thread that owns the worksheet, through a
// poster; one scheduler serves every such run, whoever started it.
//
// With a posting poster the rows are computed on a thread of its own (which spreads them
// over the run's worker pool) and handed, whole rows in row order, to the owning thread: the
// run's thread posts one task when rows wait after none did and one when it has ended, and
// the task writes the waiting rows for at most a turn's writing time (about 20 ms) in one
// change batch, tells the batch listener, and posts itself again while rows are left. At
// most `window` rows wait; beyond that the run's thread waits for the owner, so a slow screen
// holds back the run rather than fill the memory. The thread is joined only by the owning
// thread, once it has said it ended, or by stop() and the destructor.
//
// With the inline poster no thread is started: start() computes the rows on the calling
// thread (over the same worker pool), writes them a batch at a time and tells the listeners
// before it returns, so nothing waits for a thread that could be waiting for it. The
// listeners may then stop the run but must not destroy the scheduler before its end.
//
// Everything is called on the owning thread. The run is read by the run's thread only while
// it computes; the owner must not step it then.
class RunScheduler {
public:
    RunScheduler(SignalColumnsRun &run, Sheet &sheet, UserInteraction &user, TaskPoster poster,
                 int threads, std::size_t window);
    // Stops the run's thread and waits for it; the rows still waiting are dropped, the sheet
    // is not touched and tasks still posted do nothing.
    ~RunScheduler();
    RunScheduler(const RunScheduler &) = delete;
    RunScheduler &operator=(const RunScheduler &) = delete;

    // Told after each batch of rows written.
    void setBatchListener(std::function<void()> listener) { m_batchListener = std::move(listener); }
    // Told once the rows stopped coming and every row computed is written: true when they
    // stopped because every row was given or the run was asked to stop, false when the
    // computation failed (the user has been shown why). The run is complete() or stopped at
    // a row boundary; start() goes on from its next row.
    void setEndListener(std::function<void(bool)> listener) { m_endListener = std::move(listener); }

    // Starts computing at the run's first undelivered row.
    void start();
    // Asks the computation to stop at the next row boundary (Pause); the rows computed before
    // it are still written, and the end listener is told.
    void requestStop();
    // Stops the computation, waits for it and writes the rows it computed (Close); the end
    // listener is not told. Returns false when the rows are being computed inline on this
    // very thread: the stop then comes at the next row, told to the end listener.
    bool stop();
    // Rows are being computed, or wait to be written.
    bool isActive() const { return m_active; }

private:
    struct WrittenRows {
        std::size_t written = 0;
        bool more = false;
    };

    void computeOnThread(int firstRow);
    void computeInline(int firstRow);
    void post();
    // The posted task: writes rows for a while, then waits, posts itself again or ends.
    void writeRows();
    WrittenRows writeBatches();
    void writeRemainingRows();
    std::vector<SignalRowCells> take(std::size_t most);
    bool drained() const;
    void join();
    bool joinedWithoutFailure();
    void end(bool succeeded);

    SignalColumnsRun *m_run;
    Sheet *m_sheet;
    UserInteraction *m_user;
    TaskPoster m_poster;
    int m_threads;
    std::size_t m_window;
    std::function<void()> m_batchListener;
    std::function<void(bool)> m_endListener;
    bool m_active = false;
    bool m_computingInline = false;
    // Tasks posted hold this weakly: once the scheduler is gone they do nothing.
    std::shared_ptr<RunScheduler *> m_self;
    std::weak_ptr<RunScheduler *> m_token;
    // Cleared when the scheduler is destroyed, for a listener that destroys it.
    std::shared_ptr<bool> m_alive;

    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_taken;
    std::deque<SignalRowCells> m_waiting;
    // The owner was posted to and has not yet emptied the rows waiting.
    bool m_woken = false;
    bool m_ended = false;
    std::exception_ptr m_failure;
};

// Takes a request's run in steps (RowOperationDriver::start) through a scheduler with the
// given poster and tells done the result once the run has ended, its status that of the
// run's finish and its engine results those the run left: with the inline poster before this
// returns. A request with nothing to run (or a driver that cannot take it in steps) is told
// at once, as start left it. The request's progress observer hears of each batch written,
// and its stop token is asked after each. The driver must outlive the run.
void scheduleOperation(RowOperationDriver &driver, const OperationRequest &request,
                       const TaskPoster &poster, std::function<void(const OperationResult &)> done);

} // namespace winnow
