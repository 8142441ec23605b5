#include "screening/ComputedRowWriting.h"

#include "app/UserInteraction.h"
#include "engine/SignalColumnsRun.h"
#include "screening/SignalsRunThread.h"
#include "worksheet/Sheet.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <vector>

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

WrittenRows writeComputedRows(SignalsRunThread &thread, SignalColumnsRun &run, Sheet &sheet) {
    const auto deadline = std::chrono::steady_clock::now() + WritingTime;
    const std::size_t batch = rowsPerBatch(run.rowCount());
    WrittenRows result;
    // The worksheet's views hear of the batch at once.
    const Sheet::ChangeBatch changes(sheet);
    for (;;) {
        std::vector<SignalRowCells> rows = thread.take(batch);
        result.written += rows.size();
        for (SignalRowCells &row : rows)
            run.deliver(std::move(row));
        if (rows.size() < batch)
            return result;
        if (batch < RowsPerBatch || std::chrono::steady_clock::now() >= deadline) {
            result.more = true;
            return result;
        }
    }
}

AfterWriting afterWriting(const WrittenRows &written, const SignalsRunThread &thread) {
    if (!written.more && !thread.drained())
        return AfterWriting::Wait;
    if (written.more || written.written > 0)
        return AfterWriting::WriteAgain;
    return AfterWriting::ThreadEnded;
}

bool joinRunThread(SignalsRunThread &thread, UserInteraction &user) {
    thread.join();
    try {
        thread.rethrowFailure();
    } catch (const std::exception &failure) {
        user.showMessage(failure.what(), UserInteraction::Icon::Stop);
        return false;
    }
    return true;
}

void writeRemainingRows(SignalsRunThread &thread, SignalColumnsRun &run, Sheet &sheet) {
    const Sheet::ChangeBatch changes(sheet);
    for (std::vector<SignalRowCells> rows = thread.take(RowsPerBatch); !rows.empty();
         rows = thread.take(RowsPerBatch)) {
        for (SignalRowCells &row : rows)
            run.deliver(std::move(row));
    }
}

} // namespace winnow
