// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace winnow {

// Computes the rows of a run on worker threads and hands the results to the calling thread
// in row order. The workers share nothing but the row counter and the result slots; each
// slot is written by one worker and read once by the caller. Workers run at most a bounded
// number of rows ahead of the caller, so a stop leaves little work thrown away and a run
// holds few results at a time.
class RowWorkerPool {
public:
    // All cores the machine offers (at least 1).
    static int allCores() {
        return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    }
    // The threads a run asked for computes on: the count given, or every core for 0 or less.
    static int threadsFor(int requested) { return requested > 0 ? requested : allCores(); }

    // Computes compute(i) for i = 0 .. count - 1 on `threads` threads (the calling thread
    // alone for 1 or fewer) and calls deliver(i, result) on the calling thread for i in
    // order. deliver returns false to stop: no later result is delivered. An exception from
    // compute is thrown again on the calling thread at its row. A worker takes rowsPerClaim
    // rows at a time: rows that cost little share the pool's lock less often that way.
    template <typename Result, typename Compute, typename Deliver>
    static void run(int count, int threads, Compute &&compute, Deliver &&deliver,
                    int rowsPerClaim = 1) {
        runWithState<Result>(
            count, threads, [] { return NoState(); },
            [&compute](NoState &, int i) { return compute(i); }, deliver, rowsPerClaim);
    }

    // The same, with state that each thread keeps for the rows it computes (buffers to reuse,
    // the directory it looked in last): makeState() makes one for each thread, on that thread,
    // and compute(state, i) computes row i with it.
    template <typename Result, typename MakeState, typename Compute, typename Deliver>
    static void runWithState(int count, int threads, MakeState &&makeState, Compute &&compute,
                             Deliver &&deliver, int rowsPerClaim = 1) {
        if (count <= 0)
            return;
        threads = std::clamp(threads, 1, count);
        if (threads == 1) {
            auto state = makeState();
            for (int i = 0; i < count; ++i) {
                if (!deliver(i, compute(state, i)))
                    return;
            }
            return;
        }
        Shared<Result> shared(count, threads, std::max(rowsPerClaim, 1));
        std::vector<std::thread> workers;
        workers.reserve(static_cast<std::size_t>(threads));
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&shared, &makeState, &compute] {
                auto state = makeState();
                work(shared, [&](int row) { return compute(state, row); });
            });
        std::exception_ptr failure;
        // The calling thread takes every finished row from the next on under one lock, and
        // delivers them outside it: taking the lock row by row would have it meet the
        // workers there at every row.
        std::vector<Slot<Result>> taken;
        bool going = true;
        for (int i = 0; going && i < count;) {
            bool wake = false;
            {
                std::unique_lock lock(shared.mutex);
                if (!shared.slots[static_cast<std::size_t>(i)].done) {
                    // The calling thread sleeps until a batch of rows is ready, not row by
                    // row: waking it for each row costs about as much as computing one.
                    // Only the worker that completes the batch wakes it.
                    shared.awaitedFirst = i;
                    shared.awaitedLast = std::min(count - 1, i + shared.batch - 1);
                    shared.ready.wait(lock, [&] { return shared.awaitedDone(); });
                    shared.awaitedFirst = -1;
                }
                for (int row = i; row < count && shared.slots[static_cast<std::size_t>(row)].done;
                     ++row) {
                    taken.push_back(std::move(shared.slots[static_cast<std::size_t>(row)]));
                    shared.slots[static_cast<std::size_t>(row)] = {};
                }
                shared.delivered = i + static_cast<int>(taken.size());
                // Waiting workers are woken once half the window is free again, not at
                // every row, which would wake them all for one row each.
                wake = shared.waiting > 0 && shared.next - shared.delivered <= shared.ahead / 2;
            }
            if (wake)
                shared.advanced.notify_all();
            for (Slot<Result> &slot : taken) {
                if (slot.failure) {
                    failure = slot.failure;
                    going = false;
                    break;
                }
                if (!deliver(i, std::move(*slot.result))) {
                    going = false;
                    break;
                }
                ++i;
            }
            taken.clear();
        }
        {
            std::lock_guard lock(shared.mutex);
            shared.stopped = true;
        }
        shared.advanced.notify_all();
        for (std::thread &worker : workers)
            worker.join();
        if (failure)
            std::rethrow_exception(failure);
    }

private:
    struct NoState {};

    template <typename Result> struct Slot {
        std::optional<Result> result;
        std::exception_ptr failure;
        bool done = false;
    };

    template <typename Result> struct Shared {
        Shared(int rows, int threads, int rowsPerClaim)
            : slots(static_cast<std::size_t>(rows))
            , count(rows)
            , claim(rowsPerClaim)
            // Room for every worker to be many claims ahead: a calling thread that the system
            // leaves waiting for a moment (a busy machine) does not hold the workers up.
            , ahead(std::max(64, 32 * threads * rowsPerClaim))
            // Well inside the window, so the workers can always fill a whole batch.
            , batch(4 * threads * rowsPerClaim) {}

        // Whether every row the calling thread waits for is done.
        bool awaitedDone() const {
            for (int row = awaitedFirst; row <= awaitedLast; ++row) {
                if (!slots[static_cast<std::size_t>(row)].done)
                    return false;
            }
            return true;
        }

        std::mutex mutex;
        std::condition_variable ready;    // a slot was filled
        std::condition_variable advanced; // the caller took a result, or the run stopped
        std::vector<Slot<Result>> slots;
        int count;
        int claim; // rows a worker takes at once
        int ahead;
        int next = 0;      // the next row to hand to a worker
        int delivered = 0; // rows taken by the caller
        bool stopped = false;
        int waiting = 0;       // workers waiting for the caller to catch up
        int batch;             // rows the caller waits for at once
        int awaitedFirst = -1; // the rows the caller waits for, or -1
        int awaitedLast = -1;
    };

    template <typename Result, typename Compute>
    static void work(Shared<Result> &shared, Compute &&compute) {
        std::vector<Slot<Result>> claimed;
        for (;;) {
            int first = 0;
            int rows = 0;
            {
                std::unique_lock lock(shared.mutex);
                ++shared.waiting;
                shared.advanced.wait(lock, [&] {
                    return shared.stopped || shared.next >= shared.count ||
                           shared.next < shared.delivered + shared.ahead;
                });
                --shared.waiting;
                if (shared.stopped || shared.next >= shared.count)
                    return;
                first = shared.next;
                rows = std::min(
                    {shared.claim, shared.count - first, shared.delivered + shared.ahead - first});
                shared.next += rows;
            }
            claimed.resize(static_cast<std::size_t>(rows));
            for (int k = 0; k < rows; ++k) {
                Slot<Result> &slot = claimed[static_cast<std::size_t>(k)];
                try {
                    slot.result.emplace(compute(first + k));
                } catch (...) {
                    slot.failure = std::current_exception();
                }
                slot.done = true;
            }
            bool awaited = false;
            {
                std::lock_guard lock(shared.mutex);
                for (int k = 0; k < rows; ++k)
                    shared.slots[static_cast<std::size_t>(first) + static_cast<std::size_t>(k)] =
                        std::move(claimed[static_cast<std::size_t>(k)]);
                awaited = shared.awaitedFirst >= 0 && first + rows - 1 >= shared.awaitedFirst &&
                          first <= shared.awaitedLast && shared.awaitedDone();
            }
            claimed.clear();
            // Only the calling thread waits for results, and only for the next rows in order.
            if (awaited)
                shared.ready.notify_one();
        }
    }
};

} // namespace winnow
