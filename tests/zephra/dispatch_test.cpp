// The plot-area factory, the convenience functions and the one-call plot functions.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>

#include "chart/artists/line.h"
#include "chart/artists/patches.h"
#include "tests/zephra/expect_error.h"
#include "zephra/api.h"

namespace {

using namespace zephra::api;
using ::testing::ElementsAre;
using zephra::ZephraPlot;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Counts the area's artists whose dynamic type is T or derives from T. This lets a test check how
// many lines, polygons or rectangles a plot added whatever their order.
template <class T>
std::size_t countOf(const chart::Axes& ax) {
    std::size_t n = 0;
    for (const auto& a : ax.artists()) n += dynamic_cast<const T*>(a.get()) != nullptr;
    return n;
}

// Sums every cell of the frequency table that the last wind-rose call stored in _info, which is
// the number of samples the rose counted.
double tableSum(const ZephraAxes& ax) {
    double s = 0;
    for (const auto& row : ax._info.table) s = std::accumulate(row.begin(), row.end(), s);
    return s;
}

// A small wind series with one sample of each kind clean() drops.
struct Series {
    // Twelve samples: index 9 has speed 0 and index 10 has a NaN direction, the two that clean()
    // drops, leaving ten.
    std::vector<double> dir{0, 45, 90, 135, 180, 225, 270, 315, 30, 60, kNaN, 100};
    std::vector<double> speed{1, 2, 3, 4, 5, 6, 7, 8, 2.5, 0, 4, 3};
};

TEST(WindAxesFactory, MakesOrPassesOnAreasByTypeText) {
    EXPECT_THAT(WindAxesFactory::keys(), ElementsAre("zephraaxes", "windaxes"));
    // The further arguments fill from_ax's parameters in order, rect included.
    const QRectF rect(0.2, 0.15, 0.6, 0.7);
    const QStringList labels{"0", "45", "90", "135", "180", "225", "270", "315"};
    // Given no area, the factory builds a ZephraAxes with rmax 4, these labels and this rect, and
    // makes it the first axes of the current figure.
    auto rose = WindAxesFactory::create("ZephraAxes", nullptr, nullptr, 4.0, labels, rect);
    const auto made = std::dynamic_pointer_cast<ZephraAxes>(rose);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->fixedRmax(), 4.0);
    EXPECT_EQ(made->theta_labels(), labels);
    EXPECT_EQ(made->rect(), rect);
    EXPECT_EQ(chart::currentFigure()->axes()[0].get(), rose.get());
    // The options reach the area too; a WindAxes has none of the three.
    const auto byOption = std::dynamic_pointer_cast<ZephraAxes>(
        WindAxesFactory::create("zephraaxes", nullptr, nullptr, {}, {}, {}, {{"rmax", 2.0}}));
    EXPECT_EQ(byOption->fixedRmax(), 2.0);
    // Without a rect argument or option, the area gets the default rectangle (0.1, 0.1, 0.8, 0.8).
    EXPECT_EQ(byOption->rect(), QRectF(0.1, 0.1, 0.8, 0.8));
    expectError<zephra::InvalidArgumentError>(
        [&] { WindAxesFactory::create("windaxes", nullptr, nullptr, {}, {}, rect); },
        "a WindAxes takes no rmax, theta_labels or rect");

    auto wind = WindAxesFactory::create("windaxes");
    ASSERT_TRUE(std::dynamic_pointer_cast<WindAxes>(wind));
    const auto fig = chart::currentFigure();
    // The type text is matched without regard to case. An existing area of the named class comes
    // back as the same pointer, and no new figure is made.
    EXPECT_EQ(WindAxesFactory::create("WINDAXES", wind), wind);
    EXPECT_EQ(WindAxesFactory::create("windaxes", rose), rose);  // another class, unchanged
    EXPECT_EQ(chart::currentFigure(), fig);

    // An unknown type is reported lower-cased ("Polar" becomes 'polar') with the known keys,
    // whether or not an area is passed.
    expectError<zephra::NotImplementedError>(
        [] { WindAxesFactory::create("Polar"); },
        "typ='polar' but it might be in ['zephraaxes', 'windaxes']");
    expectError<zephra::NotImplementedError>(
        [&] { WindAxesFactory::create("pie", rose); },
        "typ='pie' but it might be in ['zephraaxes', 'windaxes']");
}

TEST(ConvenienceFunctions, DrawOnANewOrAGivenAreaWithTheLegend) {
    const Series s;
    // Only the first eight samples are used, none of which clean() would drop.
    const std::vector<double> dir(s.dir.begin(), s.dir.begin() + 8);
    const std::vector<double> speed(s.speed.begin(), s.speed.begin() + 8);
    // Each kind pairs a drawing call with a counter for the artist type it draws. All four use
    // rmax 30 and three bins.
    const struct {
        const char* name;
        std::function<std::shared_ptr<ZephraAxes>(std::shared_ptr<ZephraAxes>)> draw;
        std::function<std::size_t(const ZephraAxes&)> items;
    } kinds[] = {
        {"contour",
         [&](auto ax) {
             return zpcontour(dir, speed, ax, 30.0, {{"bins", 3}});
         },
         countOf<chart::Line2D>},
        {"contourf",
         [&](auto ax) {
             return zpcontourf(dir, speed, ax, 30.0, {{"bins", 3}});
         },
         countOf<chart::Polygon>},
        {"box",
         [&](auto ax) {
             return zpbox(dir, speed, ax, 30.0, {{"bins", 3}});
         },
         countOf<chart::Rectangle>},
        {"bar",
         [&](auto ax) {
             return zpbar(dir, speed, ax, 30.0, {{"bins", 3}});
         },
         countOf<chart::Rectangle>},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        // A null area makes a new ZephraAxes in the current figure. The rmax argument becomes both
        // the fixed and the drawn outer radius, and the three bins give three patches and three
        // legend entries.
        auto made = k.draw(nullptr);
        EXPECT_EQ(chart::currentFigure()->axes()[0].get(), made.get());
        EXPECT_EQ(made->fixedRmax(), 30.0);
        EXPECT_EQ(made->rmax(), 30.0);
        EXPECT_EQ(made->patches_list.size(), 3u);
        ASSERT_TRUE(made->currentLegend());
        EXPECT_EQ(made->currentLegend()->entries().size(), 3u);

        // A given area keeps its own outer radius.
        auto given = ZephraAxes::from_ax(nullptr, nullptr, 50.0);
        EXPECT_EQ(k.draw(given), given);
        EXPECT_EQ(given->rmax(), 50.0);
        // A given area is returned as it is and receives the kind's artists.
        EXPECT_GT(k.items(*given), 0u);
    }
}

TEST(ConvenienceFunctions, ScatterOnTheCompass) {
    // An s of 16 comes out as a marker size of 4 points.
    auto ax = zpscatter({0, 90, 180, 270}, {1, 2, 3, 4}, nullptr, 9.0, {{"s", 16.0}});
    ASSERT_EQ(ax->artists().size(), 1u);
    const auto* markers = dynamic_cast<const chart::Line2D*>(ax->artists()[0].get());
    ASSERT_TRUE(markers);
    // Compass degrees become polar angles as pi/2 minus the direction in radians: 0 gives pi/2, 90
    // gives 0, 180 gives -pi/2 and 270 gives -pi.
    const double theta[] = {M_PI / 2, 0, -M_PI / 2, -M_PI};
    for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(markers->x()[k], theta[k]);
    EXPECT_THAT(markers->y(), ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(markers->style().markerSizePt, 4.0);
    // No wind-rose step: rmax is stored but the rim is the chart layer's choice.
    EXPECT_TRUE(ax->patches_list.empty());
    EXPECT_TRUE(ax->_info.empty());
    EXPECT_EQ(ax->fixedRmax(), 9.0);
    EXPECT_FALSE(ax->currentLegend());
    // The area keeps eight angle labels even though nothing set them.
    EXPECT_EQ(ax->thetaLabels().size(), 8);
}

TEST(PlotZephraNp, KindCheckCleaningByAndTheLegend) {
    const Series s;
    // Only the two arrays: the contour kind, cleaned, with its legend.
    const ZephraPlot contour = plot_zephra_np(s.dir, s.speed);
    ASSERT_TRUE(contour.rose());
    EXPECT_FALSE(contour.params);
    // The default binning gives six classes here, each drawn as one line and listed once in the
    // legend.
    EXPECT_EQ(countOf<chart::Line2D>(*contour.rose()), 6u);
    EXPECT_EQ(tableSum(*contour.rose()), 10);  // the NaN direction and the zero value dropped
    EXPECT_EQ(contour.rose()->currentLegend()->entries().size(), 6u);

    // Without cleaning the zero is counted (it is the lowest value, so in bin 0).
    const ZephraPlot raw = plot_zephra_np(s.dir, s.speed, "bar", false);
    EXPECT_EQ(tableSum(*raw.rose()), 11);
    EXPECT_EQ(countOf<chart::Rectangle>(*raw.rose()), 96u);

    // Errors in the order kind, cleaning, by; none draws or makes a figure.
    const auto fig = chart::currentFigure();
    const std::string kinds = "['contour', 'contourf', 'box', 'bar', 'pdf', 'scatter']";
    // Kinds are matched exactly, so "Bar" fails. The kind is checked first, so "pie" with by="x"
    // still reports the kind.
    expectError<zephra::GeneralError>([&] { plot_zephra_np(s.dir, s.speed, "Bar"); },
                                      "kind='Bar' but it must be in " + kinds);
    expectError<zephra::GeneralError>([&] { plot_zephra_np(s.dir, s.speed, "pie", true, "x"); },
                                      "kind='pie' but it must be in " + kinds);
    expectError<zephra::InvalidValueError>(
        [&] {
            // With a valid kind, unequal lengths fail in cleaning before the by="x" check is
            // reached.
            plot_zephra_np(s.dir, {1, 2}, "bar", true, "x");
        },
        "var and direction must have same length");
    // Once kind and lengths are valid, any by value is refused.
    expectError<zephra::NotImplementedError>(
        [&] { plot_zephra_np(s.dir, s.speed, "bar", true, "station"); },
        "'by' keyword not supported for now https://issues.korvane.org/zephra");
    EXPECT_EQ(chart::currentFigure(), fig);
}

TEST(PlotZephraNp, EveryKindOfTheTable) {
    std::vector<std::string> kinds;
    // D_KIND_PLOT holds the kinds in the same order as the error message lists them.
    for (const auto& k : D_KIND_PLOT) kinds.push_back(k.kind);
    EXPECT_THAT(kinds, ElementsAre("contour", "contourf", "box", "bar", "pdf", "scatter"));

    const Series s;
    // pdf: only the values, the pair back, no legend.
    const ZephraPlot pdf =
        plot_zephra_np(s.dir, s.speed, "pdf", true, {}, 20.0, {{"Nx", 7}, {"normed", true}});
    ASSERT_TRUE(pdf.windAxes());
    ASSERT_TRUE(pdf.params);
    // The first and third parameters are fixed at 1 and 0; the other two are fitted.
    EXPECT_EQ((*pdf.params)[0], 1);
    EXPECT_EQ((*pdf.params)[2], 0);
    EXPECT_FALSE(pdf.windAxes()->currentLegend());
    // The curve is the second artist, after the density bars at index 0.
    const auto* curve = dynamic_cast<const chart::Line2D*>(pdf.windAxes()->artists()[1].get());
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->x().size(), 7u);
    EXPECT_EQ(curve->x().back(), 8);  // the largest value kept

    // scatter on a new area: a legend without entries.
    const ZephraPlot scatter = plot_zephra_np(s.dir, s.speed, "scatter");
    ASSERT_TRUE(scatter.rose());
    ASSERT_TRUE(scatter.rose()->currentLegend());
    EXPECT_TRUE(scatter.rose()->currentLegend()->entries().empty());
    // which shows nothing, not even its frame.
    chart::SaveOptions small;
    small.dpi = 20;
    small.tight = false;
    // Rendering at low resolution without tight cropping lets the two images be compared exactly,
    // so removing the empty legend must leave every pixel as it was.
    const QImage withLegend = chart::currentFigure()->render(small);
    scatter.rose()->removeLegend();
    EXPECT_EQ(chart::currentFigure()->render(small), withLegend);

    // On a given area (the option ax), which the caller keeps.
    auto area = ZephraAxes::from_ax();
    // With the option ax, the plot draws on the caller's area, and nsector 8 leaves eight
    // directions in _info.
    const ZephraPlot onArea = plot_zephra_np(s.dir, s.speed, "contourf", true, {}, {},
                                             {{"ax", area.get()}, {"nsector", 8}});
    EXPECT_EQ(onArea.ax.get(), area.get());
    EXPECT_EQ(area->_info.dir.size(), 8u);
    // pdf needs a WindAxes, so a ZephraAxes passed as ax is refused.
    expectError<zephra::InvalidValueError>(
        [&] {
            plot_zephra_np(s.dir, s.speed, "pdf", true, {}, {}, {{"ax", area.get()}});
        },
        zephra::msg::kAxNotWindAxes);
}

TEST(PlotZephra, FromATableOrTwoArrays) {
    table::Table t;
    t.addColumn(table::Column::numbers("direction", {0, 90, 180, 270, kNaN}));
    t.addColumn(table::Column::numbers("speed", {1, 2, 3, 4, 5}));
    t.addColumn(table::Column::numbers("gust", {2, 4, 6, 8, 10}));
    t.addColumn(table::Column::texts("site", {"a", "b", "c", "d", "e"}));

    // Given only a table, plot_zephra reads its direction and speed columns. The NaN row is
    // dropped, leaving four samples, and the first bin edge is the smallest speed, 1.
    const ZephraPlot byDefault = plot_zephra(t);
    EXPECT_EQ(byDefault.rose()->_info.bins.front(), 1);
    EXPECT_EQ(tableSum(*byDefault.rose()), 4);
    // Naming gust as the variable makes its smallest value, 2, the first edge.
    const ZephraPlot named = plot_zephra(t, {}, "bar", "gust");
    EXPECT_EQ(named.rose()->_info.bins.front(), 2);
    EXPECT_EQ(countOf<chart::Rectangle>(*named.rose()), 96u);

    // Two arrays give the same four samples after cleaning as the table.
    const ZephraPlot arrays =
        plot_zephra(t.column("direction").numbers(), t.column("speed").numbers(), "box");
    EXPECT_EQ(tableSum(*arrays.rose()), 4);

    const ZephraPlot pdf = plot_zephra_df(t, "pdf", "gust");
    EXPECT_TRUE(pdf.params);
    expectError<table::ColumnError>([&] { plot_zephra_df(t, "bar", "wind"); },
                                    "no column named 'wind'");
    // A missing column fails in the table layer, while a text column fails as a value error.
    expectError<zephra::InvalidValueError>([&] { plot_zephra_df(t, "bar", "site"); },
                                           "column 'site' does not hold numbers");
    // Passing a var array together with a table is refused, and so is passing directions without
    // var.
    expectError<zephra::InvalidValueError>([&] { plot_zephra(t, std::vector<double>{1}); },
                                           zephra::msg::kTableWithVar);
    const std::vector<double> dir{1, 2};
    expectError<zephra::InvalidValueError>([&] { plot_zephra(dir); },
                                           zephra::msg::kDirectionsWithoutVar);
}

}  // namespace
