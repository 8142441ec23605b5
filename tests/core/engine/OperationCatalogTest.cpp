// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/OperationCatalog.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>

namespace winnow {
namespace {

// Checks how a name given by a caller turns into an operation, and what the catalog then says
// about that operation. Names are matched by their leading characters: operationNamed answers with
// an optional, operationOf answers NotImplemented for an unknown name, and descriptorOf gives the
// entry holding the computation, family, chart and regression output. Three parameterised suites
// send tables of names along this path, while plain tests cover the prefix comparison, the round
// trip from operation to name and back, and the chart and regression fields. The cases share no
// mutable state, so their order does not matter.
TEST(OperationCatalog, PrefixComparisonIgnoresCaseOnlyWhenAsked) {
    EXPECT_TRUE(nameBeginsWith("ClosePrice", "close"));
    EXPECT_TRUE(nameBeginsWith("CLOSEPRICE", "close"));
    EXPECT_TRUE(nameBeginsWith("close", "close"));
    // The name must hold the whole prefix: "clos" has four of the five characters of "close" and
    // fails, while a longer name such as "ClosePrice" passes.
    EXPECT_FALSE(nameBeginsWith("clos", "close"));
    EXPECT_TRUE(nameBeginsWithExactly("StartDate", "StartDate"));
    EXPECT_FALSE(nameBeginsWithExactly("startdate", "StartDate"));
    EXPECT_FALSE(nameBeginsWithExactly("Start", "StartDate"));
}

// One row of the selection table. The file kind is part of the input because the same name can
// select differently for binary and text files, as "Rat" does.
struct SelectionCase {
    const char *name;
    PriceFileKind kind;
    Computation expected;
};

// The empty body is enough: the class only ties SelectionCase to the suite name that TEST_P and
// INSTANTIATE_TEST_SUITE_P both refer to.
class ComputationSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(ComputationSelection, FirstMatchingPrefixDecides) {
    const SelectionCase &selection = GetParam();
    // NotImplemented can arise in two ways here. "Momentum" matches no operation, so operationOf
    // already returns it; "FilterGreaterThan" is a real operation, as the OperationNaming table
    // shows, but its descriptor has no computation for a price file.
    EXPECT_EQ(descriptorOf(operationOf(selection.name)).computation(selection.kind),
              selection.expected)
        << selection.name;
}

constexpr PriceFileKind Binary = PriceFileKind::Binary;
constexpr PriceFileKind Text = PriceFileKind::Text;

// The longer of two overlapping names has to win. "AlphaHistogram" also begins with "Alpha", and
// both give Regression, but "AlphaPlot" must give AlphaPlot, so a match on "Alpha" that came first
// would break that row. Likewise "FilterVolatility" must not be taken for "Volatility", which
// holds because only leading characters count.
INSTANTIATE_TEST_SUITE_P(
    NamesCallersPass, ComputationSelection,
    ::testing::Values(
        // The names the dialogs, graph commands and date commands pass.
        SelectionCase{"ClosePrice", Binary, Computation::ClosePrice},
        SelectionCase{"HighPrice", Binary, Computation::HighPrice},
        SelectionCase{"LowPrice", Binary, Computation::LowPrice},
        SelectionCase{"Volume", Binary, Computation::Volume},
        SelectionCase{"Range", Binary, Computation::Range},
        SelectionCase{"BuyVol", Binary, Computation::BuyVolume},
        SelectionCase{"SellVol", Binary, Computation::SellVolume},
        SelectionCase{"StartDate", Binary, Computation::StartDate},
        SelectionCase{"EndDate", Text, Computation::EndDate},
        SelectionCase{"FilterClosePriceChange", Binary, Computation::FilterClosePriceChange},
        SelectionCase{"FilterBuyVolume", Binary, Computation::FilterBuyVolume},
        SelectionCase{"FilterSellVolume", Binary, Computation::FilterSellVolume},
        SelectionCase{"Std", Binary, Computation::Deviation},
        SelectionCase{"Volatility", Binary, Computation::Deviation},
        SelectionCase{"FilterVolatility", Binary, Computation::FilterVolatility},
        SelectionCase{"Rating", Binary, Computation::Rating},
        SelectionCase{"Rating", Text, Computation::Rating},
        SelectionCase{"Alpha", Binary, Computation::Regression},
        SelectionCase{"Beta", Binary, Computation::Regression},
        SelectionCase{"ScatterGraph", Binary, Computation::Regression},
        SelectionCase{"AlphaHistogram", Binary, Computation::Regression},
        SelectionCase{"BetaHistogram", Binary, Computation::Regression},
        SelectionCase{"AlphaPlot", Binary, Computation::AlphaPlot},
        SelectionCase{"PriceVolume", Text, Computation::PriceVolume},
        // Case and shortened names.
        SelectionCase{"closeprice", Binary, Computation::ClosePrice},
        SelectionCase{"CLOSEPRICE", Text, Computation::ClosePrice},
        SelectionCase{"Close", Binary, Computation::ClosePrice},
        SelectionCase{"startdate", Binary, Computation::StartDate},
        // Rating is "rat" for binary files but must read "rating" for text files.
        SelectionCase{"Rat", Binary, Computation::Rating},
        SelectionCase{"Rat", Text, Computation::NotImplemented},
        // Names the table does not know.
        SelectionCase{"Momentum", Binary, Computation::NotImplemented},
        SelectionCase{"FilterGreaterThan", Binary, Computation::NotImplemented},
        SelectionCase{"", Text, Computation::NotImplemented}));

// The names the dialogs, graph commands, date commands, worksheets and the command line give,
// and the shortened or differently cased forms that are accepted for them.
struct NamingCase {
    const char *name;
    // std::nullopt means that the name gives no operation. This is kept apart from
    // Operation::NotImplemented, which operationOf returns for such names.
    std::optional<Operation> expected;
};

class OperationNaming : public ::testing::TestWithParam<NamingCase> {};

// Calls operationNamed directly rather than operationOf, so that an unknown name is seen as an
// empty optional and not as a catalog entry.
TEST_P(OperationNaming, NameGivesItsOperation) {
    const NamingCase &naming = GetParam();
    EXPECT_EQ(operationNamed(naming.name), naming.expected) << naming.name;
}

// The rows mark where each name starts to count. "Alp" is too short, "Alph" gives Alpha, "alphap"
// already gives AlphaChoosingGraphRow, and the full "AlphaPlot" gives AlphaPlot. Beta has no such
// middle step: "betaplo" is still plain Beta. A change to one prefix or to the matching order can
// therefore move a neighbouring name.
INSTANTIATE_TEST_SUITE_P(
    NamesUsersGive, OperationNaming,
    ::testing::Values(
        NamingCase{"PriceVolume", Operation::PriceVolume}, NamingCase{"Rating", Operation::Rating},
        NamingCase{"ClosePrice", Operation::ClosePrice}, NamingCase{"Volume", Operation::Volume},
        NamingCase{"HighPrice", Operation::HighPrice}, NamingCase{"LowPrice", Operation::LowPrice},
        NamingCase{"StartDate", Operation::StartDate}, NamingCase{"EndDate", Operation::EndDate},
        NamingCase{"Range", Operation::Range}, NamingCase{"BuyVol", Operation::BuyVolume},
        NamingCase{"SellVol", Operation::SellVolume},
        NamingCase{"FilterBuyVolume", Operation::FilterBuyVolume},
        NamingCase{"FilterSellVolume", Operation::FilterSellVolume},
        NamingCase{"Std", Operation::StandardDeviation},
        NamingCase{"Volatility", Operation::Volatility},
        NamingCase{"FilterVolatility", Operation::FilterVolatility},
        NamingCase{"FilterClosePriceChange", Operation::FilterClosePriceChange},
        NamingCase{"AlphaPlot", Operation::AlphaPlot},
        NamingCase{"AlphaHistogram", Operation::AlphaHistogram},
        NamingCase{"Alpha", Operation::Alpha}, NamingCase{"BetaPlot", Operation::BetaPlot},
        NamingCase{"BetaHistogram", Operation::BetaHistogram}, NamingCase{"Beta", Operation::Beta},
        NamingCase{"ScatterGraph", Operation::ScatterGraph},
        NamingCase{"FilterGreaterThan", Operation::FilterGreaterThan},
        NamingCase{"FilterLessThan", Operation::FilterLessThan},
        NamingCase{"FilterEqualTo", Operation::FilterEqualTo},
        // Any case, and only the compared leading characters.
        NamingCase{"closeprice", Operation::ClosePrice}, NamingCase{"Close", Operation::ClosePrice},
        NamingCase{"VOLUMES", Operation::Volume}, NamingCase{"pricevol", Operation::PriceVolume},
        NamingCase{"scatter", Operation::ScatterGraph},
        NamingCase{"filtergrea", Operation::FilterGreaterThan},
        NamingCase{"VOLATILITY", Operation::Volatility},
        NamingCase{"alphahis", Operation::AlphaHistogram},
        // A prefix inside a longer one: the longer one decides.
        NamingCase{"Rat", Operation::RatingOnBinaryFiles},
        NamingCase{"ratin", Operation::RatingOnBinaryFiles},
        NamingCase{"RATING", Operation::Rating},
        NamingCase{"alphap", Operation::AlphaChoosingGraphRow},
        NamingCase{"AlphaP5", Operation::AlphaChoosingGraphRow},
        NamingCase{"Alph", Operation::Alpha}, NamingCase{"betaplo", Operation::Beta},
        // The dates keep their case to skip the parameter questions.
        NamingCase{"startdate", Operation::StartDateOtherCase},
        NamingCase{"ENDDATE", Operation::EndDateOtherCase},
        NamingCase{"EndDates", Operation::EndDate},
        // Too short, or no operation at all.
        NamingCase{"Clos", std::nullopt}, NamingCase{"Momentum", std::nullopt},
        NamingCase{"Filter", std::nullopt}, NamingCase{"Alp", std::nullopt},
        NamingCase{"", std::nullopt}));

// Walks the enumeration by number, which relies on the operations being numbered from 0 without
// gaps and on NotImplemented being the last. An operation added after NotImplemented would not be
// visited.
TEST(OperationCatalog, EveryOperationIsNamedByItsOwnName) {
    for (int i = 0; i <= static_cast<int>(Operation::NotImplemented); ++i) {
        const auto operation = static_cast<Operation>(i);
        const OperationDescriptor &descriptor = descriptorOf(operation);
        // Catches a table whose entries are out of step with the enumeration: descriptorOf must
        // return the entry that carries the very operation asked for.
        EXPECT_EQ(descriptor.operation, operation) << i;
        if (operation == Operation::NotImplemented) {
            EXPECT_TRUE(descriptor.name.empty());
            // NotImplemented has to leave the loop here, because operationNamed answers an unknown
            // name with an empty optional and so could never give this operation back.
            continue;
        }
        // The round trip also guards the special entries. The name stored for RatingOnBinaryFiles,
        // for example, must resolve to that operation and not to Rating, although the two share
        // their first letters.
        EXPECT_EQ(operationNamed(descriptor.name), operation) << descriptor.name;
    }
    // The same "Momentum" gives std::nullopt from operationNamed; operationOf turns that into
    // NotImplemented, so descriptorOf can be called on the result without a test in between.
    EXPECT_EQ(operationOf("Momentum"), Operation::NotImplemented);
}

// How the driver runs the operation a name gives.
struct RunCase {
    const char *name;
    OperationFamily family;
    // True in the table for the alpha, beta and scatter names, which are computed against an
    // index; false for the others.
    bool needsIndex;
    // False in the table just for "StartDate" and "EndDate". The comparison keeps case, so
    // "enddate" is a date operation whose parameters are checked all the same.
    bool checksParameters;
    GraphRowChoice graphRow;
    // Compared with a method of the descriptor, not a stored field. In the table it is true
    // exactly for the Histogram and SingleIssueGraph families.
    bool isGraph;
};

class OperationRun : public ::testing::TestWithParam<RunCase> {};

// Uses EXPECT rather than ASSERT, so one wrong entry reports all its differing fields in a single
// run, each labelled with the name.
TEST_P(OperationRun, DescriptorSaysHowItRuns) {
    const RunCase &run = GetParam();
    const OperationDescriptor &descriptor = descriptorOf(operationOf(run.name));
    EXPECT_EQ(descriptor.family, run.family) << run.name;
    EXPECT_EQ(descriptor.needsIndex, run.needsIndex) << run.name;
    EXPECT_EQ(descriptor.checksParameters, run.checksParameters) << run.name;
    EXPECT_EQ(descriptor.graphRow, run.graphRow) << run.name;
    EXPECT_EQ(descriptor.isGraph(), run.isGraph) << run.name;
}

// Short aliases that keep each row of the table below on one line; they add no values of their
// own.
constexpr OperationFamily Column = OperationFamily::SignalColumn;
constexpr OperationFamily SignalFilter = OperationFamily::SignalFilter;
constexpr OperationFamily Comparison = OperationFamily::ComparisonFilter;
constexpr OperationFamily Histogram = OperationFamily::Histogram;
constexpr OperationFamily SingleIssue = OperationFamily::SingleIssueGraph;
constexpr GraphRowChoice NoRow = GraphRowChoice::None;
constexpr GraphRowChoice Selected = GraphRowChoice::Selected;
constexpr GraphRowChoice OffIndex = GraphRowChoice::AvoidingIndex;

// A graph row choice does not make an operation a graph. "AlphaP5" avoids the index row like
// "AlphaPlot", yet it belongs to the column family and isGraph is false. In the other direction
// "BetaPlot" is a graph with no row choice. The unknown "Momentum" still has usable settings: a
// column that needs no index and has its parameters checked.
INSTANTIATE_TEST_SUITE_P(
    Families, OperationRun,
    ::testing::Values(RunCase{"ClosePrice", Column, false, true, NoRow, false},
                      RunCase{"Rating", Column, false, true, NoRow, false},
                      RunCase{"StartDate", Column, false, false, NoRow, false},
                      RunCase{"EndDate", Column, false, false, NoRow, false},
                      RunCase{"enddate", Column, false, true, NoRow, false},
                      RunCase{"Alpha", Column, true, true, NoRow, false},
                      RunCase{"AlphaP5", Column, true, true, OffIndex, false},
                      RunCase{"Beta", Column, true, true, NoRow, false},
                      RunCase{"FilterVolatility", SignalFilter, false, true, NoRow, false},
                      RunCase{"FilterClosePriceChange", SignalFilter, false, true, NoRow, false},
                      RunCase{"FilterBuyVolume", SignalFilter, false, true, NoRow, false},
                      RunCase{"FilterSellVolume", SignalFilter, false, true, NoRow, false},
                      RunCase{"FilterGreaterThan", Comparison, false, true, NoRow, false},
                      RunCase{"FilterLessThan", Comparison, false, true, NoRow, false},
                      RunCase{"FilterEqualTo", Comparison, false, true, NoRow, false},
                      RunCase{"AlphaHistogram", Histogram, true, true, NoRow, true},
                      RunCase{"BetaHistogram", Histogram, true, true, NoRow, true},
                      RunCase{"PriceVolume", SingleIssue, false, true, Selected, true},
                      RunCase{"AlphaPlot", SingleIssue, true, true, OffIndex, true},
                      RunCase{"ScatterGraph", SingleIssue, true, true, OffIndex, true},
                      RunCase{"BetaPlot", SingleIssue, true, true, NoRow, true},
                      RunCase{"Momentum", Column, false, true, NoRow, false}));

// The chart that draws each graph operation.
TEST(OperationCatalog, GraphOperationsNameTheirChart) {
    // Being a graph and having a chart are separate facts. "BetaPlot" counts as a graph in the
    // OperationRun table but has no chart here, while "AlphaP", which resolves to
    // AlphaChoosingGraphRow, shares the chart of "AlphaPlot".
    const std::pair<const char *, OperationChart> cases[] = {
        {"PriceVolume", OperationChart::PriceVolume},
        {"AlphaPlot", OperationChart::AlphaBetaPlot},
        {"AlphaP", OperationChart::AlphaBetaPlot},
        {"ScatterGraph", OperationChart::ScatterGraph},
        {"AlphaHistogram", OperationChart::AlphaHistogram},
        {"BetaHistogram", OperationChart::BetaHistogram},
        {"BetaPlot", OperationChart::None},
        {"Alpha", OperationChart::None},
    };
    // The name is streamed on failure because the loop runs inside one test, and the message is
    // what tells the rows apart.
    for (const auto &[name, chart] : cases)
        EXPECT_EQ(descriptorOf(operationOf(name)).chart, chart) << name;
}

// What a regression writes, by the name.
TEST(OperationCatalog, RegressionOutputFollowsTheName) {
    // The plot names write the same output as the plain ones, so "AlphaPlot" gives Alpha, but each
    // histogram has a value of its own. "ClosePrice" stands for names that are no regression and
    // must give Other.
    const std::pair<const char *, RegressionOutput> cases[] = {
        {"Alpha", RegressionOutput::Alpha},
        {"AlphaPlot", RegressionOutput::Alpha},
        {"Beta", RegressionOutput::Beta},
        {"BetaPlot", RegressionOutput::Beta},
        {"AlphaHistogram", RegressionOutput::AlphaHistogram},
        {"BetaHistogram", RegressionOutput::BetaHistogram},
        {"ScatterGraph", RegressionOutput::Scatter},
        {"ClosePrice", RegressionOutput::Other},
    };
    for (const auto &[name, output] : cases)
        EXPECT_EQ(descriptorOf(operationOf(name)).regression, output) << name;
}

} // namespace
} // namespace winnow
