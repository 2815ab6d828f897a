/*
 * Tests the plot area for the wind speed distribution: a bar chart of the speeds as a density over
 * value classes, with a Weibull curve fitted to all the speeds drawn over it. zppdf makes a new
 * figure unless it is given an area, and returns the area with the fitted parameters laid out as
 * (1, shape, 0, scale); pdf draws into an existing area and adds to what is already there.
 */
#include "zephra/wind_axes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "chart/artists/line.h"
#include "chart/artists/patches.h"
#include "chart/style/color.h"
#include "numeric/weibull.h"

namespace {

using ::testing::DoubleEq;
using ::testing::ElementsAre;
using ::testing::Pointwise;
using zephra::WindAxes;

// Returns the n-th bar set in drawing order, or throws when there are fewer.
const chart::BarSet& barsOf(const WindAxes& ax, std::size_t n = 0) {
    std::size_t seen = 0;
    for (const auto& a : ax.artists())
        if (const auto* b = dynamic_cast<const chart::BarSet*>(a.get()))
            if (seen++ == n) return *b;
    throw std::logic_error("no bars");
}

const chart::Line2D& curveOf(const WindAxes& ax) {
    for (const auto& a : ax.artists())
        if (const auto* l = dynamic_cast<const chart::Line2D*>(a.get())) return *l;
    throw std::logic_error("no curve");
}

TEST(DistributionPlotArea, DefaultEdgesBarsAndCurve) {
    auto [ax, params] =
        zephra::zppdf({0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9});  // everything default
    // A new 8 x 8 inch figure at 80 dpi, the area in its single cell.
    const auto fig = chart::currentFigure();
    // 8 × 8 inches at 80 dpi is 640 pixels a side.
    EXPECT_EQ(fig->sizePx(fig->dpi()), QSizeF(640, 640));
    ASSERT_EQ(fig->axes().size(), 1u);
    EXPECT_EQ(fig->axes()[0].get(), ax.get());
    EXPECT_EQ(ax->rect(), chart::subplotRect(1, 1, 1));

    const chart::BarSet& bars = barsOf(*ax);
    // Nine classes of width 1 from 0 to 9 for the ten values; each bar is 0.7 wide and centred in
    // its class.
    ASSERT_EQ(bars.bars().size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const auto& b = bars.bars()[i];
        EXPECT_NEAR(b.x1 - b.x0, 0.7, 1e-12);
        EXPECT_DOUBLE_EQ((b.x0 + b.x1) / 2, i + 0.5);
        // Densities: one value out of ten in a class of width 1 gives 0.1.
        EXPECT_EQ(b.y0, 0);
        EXPECT_DOUBLE_EQ(b.y1, i < 8 ? 0.1 : 0.2);  // 8.5 and 9 share the closed last class
    }
    EXPECT_EQ(bars.style().face, chart::parseColor("b"));

    const chart::Line2D& curve = curveOf(*ax);
    ASSERT_EQ(curve.x().size(), 100u);
    EXPECT_EQ(curve.x().front(), 0);
    EXPECT_EQ(curve.x().back(), 9);
    EXPECT_EQ(curve.y().front(), 0);  // k > 1
    EXPECT_DOUBLE_EQ(curve.y().back(), numeric::weibullPdf(9.0, {params[1], params[3]}));
    EXPECT_EQ(curve.style().color, chart::parseColor("g"));
    EXPECT_EQ(params[0], 1);
    EXPECT_EQ(params[2], 0);
    EXPECT_GT(params[1], 1);
}

TEST(DistributionPlotArea, GivenEdgesCountedClassesAndTheFitOverEveryValue) {
    const std::vector<double> var{1, 1, 3, 6, 12};
    auto ax = WindAxes::from_ax();
    const auto [self, params] = ax->pdf(var, {0, 2, 5, 10}, 2, "red", "black");
    EXPECT_EQ(self, ax.get());
    const chart::BarSet& bars = barsOf(*ax);
    ASSERT_EQ(bars.bars().size(), 3u);
    // 12 lies above the last edge, so four values are counted: 2 / (4 × 2) = 0.25, 1 / (4 × 3) =
    // 1/12, 1 / (4 × 5) = 0.05.
    const double centres[] = {1, 3.5, 7.5}, heights[] = {0.25, 1.0 / 12, 0.05};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& b = bars.bars()[i];
        EXPECT_NEAR(b.x1 - b.x0, 1.4, 1e-12);  // 0.7 x the first class, for every bar
        EXPECT_DOUBLE_EQ((b.x0 + b.x1) / 2, centres[i]);
        EXPECT_DOUBLE_EQ(b.y1, heights[i]);
    }
    EXPECT_EQ(bars.style().face, QColor(Qt::red));
    // 12 lies outside the classes but inside the fit.
    const auto fit = numeric::weibullFit(var);
    EXPECT_THAT(params, ElementsAre(1, fit.shape, 0, fit.scale));
    // The curve runs from the first edge to the last, here holding just those two ends.
    EXPECT_THAT(curveOf(*ax).x(), ElementsAre(0, 10));
    EXPECT_EQ(curveOf(*ax).style().color, QColor(Qt::black));

    // A whole number of classes spans the values; a second plot adds to the first.
    ax->pdf(var, 2);
    const chart::BarSet& second = barsOf(*ax, 1);
    ASSERT_EQ(second.bars().size(), 2u);
    // Two classes over 1 to 12 are 5.5 wide, so the first centre is 1 + 2.75 = 3.75.
    EXPECT_DOUBLE_EQ((second.bars()[0].x0 + second.bars()[0].x1) / 2, 3.75);
    // Two bar sets and two curves.
    EXPECT_EQ(ax->artists().size(), 4u);
}

TEST(DistributionPlotArea, AGivenAreaIsUsedAndRmaxChangesNothing) {
    const std::vector<double> var{2.1, 3.5, 4.4, 5.0, 7.2, 1.3};
    auto ax = WindAxes::from_ax();
    const auto fig = chart::currentFigure();
    // rmax 50 changes neither the area nor the fit: the parameters equal those of a default call
    // on a new figure.
    const auto [again, withRmax] = zephra::zppdf(var, {}, 100, "b", "g", 10, ax, 50.0);
    EXPECT_EQ(again, ax);
    EXPECT_EQ(chart::currentFigure(), fig);
    EXPECT_EQ(fig->axes().size(), 1u);
    const auto [other, without] = zephra::zppdf(var);
    EXPECT_EQ(withRmax, without);
    EXPECT_NE(chart::currentFigure(), fig);
    EXPECT_EQ(WindAxes::from_ax(ax).get(), ax.get());
}

}  // namespace
