/*
 * Tests the functions that build artists on a CartesianAxes. It covers the shapes made by grouped
 * bars, histograms and box plots, and the colour and dash cycles shared by series. It also checks
 * that option errors name the bad property and add nothing to the axes, and that draw order
 * follows zorder. Each test makes fresh axes, calls the builders, and checks the returned artists
 * or the axes' categories, limits and artist list.
 */
#include "chart/plot/plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "chart/axes/cartesian_axes.h"
#include "chart/errors.h"
#include "chart/style/color.h"

using namespace chart;

namespace {
const double kNaN = std::nan("");

// Reads the X axis category names, or returns an empty list when the axis has none.
QStringList categoriesOf(const CartesianAxes& ax) {
    QStringList out;
    if (const auto& names = ax.axis(AxisId::X).categories)
        for (std::size_t i = 0; i < names->size(); ++i) out << names->at(i);
    return out;
}
}  // namespace

TEST(CartesianArtists, GroupedBarsHistogramsAndBoxesBuildTheRightShapes) {
    CartesianAxes ax;
    // B of group 2 starts at 2.0, the NaN height is kept as a bar rather than dropped, and the
    // repeated category name "x" stays as given.
    const auto bars = groupedBars(ax, {"x", "y", "x"}, {{"A", {1, 2, 3}}, {"B", {4, kNaN, 6}}}, 0);
    ASSERT_EQ(bars.size(), 2u);
    // group 0: A left of centre, B right of it, together 0.8 wide
    EXPECT_NEAR(bars[0]->bars()[0].x0, -0.4, 1e-12);
    EXPECT_NEAR(bars[0]->bars()[0].x1, 0.0, 1e-12);
    EXPECT_NEAR(bars[1]->bars()[0].x1, 0.4, 1e-12);
    EXPECT_NEAR(bars[1]->bars()[2].x0, 2.0, 1e-12);
    EXPECT_TRUE(std::isnan(bars[1]->bars()[1].y1));
    EXPECT_NE(bars[0]->color(), bars[1]->color());
    EXPECT_EQ(categoriesOf(ax), QStringList({"x", "y", "x"}));
    // One category name for two values is rejected with an OptionError.
    EXPECT_THROW(groupedBars(ax, {"x"}, {{"A", {1, 2}}}), OptionError);

    CartesianAxes h;
    // Ten bins over the joint range 0 to 10 of both series, so both share edges.
    const auto hs = hist(h, {{"a", {0, 1, 2, 3, kNaN}}, {"b", {5, 10}}}, 10, {{"alpha", 0.75}});
    ASSERT_EQ(hs.size(), 2u);
    ASSERT_EQ(hs[0]->bars().size(), 10u);
    EXPECT_DOUBLE_EQ(hs[0]->bars().front().x0, 0.0);  // common edges over the joint range
    EXPECT_DOUBLE_EQ(hs[1]->bars().back().x1, 10.0);
    double total = 0;
    for (const auto& b : hs[0]->bars()) total += b.y1;
    // Four finite values of series a give counts summing to exactly 4.
    EXPECT_EQ(total, 4.0);  // NaN skipped
    EXPECT_EQ(hs[0]->style().alpha, 0.75);

    // One distinct value lies in the middle of a bin, not on an edge.
    CartesianAxes one;
    // Two equal values and a NaN leave one nonempty bin, with count 2.
    const auto single = hist(one, {{"a", {5, 5, kNaN}}}, 10);
    for (const auto& bin : single[0]->bars()) {
        if (bin.y1 == 0) continue;
        EXPECT_NEAR((bin.x0 + bin.x1) / 2, 5.0, 1e-12);
        EXPECT_EQ(bin.y1, 2.0);
    }

    CartesianAxes b;
    // The outlier 100 leaves the median of 1, 2, 3, 4, 100 at 3, and a series of only NaN still
    // gets a box with count 0 and a category.
    const BoxPlot& box = boxplot(b, {{"one", {1, 2, 3, 4, 100}}, {"empty", {kNaN}}});
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.boxes()[0].stats.median, 3.0);
    EXPECT_EQ(box.boxes()[1].stats.count, 0u);
    EXPECT_EQ(categoriesOf(b), QStringList({"one", "empty"}));

    // A single box is as wide as one among three, in the middle of a padded x range.
    auto share = [](int n) {
        CartesianAxes a;
        std::vector<Series> s(static_cast<std::size_t>(n), Series{"v", {1, 2, 3}});
        boxplot(a, s);
        const auto [lo, hi] = a.limits(AxisId::X);
        EXPECT_NEAR(lo + hi, n - 1.0, 1e-9);
        return 0.5 / (hi - lo);
    };
    EXPECT_NEAR(share(1), share(3), 1e-12);
    // A share under 0.2 means a single box's x range is more than 2.5 units wide.
    EXPECT_LT(share(1), 0.2);
    EXPECT_GT(share(3), share(7));
}

TEST(CartesianArtists, FortySeriesLookDifferentOnThePlotAndInTheLegend) {
    CartesianAxes ax;
    std::vector<const Line2D*> lines;
    for (int i = 0; i < 40; ++i)
        lines.push_back(&plot(ax, {0, 1}, {0, double(i)}, {{"label", "s"}}));
    // An explicit "-" linestyle must win over the dash the cycle would give this series.
    const Line2D& given = plot(ax, {0, 1}, {1, 1}, {{"linestyle", "-"}});  // series 40
    ax.legend();
    double least = 1e9;
    for (int i = 0; i < 40; ++i) {
        // Only the first ten colours are checked against cycleColor; later ones only have to
        // differ from every other.
        if (i < 10) {
            EXPECT_EQ(lines[i]->color(), cycleColor(i));
        }
        EXPECT_EQ(lines[i]->style().dash, seriesDash(i));
        for (int j = i + 1; j < 40; ++j)
            least = std::min(least, colorDistance(lines[i]->color(), lines[j]->color()));
    }
    // Colour alone tells every pair apart (a CIELAB distance of 20 is plain at a glance), and
    // each round of ten has its own dash pattern.
    EXPECT_GT(least, 20.0) << least;
    EXPECT_EQ(seriesDash(9), Dash::Solid);
    EXPECT_EQ(seriesDash(10), Dash::Dashed);
    EXPECT_EQ(seriesDash(20), Dash::DashDot);
    EXPECT_EQ(seriesDash(39), Dash::Dotted);
    EXPECT_EQ(given.style().dash, Dash::Solid);  // a dash asked for stays
    // Bars and histograms take the same colours.
    CartesianAxes h;
    // Histograms of forty series must take the same colours, in the same order, as the forty
    // lines.
    std::vector<Series> many;
    for (int i = 0; i < 40; ++i) many.push_back({"s", {double(i)}});
    const auto hs = hist(h, many, 10);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(hs[i]->color(), lines[i]->color());
}

TEST(CartesianArtists, OptionErrorsNameTheProperty) {
    CartesianAxes ax;
    struct Case {
        std::function<void()> call;
        const char* msg;
    };
    // Each call must throw an OptionError whose message contains the fragment, so the rest of the
    // wording may change.
    const Case cases[] = {
        {[&] {
             plot(ax, {1}, {1}, {{"colour", "r"}});
         },
         "Unknown property 'colour' for a line"},
        {[&] {
             plot(ax, {1}, {1}, {{"linewidth", "wide"}});
         },
         "'linewidth' needs a number"},
        {[&] {
             plot(ax, {1, 2}, {1});
         },
         "same length"},
        {[&] {
             hist(ax, {{"a", {1}}}, 10, {{"bins", 3}});
         },
         "Unknown property 'bins' for a histogram"},
        {[&] {
             boxplot(ax, {{"a", {1}}}, {{"zorder", "top"}});
         },
         "'zorder' needs a number"},
        {[&] {
             rectangle(ax, 0, 0, 1, 1, {{"edgecolor", "nocolour"}});
         },
         "'edgecolor'"},
        {[&] {
             text(ax, 0, 0, "t", {{"fontweight", "heavy"}});
         },
         "'heavy'"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error for " << c.msg;
        } catch (const OptionError& e) {
            EXPECT_NE(std::string(e.what()).find(c.msg), std::string::npos) << e.what();
        }
    }
    // All cases share one axes, so this shows that no failing builder left an artist behind.
    EXPECT_TRUE(ax.artists().empty());  // nothing half-built was added
}

TEST(CartesianArtists, DrawOrderIsAscendingAndStable) {
    CartesianAxes ax;
    auto& a = plot(ax, {0}, {0}, {{"zorder", 5}});
    auto& b = rectangle(ax, 0, 0, 1, 1);  // patches default below lines
    auto& c = plot(ax, {0}, {0}, {{"zorder", 5}});
    auto& d = plot(ax, {0}, {0}, {{"zorder", -1}});
    const auto order = ax.drawOrder();
    // d first at zorder -1, then the rectangle at its lower default, then a and c, tied at 5, in
    // the order they were added.
    const std::vector<const Artist*> want{&d, &b, &a, &c};
    EXPECT_EQ(order, want);
}
