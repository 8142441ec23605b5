// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/RowWorkerPool.h"

#include <algorithm>
#include <deque>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace winnow {
namespace {

struct PoolShape {
    int count;
    int threads;
    int rowsPerClaim;
};

// What one state of a run saw: the thread that made it, the rows computed with it, and
// whether another thread computed with it.
struct StateRecord {
    std::thread::id thread;
    std::vector<int> rows;
    bool usedElsewhere = false;
};

class RowWorkerPoolShapes : public ::testing::TestWithParam<PoolShape> {};

// Whatever the threads and the rows each takes at once, every row comes back once, in
// order, with its own result, computed with the state of the thread that computed it.
TEST_P(RowWorkerPoolShapes, DeliversEveryRowInOrder) {
    const PoolShape shape = GetParam();
    // Each state records the thread that made it and the rows computed with it, in a list
    // that outlives the run (the states themselves end with their threads).
    std::mutex statesMutex;
    std::deque<StateRecord> records;
    std::vector<int> delivered;
    RowWorkerPool::runWithState<int>(
        shape.count, shape.threads,
        [&] {
            std::lock_guard lock(statesMutex);
            return &records.emplace_back(StateRecord{std::this_thread::get_id(), {}, false});
        },
        [](StateRecord *record, int i) {
            record->rows.push_back(i);
            record->usedElsewhere =
                record->usedElsewhere || record->thread != std::this_thread::get_id();
            return i * i;
        },
        [&](int i, int result) {
            EXPECT_EQ(result, i * i);
            delivered.push_back(i);
            return true;
        },
        shape.rowsPerClaim);
    ASSERT_EQ(static_cast<int>(delivered.size()), shape.count);
    for (int i = 0; i < shape.count; ++i)
        EXPECT_EQ(delivered[static_cast<std::size_t>(i)], i);
    const int states = static_cast<int>(records.size());
    EXPECT_GE(states, 1);
    EXPECT_LE(states, std::max(1, std::min(shape.threads, shape.count)));
    // A thread computes its rows with its own state, in the order it claims them, and every
    // row is computed with exactly one state.
    std::vector<int> timesComputed(static_cast<std::size_t>(shape.count), 0);
    for (const StateRecord &record : records) {
        EXPECT_FALSE(record.usedElsewhere);
        EXPECT_TRUE(std::is_sorted(record.rows.begin(), record.rows.end()));
        for (int row : record.rows) {
            ASSERT_GE(row, 0);
            ASSERT_LT(row, shape.count);
            ++timesComputed[static_cast<std::size_t>(row)];
        }
    }
    for (int i = 0; i < shape.count; ++i)
        EXPECT_EQ(timesComputed[static_cast<std::size_t>(i)], 1) << "row " << i;
}

INSTANTIATE_TEST_SUITE_P(Shapes, RowWorkerPoolShapes,
                         ::testing::Values(PoolShape{1, 4, 16}, PoolShape{7, 3, 1},
                                           PoolShape{1000, 4, 1}, PoolShape{1000, 8, 16},
                                           PoolShape{1001, 3, 64}, PoolShape{50, 1, 16}));

// A stop and a failure end the run at their row, also when the row lies inside a claim.
TEST(RowWorkerPool, StopsAndFailsAtTheirRow) {
    for (int rowsPerClaim : {1, 16}) {
        int last = -1;
        RowWorkerPool::run<int>(
            500, 4, [](int i) { return i; },
            [&](int i, int) {
                last = i;
                return i < 100;
            },
            rowsPerClaim);
        EXPECT_EQ(last, 100) << rowsPerClaim;

        last = -1;
        EXPECT_THROW(RowWorkerPool::run<int>(
                         500, 4,
                         [](int i) {
                             if (i == 250)
                                 throw std::runtime_error("row 250");
                             return i;
                         },
                         [&](int i, int) {
                             last = i;
                             return true;
                         },
                         rowsPerClaim),
                     std::runtime_error);
        EXPECT_EQ(last, 249) << rowsPerClaim;
    }
}

} // namespace
} // namespace winnow
