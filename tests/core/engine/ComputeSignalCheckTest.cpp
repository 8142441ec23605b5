/*
 * Checks what ComputeSignal does with Period and DataPoints before it computes, and where it sends
 * rows that need no such check. An out-of-range value raises a question to the scripted user: Yes
 * replaces the value and goes on, No ends the call with the value as it was. Inputs and results
 * share one EngineState, so the tests fill it first, make the call and then read the same object
 * back.
 */
#include "engine/ComputeSignal.h"
#include "engine/EngineState.h"
#include "marketdata/PriceFileCache.h"
#include "support/ScriptedUserInteraction.h"

#include <gtest/gtest.h>

namespace winnow {
namespace {

// These texts are matched whole against the recorded questions, so a change of wording in the
// engine has to be made here too.
constexpr char NegativePeriod[] = "Error - You have used an inappropriate/negative period; OK to "
                                  "continue with the default period of 5?";
constexpr char LargePeriod[] = "Error - You have used a period larger then 280; OK to continue "
                               "with the maximum period of 280?";
constexpr char NegativePoints[] = "Error - You have used an inappropriate/negative number of "
                                  "data points; OK to continue with the default number 40?";
constexpr char LargePoints[] = "Error - You have defined number of data points larger then the "
                               "maximum number 400; OK to continue with this maximum number?";

// The answers are given in the order of the questions. After a No the expected values equal the
// inputs, as in 300 and -7, where the second value is never asked about.
struct CheckCase {
    const char *source;
    int period;
    int dataPoints;
    std::vector<bool> answers;
    std::vector<std::string> expectedQuestions;
    int expectedPeriod;
    int expectedDataPoints;
    bool computed; // PointCount reset to 0 shows that the call went on to the dispatch
};

// The cases sit on both sides of each limit: 280 and 400 pass, 281 and 401 are questioned, and 0
// passes because only values below it count as negative.
TEST(ComputeSignalChecks, QuestionsInOrderAndTheirAnswers) {
    const CheckCase cases[] = {
        {"values in range ask nothing", 5, 40, {}, {}, 5, 40, true},
        {"zero passes the checks", 0, 0, {}, {}, 0, 0, true},
        {"limits pass the checks", 280, 400, {}, {}, 280, 400, true},
        {"Yes takes the default period", -3, 40, {true}, {NegativePeriod}, 5, 40, true},
        {"No ends the call", -3, 40, {false}, {NegativePeriod}, -3, 40, false},
        {"a large period is cut to 280", 281, 40, {true}, {LargePeriod}, 280, 40, true},
        {"negative data points become 40", 5, -1, {true}, {NegativePoints}, 5, 40, true},
        {"401 data points, answered No", 5, 401, {false}, {LargePoints}, 5, 401, false},
        {"both out of range: two questions in order",
         -1,
         500,
         {true, true},
         {NegativePeriod, LargePoints},
         5,
         400,
         true},
        {"No to the first question asks no more", 300, -7, {false}, {LargePeriod}, 300, -7, false},
    };
    for (const CheckCase &c : cases) {
        EngineState state;
        PriceFileCache cache;
        state.Issue.DataType = DataType::Csi; // computes nothing, so only the checks act
        state.Period = c.period;
        state.DataPoints = c.dataPoints;
        state.PointCount = 99;
        state.ResultText = "before";
        testing::ScriptedUserInteraction user;
        user.answers.assign(c.answers.begin(), c.answers.end());
        ComputeSignal(state, cache, user, 1, operationOf("Volatility"));
        // Comparing the whole list also catches an extra question or a wrong order, which a count
        // alone would miss.
        EXPECT_EQ(user.questions, c.expectedQuestions) << c.source;
        EXPECT_EQ(state.Period, c.expectedPeriod) << c.source;
        EXPECT_EQ(state.DataPoints, c.expectedDataPoints) << c.source;
        EXPECT_EQ(state.PointCount, c.computed ? 0 : 99) << c.source;
        EXPECT_EQ(state.ResultText, "before") << c.source; // CSI rows produce no text
    }
}

TEST(ComputeSignalChecks, DateOperationsAreNeverQuestioned) {
    for (const char *operation : {"StartDate", "EndDate", "EndDateColumn"}) {
        EngineState state;
        PriceFileCache cache;
        state.Issue.DataType = DataType::FutureSource;
        // Both values would be questioned for a signal such as Volatility, so an empty list shows
        // that the operation's name decides.
        state.Period = -4;
        state.DataPoints = 1000;
        testing::ScriptedUserInteraction user;
        ComputeSignal(state, cache, user, 1, operationOf(operation));
        EXPECT_TRUE(user.questions.empty()) << operation;
        EXPECT_EQ(state.Period, -4);
    }
    // The exemption compares with case: a lower-case name is questioned.
    EngineState state;
    PriceFileCache cache;
    state.Issue.DataType = DataType::Csi;
    // Only the period is put out of range here, which is why exactly one question is expected.
    state.Period = -4;
    testing::ScriptedUserInteraction user;
    ComputeSignal(state, cache, user, 1, operationOf("enddate"));
    EXPECT_EQ(user.questions.size(), 1u);
}

TEST(ComputeSignalChecks, ComparisonRowsGoToTheCellComparison) {
    EngineState state;
    PriceFileCache cache;
    state.Issue.source = IssueSource::CellText;
    state.PassCount = 0;
    state.GreaterThanValue = 10.0f;
    // For a CellText row ResultText is input and output: 12.5 goes in, the margin 12.5 - 10 comes
    // back as 2.5000, and the pass raises PassCount from 0 to 1.
    state.ResultText = "12.5";
    testing::ScriptedUserInteraction user;
    ComputeSignal(state, cache, user, 3, Operation::FilterGreaterThan);
    EXPECT_EQ(state.ResultText, "2.5000");
    EXPECT_EQ(state.PassCount, 1);
}

} // namespace
} // namespace winnow
