#include "engine/RowWorkerPool.h"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace winnow {
namespace {

struct PoolShape {
    int count;
    int threads;
    int rowsPerClaim;
};

class RowWorkerPoolShapes : public ::testing::TestWithParam<PoolShape> {};

// Whatever the threads and the rows each takes at once, every row comes back once, in
// order, with its own result, computed with the state of the thread that computed it.
TEST_P(RowWorkerPoolShapes, DeliversEveryRowInOrder) {
    const PoolShape shape = GetParam();
    std::atomic<int> states{0};
    std::vector<int> delivered;
    RowWorkerPool::runWithState<int>(
        shape.count, shape.threads,
        [&] {
            ++states;
            return std::vector<int>();
        },
        [](std::vector<int> &rowsOfThisThread, int i) {
            rowsOfThisThread.push_back(i);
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
    EXPECT_GE(states.load(), 1);
    EXPECT_LE(states.load(), std::max(1, std::min(shape.threads, shape.count)));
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
