// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorksheetFixture.h"

#include <gtest/gtest.h>

namespace winnow {
namespace {

using Strings = std::vector<std::string>;

// The step is 1.5 on every third value and 0.5 on the others, multiplied by the index, so the
// series goes up and down: from 5 it runs 5, 5.5, 6, 9.5, 7, 7.5, 14. The count must not be
// negative, as the cast for reserve would turn it into a huge size.
std::vector<float> closesFrom(float start, int count) {
    std::vector<float> closes;
    closes.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        closes.push_back(start + static_cast<float>(i) * (i % 3 == 0 ? 1.5f : 0.5f));
    return closes;
}

// Sets the name and parameters only; a test that needs its own threads or progress observer fills
// those in on the returned request.
OperationRequest named(const std::string &name, const EngineParameters &parameters = {}) {
    OperationRequest request;
    request.name = name;
    request.parameters = parameters;
    return request;
}

// An operation that cannot start says where it sends the user, and leaves the dialog to its
// caller.
TEST(OperationRequest, NavigationIsAResultNotADialog) {
    struct Case {
        const char *name;
        bool withIssues;
        const char *operation;
        Navigation navigation;
    };
    const Case cases[] = {
        {"no issues", false, "Alpha", Navigation::NoIssues},
        {"no index row for Alpha", true, "Alpha", Navigation::NeedsIndexRow},
        {"no index row for the scatter graph", true, "ScatterGraph", Navigation::NeedsIndexRow},
        {"a signal without the index", true, "ClosePrice", Navigation::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case keeps the rows and result columns of one case out of the
        // next.
        testing::WorksheetFixture fixture;
        fixture.sheet.setCellText(1, 7, "heading"); // a used column for an empty worksheet
        if (c.withIssues) {
            fixture.addTextIssue(closesFrom(5.0f, 30));
            fixture.addTextIssue(closesFrom(9.0f, 30));
        }
        const OperationResult result = fixture.driver.run(named(c.operation));
        EXPECT_EQ(result.navigation, c.navigation);
        // Success and navigation must agree: a request that sends the user somewhere has not
        // succeeded, and one that sends them nowhere has.
        EXPECT_EQ(result.succeeded(), c.navigation == Navigation::None);
        // The next request starts afresh.
        EXPECT_EQ(fixture.driver.run(named("ClosePrice")).navigation,
                  c.withIssues ? Navigation::None : Navigation::NoIssues);
    }
}

// Each operation computes with its own request's parameters: what an earlier one ran with or
// left (a filter's periods, a question's corrected value) never reaches it.
TEST(OperationRequest, NothingOfOneRequestReachesTheNext) {
    // Differs from the later request in all three settings, so that a leftover of any of them
    // could show in the second result.
    EngineParameters earlier;
    earlier.Period = 3;
    earlier.DataPoints = 4;
    earlier.PeriodsAgo = 2;
    EngineParameters later;
    later.Period = 10;
    later.DataPoints = 20;

    testing::WorksheetFixture used;
    testing::WorksheetFixture fresh;
    // Both worksheets get the same rows, which leaves the earlier Volatility run as the only
    // difference between them.
    for (testing::WorksheetFixture *fixture : {&used, &fresh}) {
        fixture->addTextIssue(closesFrom(5.0f, 40));
        fixture->addBinaryIssue(closesFrom(2.0f, 40));
    }
    ASSERT_TRUE(used.driver.run(named("Volatility", earlier)).succeeded());
    const OperationResult afterEarlier = used.driver.run(named("Std", later));
    const OperationResult alone = fresh.driver.run(named("Std", later));
    ASSERT_TRUE(afterEarlier.succeeded());
    // The used sheet also holds the Volatility column, so Std stands one column further right
    // there than in the fresh one. Each sheet is therefore asked for its own last column.
    const int column = used.sheet.lastUsedColumn();
    EXPECT_EQ(afterEarlier.resultColumn, column);
    // A PeriodsAgo of 2 left over from the earlier request would make this heading StdP2.
    EXPECT_EQ(used.sheet.columnHeading(column), "Std");
    EXPECT_EQ(used.column(column, 2), fresh.column(fresh.sheet.lastUsedColumn(), 2));
    EXPECT_EQ(afterEarlier.ResultText, alone.ResultText);
    EXPECT_EQ(afterEarlier.PointCount, alone.PointCount);
}

// The request's threads and progress observer hold for its operation only.
TEST(OperationRequest, TheDriversOwnThreadsComeBackAndTheObserverGoes) {
    testing::WorksheetFixture fixture;
    for (int i = 0; i < 3; ++i)
        fixture.addTextIssue(closesFrom(5.0f + static_cast<float>(i), 10));
    // Differs from the single thread the request asks for, so an override that outlived its
    // request would read 1 instead of 3 below.
    fixture.driver.setThreadCount(3);

    std::vector<int> told;
    OperationRequest request = named("ClosePrice");
    request.threads = 1;
    request.progress = [&told](const RunProgress &progress) { told.push_back(progress.rowsDone); };
    EXPECT_TRUE(fixture.driver.run(request).succeeded());
    EXPECT_EQ(told, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(fixture.driver.threadCount(), 3);

    // This request has no observer; if the earlier one were still attached, the list would grow
    // past its three entries.
    EXPECT_TRUE(fixture.driver.run(named("Volume")).succeeded());
    EXPECT_EQ(told, (std::vector<int>{1, 2, 3}));
}

} // namespace
} // namespace winnow
