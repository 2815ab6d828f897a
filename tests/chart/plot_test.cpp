#include "chart/plot/plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "chart/axes/cartesian_axes.h"
#include "chart/errors.h"

using namespace chart;

namespace {
const double kNaN = std::nan("");
}

TEST(CartesianArtists, GroupedBarsHistogramsAndBoxesBuildTheRightShapes) {
    CartesianAxes ax;
    const auto bars = groupedBars(ax, {"x", "y", "x"}, {{"A", {1, 2, 3}}, {"B", {4, kNaN, 6}}}, 0);
    ASSERT_EQ(bars.size(), 2u);
    // group 0: A left of centre, B right of it, together 0.8 wide
    EXPECT_NEAR(bars[0]->bars()[0].x0, -0.4, 1e-12);
    EXPECT_NEAR(bars[0]->bars()[0].x1, 0.0, 1e-12);
    EXPECT_NEAR(bars[1]->bars()[0].x1, 0.4, 1e-12);
    EXPECT_NEAR(bars[1]->bars()[2].x0, 2.0, 1e-12);
    EXPECT_TRUE(std::isnan(bars[1]->bars()[1].y1));
    EXPECT_NE(bars[0]->color(), bars[1]->color());
    EXPECT_EQ(ax.axis(AxisId::X).categories, QStringList({"x", "y", "x"}));
    EXPECT_THROW(groupedBars(ax, {"x"}, {{"A", {1, 2}}}), OptionError);

    CartesianAxes h;
    const auto hs = hist(h, {{"a", {0, 1, 2, 3, kNaN}}, {"b", {5, 10}}}, 10, {{"alpha", 0.75}});
    ASSERT_EQ(hs.size(), 2u);
    ASSERT_EQ(hs[0]->bars().size(), 10u);
    EXPECT_DOUBLE_EQ(hs[0]->bars().front().x0, 0.0);  // common edges over the joint range
    EXPECT_DOUBLE_EQ(hs[1]->bars().back().x1, 10.0);
    double total = 0;
    for (const auto& b : hs[0]->bars()) total += b.y1;
    EXPECT_EQ(total, 4.0);  // NaN skipped
    EXPECT_EQ(hs[0]->style().alpha, 0.75);

    CartesianAxes b;
    const BoxPlot& box = boxplot(b, {{"one", {1, 2, 3, 4, 100}}, {"empty", {kNaN}}});
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.boxes()[0].stats.median, 3.0);
    EXPECT_EQ(box.boxes()[1].stats.count, 0u);
    EXPECT_EQ(b.axis(AxisId::X).categories, QStringList({"one", "empty"}));
}

TEST(CartesianArtists, OptionErrorsNameTheProperty) {
    CartesianAxes ax;
    struct Case {
        std::function<void()> call;
        const char* msg;
    };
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
    EXPECT_TRUE(ax.artists().empty());  // nothing half-built was added
}

TEST(CartesianArtists, DrawOrderIsAscendingAndStable) {
    CartesianAxes ax;
    auto& a = plot(ax, {0}, {0}, {{"zorder", 5}});
    auto& b = rectangle(ax, 0, 0, 1, 1);  // patches default below lines
    auto& c = plot(ax, {0}, {0}, {{"zorder", 5}});
    auto& d = plot(ax, {0}, {0}, {{"zorder", -1}});
    const auto order = ax.drawOrder();
    const std::vector<const Artist*> want{&d, &b, &a, &c};
    EXPECT_EQ(order, want);
}
