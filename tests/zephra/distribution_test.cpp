/*
 * Tests the probability-density plot's helpers: default and count-based bin edges, density bars
 * scaled by bin width, and the Weibull curve fitted over the values. Edges from pdfDefaultEdges or
 * pdfCountEdges feed densityBars, and the last edge bounds the x range of fittedCurve.
 */
#include "zephra/distribution.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "numeric/weibull.h"
#include "zephra/errors.h"

namespace {

using ::testing::DoubleEq;
using ::testing::ElementsAre;
const double kInf = std::numeric_limits<double>::infinity();

TEST(DistributionPlot, DefaultEdgesAndBars) {
    const std::vector<double> var{0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9};
    const auto edges = zephra::pdfDefaultEdges(var, 10);
    EXPECT_THAT(edges, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9));
    const auto bars = zephra::densityBars(var, edges);
    // Bars are drawn at 0.7 of the bin width, here 1. Each height is count / (n * bin width): one
    // of ten samples in a unit bin gives 0.1, and 9 falls in the last bin together with 8.5,
    // giving 0.2.
    EXPECT_DOUBLE_EQ(bars.width, 0.7);
    EXPECT_THAT(bars.centres, ElementsAre(0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5));
    EXPECT_THAT(bars.heights, ElementsAre(0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.2));

    const auto curve = zephra::fittedCurve(var, edges.back(), 100);
    ASSERT_EQ(curve.x.size(), 100u);
    ASSERT_EQ(curve.y.size(), 100u);
    EXPECT_EQ(curve.x.front(), 0);
    EXPECT_EQ(curve.x.back(), 9);
    EXPECT_EQ(curve.params[0], 1);
    EXPECT_EQ(curve.params[2], 0);
    EXPECT_GT(curve.params[1], 1);
    EXPECT_EQ(curve.y.front(), 0);  // k > 1
    EXPECT_DOUBLE_EQ(curve.y.back(), numeric::weibullPdf(9.0, {curve.params[1], curve.params[3]}));
}

TEST(DistributionPlot, GivenEdgesOfUnequalWidthAndAFitOverEveryValue) {
    const std::vector<double> var{1, 1, 3, 6, 12};
    const auto bars = zephra::densityBars(var, {0, 2, 5, 10});
    // The width is 0.7 of the narrowest bin, 2. Only the four values inside the edges count:
    // 2/(4*2) = 0.25, 1/(4*3) = 1/12 and 1/(4*5) = 0.05.
    EXPECT_DOUBLE_EQ(bars.width, 1.4);
    EXPECT_THAT(bars.centres, ElementsAre(1, 3.5, 7.5));
    EXPECT_THAT(bars.heights, ElementsAre(DoubleEq(0.25), DoubleEq(1.0 / 12), DoubleEq(0.05)));

    // 12 is outside the bars but inside the fit.
    const auto curve = zephra::fittedCurve(var, 10, 2);
    const auto fit = numeric::weibullFit(var);
    EXPECT_THAT(curve.params, ElementsAre(1, fit.shape, 0, fit.scale));
    EXPECT_NE(curve.params, zephra::fittedCurve({1, 1, 3, 6}, 10, 2).params);
    EXPECT_THAT(curve.x, ElementsAre(0, 10));

    // A whole number of classes spans the values.
    EXPECT_THAT(zephra::pdfCountEdges(var, 2), ElementsAre(1, 6.5, 12));
    EXPECT_THAT(zephra::pdfCountEdges({3, 3}, 1), ElementsAre(2.5, 3.5));
}

TEST(DistributionPlot, FailuresOfTheHistogramAndTheFit) {
    EXPECT_THROW(zephra::densityBars({1, 2}, {3}), std::invalid_argument);
    // A zero value or an empty input makes the fit throw domain_error.
    EXPECT_THROW(zephra::fittedCurve({0, 1, 2}, 2, 10), std::domain_error);
    EXPECT_THROW(zephra::fittedCurve({}, 2, 10), std::domain_error);
    EXPECT_THROW(zephra::pdfDefaultEdges({}, 10), zephra::InvalidValueError);
    // The infinite value is left out, so three edges span 0 to the finite maximum 4.
    EXPECT_THAT(zephra::pdfDefaultEdges({kInf, 4}, 3), ElementsAre(0, 2, 4));
}

}  // namespace
