// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/RunScheduler.h"

#include "app/UserInteraction.h"
#include "engine/OperationRequest.h"
#include "engine/OperationState.h"
#include "engine/RowOperationDriver.h"
#include "engine/RowWorkerPool.h"
#include "worksheet/Sheet.h"

#include <algorithm>
#include <chrono>

namespace winnow {

namespace {

// A run's computed rows are written in batches of this many, until the time below is spent;
// then the event loop gets its turn before the next batch.
constexpr std::size_t RowsPerBatch = 64;
constexpr std::chrono::milliseconds WritingTime(20);
// A worksheet with fewer rows than this many full batches writes one smaller batch a turn,
// so that its progress still shows in steps rather than going from none to all at once.
constexpr std::size_t ProgressSteps = 32;

std::size_t rowsPerBatch(int rowCount) {
    const auto rows = static_cast<std::size_t>(std::max(rowCount, 0));
    return std::clamp(rows / ProgressSteps, std::size_t{1}, RowsPerBatch);
}

} // namespace

TaskPoster TaskPoster::inlinePoster() {
    TaskPoster poster;
    poster.m_inline = true;
    return poster;
}

void TaskPoster::operator()(Task task) const {
    if (m_inline)
        task();
    else if (m_post)
        m_post(std::move(task));
}

RunScheduler::RunScheduler(SignalColumnsRun &run, Sheet &sheet, UserInteraction &user,
                           TaskPoster poster, int threads, std::size_t window)
    : m_run(&run)
    , m_sheet(&sheet)
    , m_user(&user)
    , m_poster(std::move(poster))
    , m_threads(threads)
    , m_window(window < 1 ? 1 : window)
    , m_self(std::make_shared<RunScheduler *>(this))
    , m_token(m_self)
    , m_alive(std::make_shared<bool>(true)) {}

RunScheduler::~RunScheduler() {
    *m_alive = false;
    requestStop();
    join();
    m_self.reset();
}

void RunScheduler::start() {
    join();
    {
        const std::lock_guard lock(m_mutex);
        m_ended = false;
        m_woken = false;
        m_failure = nullptr;
    }
    m_stop = false;
    m_active = true;
    const int firstRow = m_run->rowsDelivered() + 1;
    if (m_poster.isInline()) {
        computeInline(firstRow);
        return;
    }
    m_thread = std::thread([this, firstRow] { computeOnThread(firstRow); });
}

void RunScheduler::requestStop() {
    {
        // Under the lock, so that a thread waiting for room cannot miss it.
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_taken.notify_all();
}

bool RunScheduler::stop() {
    requestStop();
    if (m_computingInline)
        return false;
    join();
    writeRemainingRows();
    m_active = false;
    return true;
}

void RunScheduler::join() {
    if (m_thread.joinable())
        m_thread.join();
}

void RunScheduler::post() {
    m_poster([token = m_token] {
        if (const std::shared_ptr<RunScheduler *> scheduler = token.lock())
            (*scheduler)->writeRows();
    });
}

void RunScheduler::computeOnThread(int firstRow) {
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
                    wake = !m_woken;
                    m_woken = true;
                }
                if (wake)
                    post();
                return true;
            });
    } catch (...) {
        failure = std::current_exception();
    }
    {
        const std::lock_guard lock(m_mutex);
        m_ended = true;
        m_failure = failure;
        m_woken = true;
    }
    // The owner hears of the end even when rows wait: it takes them first.
    post();
}

void RunScheduler::computeInline(int firstRow) {
    const std::size_t batch = rowsPerBatch(m_run->rowCount());
    std::vector<SignalRowCells> rows;
    const auto writeBatch = [&] {
        {
            const Sheet::ChangeBatch changes(*m_sheet);
            for (SignalRowCells &row : rows)
                m_run->deliver(std::move(row));
        }
        rows.clear();
        if (m_batchListener) {
            const std::function<void()> listener = m_batchListener;
            listener();
        }
    };
    m_computingInline = true;
    bool succeeded = true;
    try {
        m_run->computeRows(
            firstRow, m_threads, [this] { return !m_stop.load(); },
            [&](SignalRowCells &&cells) {
                rows.push_back(std::move(cells));
                if (rows.size() >= batch)
                    writeBatch();
                return !m_stop.load();
            });
    } catch (const std::exception &failure) {
        m_user->showMessage(failure.what(), UserInteraction::Icon::Stop);
        succeeded = false;
    }
    if (!rows.empty())
        writeBatch();
    m_computingInline = false;
    end(succeeded);
}

void RunScheduler::writeRows() {
    if (!m_active || !m_thread.joinable())
        return;
    const WrittenRows written = writeBatches();
    if (m_batchListener) {
        const std::shared_ptr<bool> alive = m_alive;
        const std::function<void()> listener = m_batchListener;
        listener();
        // The listener may have stopped the run ("Close" clicked from it) or ended it.
        if (!*alive || !m_active)
            return;
    }
    const bool ended = drained();
    if (!written.more && !ended)
        return;
    if (written.more || written.written > 0) {
        // The run's end comes on a turn of its own after the last rows, so that neither keeps
        // events waiting for the time of both.
        post();
        return;
    }
    end(joinedWithoutFailure());
}

RunScheduler::WrittenRows RunScheduler::writeBatches() {
    const auto deadline = std::chrono::steady_clock::now() + WritingTime;
    const std::size_t batch = rowsPerBatch(m_run->rowCount());
    WrittenRows result;
    // The worksheet's views hear of the batch at once.
    const Sheet::ChangeBatch changes(*m_sheet);
    for (;;) {
        std::vector<SignalRowCells> rows = take(batch);
        result.written += rows.size();
        for (SignalRowCells &row : rows)
            m_run->deliver(std::move(row));
        if (rows.size() < batch)
            return result;
        if (batch < RowsPerBatch || std::chrono::steady_clock::now() >= deadline) {
            result.more = true;
            return result;
        }
    }
}

void RunScheduler::writeRemainingRows() {
    const Sheet::ChangeBatch changes(*m_sheet);
    for (std::vector<SignalRowCells> rows = take(RowsPerBatch); !rows.empty();
         rows = take(RowsPerBatch)) {
        for (SignalRowCells &row : rows)
            m_run->deliver(std::move(row));
    }
}

std::vector<SignalRowCells> RunScheduler::take(std::size_t most) {
    std::vector<SignalRowCells> rows;
    {
        const std::lock_guard lock(m_mutex);
        while (!m_waiting.empty() && rows.size() < most) {
            rows.push_back(std::move(m_waiting.front()));
            m_waiting.pop_front();
        }
        // Posted to again for the next row that comes, or never again once ended.
        if (m_waiting.empty() && !m_ended)
            m_woken = false;
    }
    m_taken.notify_all();
    return rows;
}

bool RunScheduler::drained() const {
    const std::lock_guard lock(m_mutex);
    return m_ended && m_waiting.empty();
}

bool RunScheduler::joinedWithoutFailure() {
    join();
    std::exception_ptr failure;
    {
        const std::lock_guard lock(m_mutex);
        failure = std::exchange(m_failure, nullptr);
    }
    if (!failure)
        return true;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        m_user->showMessage(error.what(), UserInteraction::Icon::Stop);
    }
    return false;
}

void RunScheduler::end(bool succeeded) {
    m_active = false;
    if (!m_endListener)
        return;
    // The listener may destroy the scheduler: nothing of it is touched afterwards.
    const std::function<void(bool)> listener = m_endListener;
    listener(succeeded);
}

namespace {

// A run scheduled by scheduleOperation, which keeps itself until its end.
struct ScheduledOperation {
    std::unique_ptr<SignalColumnsRun> steps;
    std::unique_ptr<RunScheduler> scheduler;
    OperationResult result;
    std::stop_token stop;
    std::function<void(const RunProgress &)> progress;
    std::function<void(const OperationResult &)> done;
    std::shared_ptr<ScheduledOperation> self;
};

} // namespace

void scheduleOperation(RowOperationDriver &driver, const OperationRequest &request,
                       const TaskPoster &poster,
                       std::function<void(const OperationResult &)> done) {
    auto operation = std::make_shared<ScheduledOperation>();
    operation->steps = driver.start(request, operation->result);
    if (!operation->steps) {
        done(operation->result);
        return;
    }
    operation->stop = request.stop;
    operation->progress = request.progress;
    operation->done = std::move(done);
    const int threads = request.threads.value_or(driver.threadCount());
    operation->scheduler =
        std::make_unique<RunScheduler>(*operation->steps, driver.sheet(), driver.user(), poster,
                                       RowWorkerPool::threadsFor(threads), 4096);
    ScheduledOperation *run = operation.get();
    run->scheduler->setBatchListener([run] {
        if (run->progress)
            run->progress(RunProgress{run->steps->rowsDelivered(), run->steps->rowCount(), {}});
        if (run->stop.stop_requested())
            run->scheduler->requestStop();
    });
    const bool columns = !request.columns.empty();
    run->scheduler->setEndListener([run, columns, &driver](bool) {
        // The run ends here; what it was kept by goes with it once done is told.
        const std::shared_ptr<ScheduledOperation> keep = std::move(run->self);
        run->scheduler.reset();
        const bool anyRow = run->steps->rowsDelivered() > 0;
        run->result.status = run->steps->finish();
        run->steps.reset();
        // A filter's end beeps as the driver's end of an operation; a column run's ends here.
        if (columns)
            driver.user().beep();
        static_cast<EngineResults &>(run->result) =
            static_cast<const EngineResults &>(driver.state());
        run->result.stoppedEarly = run->stop.stop_requested() && !anyRow;
        run->done(run->result);
    });
    run->self = std::move(operation);
    run->scheduler->start();
}

} // namespace winnow
