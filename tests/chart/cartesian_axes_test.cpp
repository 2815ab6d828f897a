/*
 * Checks CartesianAxes: the automatic y limits and how one-sided fixes change them, limits near
 * DBL_MAX, bar charts, legend entries, and what clear() resets. It also covers subplot cells,
 * Figure argument checks, where the automatic legend goes, and tick labels across resolutions.
 * Each test builds its axes with the plot, scatter or groupedBars helpers and then reads limits,
 * legend or labels back.
 */
#include "chart/axes/cartesian_axes.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "chart/errors.h"
#include "chart/figure.h"
#include "chart/plot/plot.h"
#include "chart/style/color.h"

using namespace chart;

namespace {
const double kNaN = std::nan("");
}

// The automatic limits widen the data range by 5% on each side. Data 0..10 has a span of 10 and
// gets 0.5 per side, giving -0.5..10.5. With NaN and infinities skipped, 1..3 gets 0.1 per side,
// and empty data gives 0..1 widened to -0.05..1.05. A fixed end beyond the data moves the free end
// past it.
TEST(CartesianLimits, AutomaticWithMarginsAndOneSidedFixes) {
    struct Case {
        const char* name;
        std::vector<double> y;
        std::optional<double> lo, hi;
        double wantLo, wantHi;
    };
    const Case cases[] = {
        {"margins", {0, 10}, {}, {}, -0.5, 10.5},
        {"lower only", {0, 10}, 2.0, {}, 2.0, 10.5},
        {"upper only", {0, 10}, {}, 4.0, -0.5, 4.0},
        {"both", {0, 10}, 1.0, 3.0, 1.0, 3.0},
        {"lower above the data", {0, 10}, 20.0, {}, 20.0, 31.0},
        {"upper below the data", {0, 10}, {}, -5.0, -16.0, -5.0},
        {"single value", {5}, {}, {}, 4.725, 5.275},
        {"all zero", {0, 0, 0}, {}, {}, -1.1, 1.1},
        {"NaN and inf skipped", {kNaN, 1, INFINITY, 3, -INFINITY}, {}, {}, 0.9, 3.1},
        {"empty", {}, {}, {}, -0.05, 1.05},
    };
    for (const Case& c : cases) {
        CartesianAxes ax;
        // x is just the index of each value; only the y limits are checked.
        std::vector<double> x(c.y.size());
        for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i);
        plot(ax, x, c.y);
        if (c.lo) ax.setLow(AxisId::Y, *c.lo);
        if (c.hi) ax.setHigh(AxisId::Y, *c.hi);
        const auto [lo, hi] = ax.limits(AxisId::Y);
        EXPECT_NEAR(lo, c.wantLo, 1e-9) << c.name;
        EXPECT_NEAR(hi, c.wantHi, 1e-9) << c.name;
    }
}

// A 5% margin added to DBL_MAX would overflow. The upper limit must stay exactly DBL_MAX and the
// lower limit still grows past -1e308.
TEST(CartesianLimits, HugeValuesStayFinite) {
    CartesianAxes ax;
    plot(ax, {0, 1, 2}, {-1e308, 1e308, DBL_MAX});
    const auto [lo, hi] = ax.limits(AxisId::Y);
    EXPECT_TRUE(std::isfinite(lo) && std::isfinite(hi));
    EXPECT_LT(lo, -1e308);
    EXPECT_EQ(hi, DBL_MAX);
    const CartesianProjection proj = ax.projection(QSizeF(1000, 500));
    // Even a point near the top maps to a finite pixel position.
    EXPECT_TRUE(std::isfinite(proj.map(1, 1e308).y()));
}

// The bars rest on 0 with no margin below. The top gets 5% of the span: 7 plus 0.35 gives 7.35.
// Category names make the x axis a category axis.
TEST(CartesianLimits, BarsRestOnTheAxis) {
    CartesianAxes ax;
    groupedBars(ax, {"a", "b"}, {{"s", {3, 7}}});
    EXPECT_EQ(ax.limits(AxisId::Y).first, 0.0);
    EXPECT_NEAR(ax.limits(AxisId::Y).second, 7.35, 1e-9);
    EXPECT_EQ(ax.axis(AxisId::X).kind, AxisKind::Category);
}

TEST(CartesianAxes, LegendAndClearing) {
    CartesianAxes ax;
    // Of four series, only "first" and "third" appear in the legend. One series has no label, and
    // a label starting with an underscore is hidden.
    plot(ax, {0, 1}, {0, 1}, {{"label", "first"}});
    plot(ax, {0, 1}, {1, 0});
    plot(ax, {0, 1}, {1, 1}, {{"label", "_hidden"}});
    scatter(ax, {0}, {0}, {{"label", "third"}});
    ASSERT_NE(ax.legend(), nullptr);
    ASSERT_EQ(ax.currentLegend()->entries().size(), 2u);
    EXPECT_EQ(ax.currentLegend()->entries()[1].label, "third");
    ax.currentLegend()->setFontSize(14);
    EXPECT_EQ(*ax.currentLegend()->legendSpec().fontSizePt, 14.0);
    ax.removeLegend();
    EXPECT_EQ(ax.currentLegend(), nullptr);

    ax.setGrid(AxisId::X, GridWhich::Both, 0.2);
    ax.setLow(AxisId::Y, 3);
    ax.setDateTime(AxisId::X, true);
    ax.setLabel(AxisId::X, "Date");
    ax.setTitle("T");
    // A legend exists again here, so clear() must remove it along with the grid, the fixed limit,
    // the date axis, the label and the title.
    ax.legend();
    ax.clear();
    EXPECT_TRUE(ax.artists().empty());
    EXPECT_EQ(ax.currentLegend(), nullptr);
    EXPECT_FALSE(ax.axis(AxisId::X).majorGridPt);
    EXPECT_FALSE(ax.axis(AxisId::Y).lo);
    EXPECT_EQ(ax.axis(AxisId::X).kind, AxisKind::Number);
    EXPECT_TRUE(ax.axis(AxisId::X).label.isEmpty());
    EXPECT_TRUE(ax.title().isEmpty());
    EXPECT_EQ(plot(ax, {0}, {0}).color(), cycleColor(0));  // the colour cycle starts again
}

TEST(CartesianAxes, SubplotCellsAndFigureArguments) {
    // Cells are fractions of the figure. In a 2 by 2 grid cell 1 is top left and cell 4 bottom
    // right. Cell 1 has the larger top, so y counts up from the bottom. Index 0, an index beyond
    // rows times columns, and zero rows all throw.
    EXPECT_EQ(subplotRect(1, 1, 1), QRectF(0.125, 0.11, 0.775, 0.77));
    const QRectF a = subplotRect(2, 2, 1), d = subplotRect(2, 2, 4);
    EXPECT_LT(a.left(), d.left());
    EXPECT_GT(a.top(), d.top());
    EXPECT_LT(a.right(), d.left());
    for (auto [r, c, i] : {std::tuple{1, 1, 0}, std::tuple{1, 1, 2}, std::tuple{0, 1, 1}})
        EXPECT_THROW(subplotRect(r, c, i), OptionError);
    EXPECT_THROW(Figure(0, 5), OptionError);
    EXPECT_THROW(Figure(5, std::nan("")), OptionError);
    // newFigure makes the figure it returns the current one, each time it is called.
    auto f = newFigure(3, 2, 100);
    EXPECT_EQ(currentFigure(), f);
    auto g = newFigure();
    EXPECT_EQ(currentFigure(), g);
}

// The legend goes where it covers the least data. A line near the top sends it lower, a line near
// the bottom sends it upper, and a rising line from bottom left to top right leaves the upper left
// free.
TEST(CartesianAxes, BestLegendPlaceHidesTheLeastData) {
    struct Case {
        const char* name;
        std::vector<double> y;  // over x = 0..20
        bool wantLower, wantLeft;
    };
    // A dense line hugging one side of the plot box; the legend goes elsewhere.
    const Case cases[] = {
        {"data high",
         {9, 9.5, 9, 9.5, 9, 9.5, 9, 9.5, 9, 9.5, 9, 9.5, 9, 9.5, 9, 9.5, 9, 9.5, 9, 9.5, 9},
         true,
         false},
        {"data low",
         {1, 0.5, 1, 0.5, 1, 0.5, 1, 0.5, 1, 0.5, 1, 0.5, 1, 0.5, 1, 0.5, 1, 0.5, 1, 0.5, 1},
         false,
         false},
        {"rising",
         {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5, 6, 6.5, 7, 7.5, 8, 8.5, 9, 9.5, 10},
         false,
         true},
    };
    for (const Case& c : cases) {
        CartesianAxes ax;
        std::vector<double> x(c.y.size());
        for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i);
        plot(ax, x, c.y, {{"label", "series"}});
        // Fixed limits 0..10 put the data at known heights in the box whatever the margins.
        ax.setLow(AxisId::Y, 0);
        ax.setHigh(AxisId::Y, 10);
        const Legend* lg = ax.legend();
        ASSERT_NE(lg, nullptr);
        const QSizeF size(600, 400);
        const CartesianProjection proj = ax.projection(size);
        const Theme theme;
        const QRectF box = ax.plotBox(size);
        const DrawContext ctx{proj, box, 100, theme, QRectF(0, 0, 600, 400)};
        const QRectF where = lg->box(ctx, ax.drawOrder());
        EXPECT_EQ(where.center().y() > box.center().y(), c.wantLower) << c.name;
        if (c.wantLeft) {
            EXPECT_LT(where.center().x(), box.center().x()) << c.name;
        }
        EXPECT_TRUE(box.contains(where)) << c.name;
    }
}

// Every category keeps its full name at every dpi. Line breaks from wrapping are turned into
// spaces before the compare.
TEST(CartesianAxes, EveryCategoryIsLabelledAtAnyDpi) {
    const QStringList stations = {"Harbour", "Old Town", "Ring Road",
                                  "Park",    "Airport",  "Hillside"};
    Figure fig(6, 4, 100);
    CartesianAxes& bars = fig.addSubplot();
    groupedBars(bars, stations,
                {{"PM10", {32, 16, 33, 31, 28, 21}}, {"NO2", {15, 26, 25, 37, 16, 42}}});
    Figure dateFig(6, 4, 100);
    CartesianAxes& dates = dateFig.addSubplot();
    plot(dates, {1704067200, 1706745600}, {0, 1});  // January 2024
    dates.setDateTime(AxisId::X, true);
    Theme theme = Theme::current();
    // Bold gives the widest labels, so they are the hardest to fit.
    theme.weight = FontWeight::Bold;  // the widest labels the program draws
    std::vector<std::size_t> counts;  // number and date ticks at the first dpi
    for (double dpi : {100.0, 300.0, 600.0, 1000.0}) {
        SCOPED_TRACE(dpi);
        const FigureContext ctx{fig.sizePx(dpi), dpi, theme, QRectF()};
        QStringList shown;
        for (const QString& s : bars.tickLabels(AxisId::X, ctx))
            shown.push_back(QString(s).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        EXPECT_EQ(shown.join('|').toStdString(), stations.join('|').toStdString());
        // Numbers and dates are thinned by inches, not pixels: the same count at every dpi.
        const std::vector<std::size_t> now = {bars.tickLabels(AxisId::Y, ctx).size(),
                                              dates.tickLabels(AxisId::X, ctx).size()};
        // The counts at 100 dpi set what every higher dpi must match.
        if (counts.empty()) counts = now;
        EXPECT_EQ(now, counts);
    }
}
