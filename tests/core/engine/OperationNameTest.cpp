/*
 * Checks how the text name of an operation is turned into the computation to run. The two prefix
 * comparisons are tested directly first; then a parameterized test feeds pairs of name and file
 * kind to selectComputation and compares the Computation it returns. The file kind is part of the
 * input because one name can select differently for binary and text files.
 */
#include "engine/OperationName.h"

#include <gtest/gtest.h>

namespace winnow {
namespace {

// The first argument is the whole name and the second the prefix, so a name equal to the prefix
// matches, while a name shorter than it, such as "clos" against "close", does not.
TEST(OperationName, PrefixComparisonIgnoresCaseOnlyWhenAsked) {
    EXPECT_TRUE(nameBeginsWith("ClosePrice", "close"));
    EXPECT_TRUE(nameBeginsWith("CLOSEPRICE", "close"));
    EXPECT_TRUE(nameBeginsWith("close", "close"));
    EXPECT_FALSE(nameBeginsWith("clos", "close"));
    EXPECT_TRUE(nameBeginsWithExactly("StartDate", "StartDate"));
    EXPECT_FALSE(nameBeginsWithExactly("startdate", "StartDate"));
    EXPECT_FALSE(nameBeginsWithExactly("Start", "StartDate"));
}

struct SelectionCase {
    const char *name;
    PriceFileKind kind;
    Computation expected;
};

class ComputationSelection : public ::testing::TestWithParam<SelectionCase> {};

// The name goes into the failure message because a SelectionCase has no printer of its own, and
// GoogleTest would show the failing row only as raw bytes.
TEST_P(ComputationSelection, FirstMatchingPrefixDecides) {
    const SelectionCase &selection = GetParam();
    EXPECT_EQ(selectComputation(selection.name, selection.kind), selection.expected)
        << selection.name;
}

constexpr PriceFileKind Binary = PriceFileKind::Binary;
constexpr PriceFileKind Text = PriceFileKind::Text;

// Some rows depend on the order of the prefixes. "Alpha" alone selects Regression, and a prefix
// that matches it also matches "AlphaPlot", so the AlphaPlot entry has to be tried first.
// "FilterGreaterThan" shows that a leading "Filter" is not enough to select anything.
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

} // namespace
} // namespace winnow
