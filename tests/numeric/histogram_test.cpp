/*
 * Tests the numeric histogram helpers, which work as a pipeline. linspace spaces values evenly,
 * histogramEdges uses it to split the joint finite range of several series into equal bins, and
 * finiteRange finds that range. histogramCounts then bins a series against any increasing edges,
 * and densityHistogram turns those counts into densities. The tests pin down the treatment of NaN
 * and infinities, degenerate and overflowing ranges, values that land exactly on an edge, and
 * invalid bin or edge counts.
 */
#include "numeric/histogram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "numeric/linspace.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
// Shared non-finite and extreme inputs for the range, edge and count tests below.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
const double kMax = std::numeric_limits<double>::max();

TEST(Linspace, EndpointsAndSpacing) {
    // From 0 to 1 in five points, the step is (1 - 0) / 4 = 0.25.
    EXPECT_THAT(numeric::linspace(0, 1, 5), ElementsAre(0, 0.25, 0.5, 0.75, 1));
    // A start above the end is allowed and gives descending values.
    EXPECT_THAT(numeric::linspace(3, -3, 3), ElementsAre(3, 0, -3));
    EXPECT_THAT(numeric::linspace(7, 9, 1), ElementsAre(7));
    // The last value is b itself, not a + step * (n - 1) with its rounding error.
    EXPECT_EQ(numeric::linspace(0.1, 0.7, 7).back(), 0.7);
    EXPECT_EQ(numeric::linspace(0, 2 * M_PI, 17).back(), 2 * M_PI);
    // Zero points is refused, not returned as an empty vector.
    EXPECT_THROW(numeric::linspace(0, 1, 0), std::invalid_argument);
}

// Checks from the second edge on that each edge is finite and strictly above the one before, so
// the first edge is only ever compared.
void expectIncreasing(const std::vector<double>& e) {
    for (std::size_t i = 1; i < e.size(); ++i) {
        ASSERT_TRUE(std::isfinite(e[i]));
        ASSERT_LT(e[i - 1], e[i]) << "edge " << i;
    }
}

TEST(HistogramEdges, JointRangeOfFiniteValuesInEqualBins) {
    // NaN and the infinities are ignored and the empty series adds nothing, so the finite range is
    // 1 to 9, and 4 bins give width (9 - 1) / 4 = 2.
    const auto e = numeric::histogramEdges({{1, kNaN, 3, kInf}, {9, -kInf}, {}}, 4);
    EXPECT_THAT(e, ElementsAre(1, 3, 5, 7, 9));
    // Without a bin count the result has 11 edges, which is 10 bins.
    EXPECT_EQ(numeric::histogramEdges({{0, 1}}).size(), 11u);
    EXPECT_THROW(numeric::histogramEdges({{1}}, 0), std::invalid_argument);
}

// Each case must still yield 10 strictly increasing finite bins whose outer edges enclose every
// finite input value.
TEST(HistogramEdges, DegenerateInputStillGivesIncreasingEdges) {
    const std::vector<std::vector<std::vector<double>>> cases = {
        {},                  // no series
        {{}, {kNaN, kInf}},  // nothing finite
        {{5, 5, 5}},         // all equal
        {{0}},
        {{1e300}},  // +-0.5 would vanish in rounding
        {{kMax, kMax}},
        {{-kMax, kMax}},  // the span overflows
        {{1e-300, 2e-300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c));
        const auto e = numeric::histogramEdges(c, 10);
        ASSERT_EQ(e.size(), 11u);
        expectIncreasing(e);
        for (const auto& s : c)
            for (double v : s)
                if (std::isfinite(v)) {
                    EXPECT_LE(e.front(), v);
                    EXPECT_GE(e.back(), v);
                }
    }
}

// finiteRange reports whether any finite value exists and writes its extremes into lo and hi,
// which the cases expect to read 0 when nothing is finite.
TEST(FiniteRange, LeavesOutNaNAndInfinitiesWherever) {
    struct Case {
        std::vector<double> values;
        bool found;
        double lo, hi;
    };
    const Case cases[] = {
        {{}, false, 0, 0},
        {{kNaN, kInf, -kInf}, false, 0, 0},
        {{3}, true, 3, 3},
        // Extremes in every position of a group of four and in the tail.
        {{5, kNaN, 2, 8, 4, 6, 1, 7, 9}, true, 1, 9},
        {{kNaN, 4, -2, 3, 1, 2, 7, 0}, true, -2, 7},
        {{1, 2, kInf, 3, -kInf, -4, kNaN}, true, -4, 3},
        {{-kMax, kMax, 0, 0, 0}, true, -kMax, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.values));
        double lo = 0, hi = 0;
        ASSERT_EQ(numeric::finiteRange(c.values, lo, hi), c.found);
        EXPECT_EQ(lo, c.lo);
        EXPECT_EQ(hi, c.hi);
    }
}

// With edges 0,1,2,3 the bins are [0,1), [1,2) and [2,3], so 0 and 0.5, then 1 and 1.999, then 2
// and 3 count; 3.0001 and -0.1 fall outside and NaN and inf are skipped.
TEST(HistogramCounts, HalfOpenBinsLastClosedOutsideAndNaNSkipped) {
    const std::vector<double> edges{0, 1, 2, 3};
    EXPECT_THAT(numeric::histogramCounts({0, 0.5, 1, 1.999, 2, 3, 3.0001, -0.1, kNaN, kInf}, edges),
                ElementsAre(2, 2, 2));
    EXPECT_THAT(numeric::histogramCounts({}, edges), ElementsAre(0, 0, 0));
    // With unequal bins [0,1), [1,10) and [10,100], the value 100 stays in the closed last bin and
    // 100.5 is dropped, which gives 2, 2, 3.
    EXPECT_THAT(numeric::histogramCounts({0, 0.99, 1, 9.99, 10, 55, 100, 100.5}, {0, 1, 10, 100}),
                ElementsAre(2, 2, 3));
    // A single edge makes no bin, so the result is empty and no value is counted.
    EXPECT_TRUE(numeric::histogramCounts({1}, {0}).empty());
}

TEST(HistogramCounts, EveryFiniteValueCountedOnceWithItsOwnEdges) {
    // Values that land exactly on interior edges computed with rounding.
    std::vector<double> values;
    // Multiples of 0.1 carry rounding, so some of them sit on or just beside computed edges.
    for (int i = 0; i <= 100; ++i) values.push_back(0.1 * i);
    const auto edges = numeric::histogramEdges({values}, 10);
    const auto counts = numeric::histogramCounts(values, edges);
    std::int64_t total = 0;
    for (auto c : counts) total += c;
    EXPECT_EQ(total, 101);
    // A value equal to an edge belongs to the bin that starts there, however it was computed.
    for (std::size_t i = 0; i + 1 < edges.size(); ++i)
        EXPECT_EQ(numeric::histogramCounts({edges[i]}, edges)[i], 1) << "edge " << i;
    // Across the whole double range in two bins, the expected 1 and 2 place 0 in the upper bin
    // together with kMax.
    EXPECT_THAT(
        numeric::histogramCounts({-kMax, 0, kMax}, numeric::histogramEdges({{-kMax, kMax}}, 2)),
        ElementsAre(1, 2));
}

}  // namespace

namespace {

// Each density is count / (counted values * bin width), so the bar areas add up to 1; here 1 / (10
// * 1) = 0.1 and 2 / 10 = 0.2 for the last bin.
TEST(DensityHistogram, AreasAddUpToOneOverTheCountedValues) {
    // Nine classes of width 1; 8.5 and 9 share the closed last class.
    const auto h = numeric::densityHistogram({0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9},
                                             numeric::linspace(0, 9, 10));
    EXPECT_THAT(h, ElementsAre(0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.2));
    // Unequal widths; 12 lies outside and does not count.
    const auto u = numeric::densityHistogram({1, 1, 3, 6, 12}, {0, 2, 5, 10});
    ASSERT_EQ(u.size(), 3u);
    EXPECT_DOUBLE_EQ(u[0], 0.25);
    EXPECT_DOUBLE_EQ(u[1], 1.0 / 12);
    EXPECT_DOUBLE_EQ(u[2], 0.05);
    // When nothing is counted, every bin reads 0 instead of a division by zero.
    EXPECT_THAT(numeric::densityHistogram({20, kNaN}, {0, 1, 2}), ElementsAre(0, 0));
    EXPECT_THROW(numeric::densityHistogram({1}, {0}), std::invalid_argument);
    // Fewer than two edges, or a repeated edge that would make a zero-width bin, is refused.
    EXPECT_THROW(numeric::densityHistogram({1}, {0, 1, 1, 2}), std::invalid_argument);
}

}  // namespace
