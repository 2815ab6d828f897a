// The ring modes (contour, contourf) and the statistical input of the shared preparation.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "chart/artists/disc.h"
#include "chart/artists/line.h"
#include "chart/artists/patches.h"
#include "chart/errors.h"
#include "numeric/weibull.h"
#include "tests/zephra/expect_error.h"
#include "zephra/constants.h"
#include "zephra/errors.h"
#include "zephra/zephra_axes.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using zephra::Options;
using zephra::ZephraAxes;

// Collects every artist of the area that is a T, in drawing order; the ring tests use it to pick
// out polygons (contourf), lines (contour) or discs.
template <class T>
std::vector<const T*> itemsOf(const ZephraAxes& ax) {
    std::vector<const T*> out;
    for (const auto& a : ax.artists())
        if (const auto* t = dynamic_cast<const T*>(a.get())) out.push_back(t);
    return out;
}

// The running total is passed as the start of each accumulate, so it carries over from row to row.
double sum(const std::vector<std::vector<double>>& table) {
    double s = 0;
    for (const auto& row : table) s = std::accumulate(row.begin(), row.end(), s);
    return s;
}

// Four sectors, value edges 0 and 2: the table rows [1, 2, 3, 4] and [2, 0, 1, 1]; `calms`
// more samples of 0.1, which a calm limit of 0.5 takes out.
struct Samples {
    std::vector<double> dir, var;
};
// Sector j points at j × 90 degrees, so each stays in its own of four sectors; value 1 goes to the
// bin below 2 and value 3 to the last bin above it.
Samples fourSectors(int calms) {
    const int low[] = {1, 2, 3, 4}, high[] = {2, 0, 1, 1};
    Samples s;
    for (int j = 0; j < 4; ++j) {
        for (int k = 0; k < low[j]; ++k) s.dir.push_back(j * 90), s.var.push_back(1);
        for (int k = 0; k < high[j]; ++k) s.dir.push_back(j * 90), s.var.push_back(3);
    }
    for (int k = 0; k < calms; ++k) s.dir.push_back(200), s.var.push_back(0.1);
    return s;
}
// A calm limit is set only when asked, so calls without calm samples carry no calm_limit; options
// already in more are kept alongside.
Options fourSectorOptions(bool calms, Options more = {}) {
    more.set("bins", std::vector<double>{0, 2});
    more.set("nsector", 4);
    if (calms) more.set("calm_limit", 0.5);
    return more;
}

TEST(RingModes, RingsStackOnTheStartRadiusAndCloseAtNorth) {
    // The four sector angles clockwise from north, then north once more minus a full turn, where
    // each ring closes.
    const std::vector<double> angles{M_PI / 2, 0, -M_PI / 2, -M_PI, -3 * M_PI / 2};
    // Without calms the rings are the running sums of the rows and rmax is the fullest sector, 4 +
    // 1 = 5; two calms lift every point by 2 and rmax to 7.
    const struct {
        int calms;
        std::vector<std::vector<double>> radii;  // per value bin
        double rmax;
    } cases[] = {
        {0, {{1, 2, 3, 4, 1}, {3, 2, 4, 5, 3}}, 5},
        {2, {{3, 4, 5, 6, 3}, {5, 4, 6, 7, 5}}, 7},
    };
    // One colour per value bin, sampled from the jet map.
    const auto colors = ZephraAxes::_colors(zephra::ColorMap::jet(), 2);
    for (const auto& c : cases) {
        for (bool filled : {false, true}) {
            SCOPED_TRACE(std::to_string(c.calms) + (filled ? " contourf" : " contour"));
            const Samples s = fourSectors(c.calms);
            ZephraAxes ax;
            if (filled)
                ax.contourf(s.dir, s.var, fourSectorOptions(c.calms > 0));
            else
                ax.contour(s.dir, s.var, fourSectorOptions(c.calms > 0));

            // The calm disc comes first; the stored table keeps its four columns.
            EXPECT_EQ(dynamic_cast<const chart::Disc*>(ax.artists()[0].get()) != nullptr,
                      c.calms > 0);
            EXPECT_EQ(ax._info.table,
                      (std::vector<std::vector<double>>{{1, 2, 3, 4}, {2, 0, 1, 1}}));
            // rmax is the largest sector total plus the calm count: 5 + 0 or 5 + 2.
            EXPECT_EQ(ax.rmax(), c.rmax);

            std::vector<const chart::Artist*> drawn;
            for (std::size_t i = 0; i < 2; ++i) {
                SCOPED_TRACE(i);
                if (filled) {
                    // Both polygons exist after the call, so the list is rebuilt on each pass and
                    // indexed by bin.
                    const auto polygons = itemsOf<chart::Polygon>(ax);
                    ASSERT_EQ(polygons.size(), 2u);
                    const chart::Polygon& p = *polygons[i];
                    // The ring, then the pole.
                    ASSERT_EQ(p.points().size(), 6);
                    // Each point is (angle, radius): x holds the sector angle and y the ring
                    // radius.
                    for (int k = 0; k < 5; ++k) {
                        EXPECT_DOUBLE_EQ(p.points()[k].x(), angles[k]);
                        EXPECT_EQ(p.points()[k].y(), c.radii[i][k]);
                    }
                    // The sixth point runs back to the pole, so each filled ring is a polygon out
                    // to the ring and in to the centre.
                    EXPECT_EQ(p.points()[5], QPointF(0, 0));
                    // Face and edge both take the bin colour.
                    EXPECT_EQ(p.style().face, colors[i]);
                    EXPECT_EQ(p.style().edge, colors[i]);
                    drawn.push_back(&p);
                } else {
                    const auto lines = itemsOf<chart::Line2D>(ax);
                    ASSERT_EQ(lines.size(), 2u);
                    const chart::Line2D& l = *lines[i];
                    for (int k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(l.x()[k], angles[k]);
                    EXPECT_EQ(l.y(), c.radii[i]);
                    EXPECT_EQ(l.style().color, colors[i]);
                    drawn.push_back(&l);
                }
                // Inner rings get the higher z order, ZBASE + 2 for bin 0 and ZBASE + 1 for bin 1,
                // the reverse of the order they are added in.
                EXPECT_EQ(drawn.back()->zOrder, zephra::ZBASE + 2 - static_cast<int>(i));
            }
            // patches_list keeps the rings in bin order; the legend takes its handles from it.
            EXPECT_EQ(ax.patches_list, drawn);
        }
    }
}

TEST(RingModes, SixteenSectorsAndTheLegendSwatches) {
    // 29 and 360 share no factor, so the directions cover every sector; values 1 to 11 with the
    // default six edges give six rings.
    std::vector<double> dir, var;
    for (int k = 0; k < 500; ++k) {
        dir.push_back((k * 29) % 360);
        var.push_back(1 + k % 11);
    }
    ZephraAxes ax;
    // A given facecolor does not replace the bin colour, while alpha reaches every polygon.
    ax.contourf(dir, var, {{"facecolor", "pink"}, {"edgecolor", "black"}, {"alpha", 0.5}});
    const auto polygons = itemsOf<chart::Polygon>(ax);
    ASSERT_EQ(polygons.size(), 6u);
    const auto colors = ZephraAxes::_colors(zephra::ColorMap::jet(), 6);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(polygons[i]->points().size(), 18);  // 16 sectors, north again, the pole
        EXPECT_EQ(polygons[i]->style().face, colors[i]);
        EXPECT_EQ(polygons[i]->style().alpha, 0.5);
        EXPECT_EQ(polygons[i]->zOrder, zephra::ZBASE + 6 - static_cast<int>(i));
    }
    // The outermost ring touches the rim in the fullest sector.
    double outer = 0;
    // The y values of the outer ring are the sector totals; with no calms the largest equals rmax.
    for (const QPointF& p : polygons[5]->points()) outer = std::max(outer, p.y());
    EXPECT_EQ(outer, ax.rmax());

    ZephraAxes lines;
    lines.contour(dir, var, {{"linewidth", 2.0}});
    // set_legend builds one entry per ring line in patches_list, each swatch in its line's colour.
    const chart::Legend& legend = lines.set_legend();
    ASSERT_EQ(legend.entries().size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(legend.entries()[i].handle->color(), colors[i]);
    // linewidth reaches the lines as a width in points.
    EXPECT_EQ(itemsOf<chart::Line2D>(lines)[0]->style().widthPt, 2.0);
}

TEST(RingModes, ContourRefusesAColourWhenTheFirstRingIsDrawn) {
    for (const char* name : {"color", "c"}) {
        SCOPED_TRACE(name);
        const Samples s = fourSectors(2);
        ZephraAxes ax;
        // Both spellings of the colour option are refused, but only after the preparation and the
        // calm disc have run, which the checks below rely on.
        expectError<zephra::InvalidArgumentError>(
            [&] {
                ax.contour(s.dir, s.var, fourSectorOptions(true, {{name, "red"}}));
            },
            zephra::msg::kContourColor);
        EXPECT_EQ(ax._info.table.size(), 2u);  // prepared,
        EXPECT_EQ(ax.calm_count, 2.0);
        EXPECT_EQ(itemsOf<chart::Disc>(ax).size(), 1u);   // the calm disc drawn,
        EXPECT_TRUE(itemsOf<chart::Line2D>(ax).empty());  // no ring,
        EXPECT_TRUE(ax.patches_list.empty());
        EXPECT_FALSE(ax.fixedRmax());  // and no outer radius yet
    }
    // An option no line takes fails in the chart layer at the first ring.
    const Samples s = fourSectors(0);
    ZephraAxes ax;
    expectError<chart::OptionError>(
        [&] {
            ax.contourf(s.dir, s.var, fourSectorOptions(false, {{"opening", 0.5}}));
        },
        "Unknown property 'opening' for a polygon");
    // The refused polygon is never recorded in patches_list.
    EXPECT_TRUE(ax.patches_list.empty());
}

TEST(StatisticalInputOfTheRose, ChecksInOrderBeforeAnythingIsDrawn) {
    std::vector<double> dir16, dir15;
    for (int j = 0; j < 16; ++j) dir16.push_back(j * 22.5);
    dir15.assign(dir16.begin(), dir16.end() - 1);
    const std::vector<double> freq16(16, 0.0625), freq15(15, 0.0625);
    const std::vector<double> means16(16, 5.0), means15(15, 5.0);
    // Fifteen (scale, shape) pairs, one fewer than the directions.
    const zephra::WeibullFactors factors15(15, {6.0, 2.0});
    // Weibull pairs in var: two numbers per direction, counted as pairs.
    const std::vector<double> pairs16(32, 2.0), pairs15(30, 2.0), odd(33, 2.0);
    // Cases follow the check order: both inputs given, frequency missing, frequency against
    // direction, then direction against var; in each case the named check is the first that fails.
    // An empty weibull_factors list still counts as given.
    const struct {
        std::vector<double> dir, var;
        Options options;
        const char* message;
    } cases[] = {
        {dir16,
         means16,
         {{"weibull_factors", zephra::WeibullFactors{}}, {"mean_values", true}},
         zephra::msg::kBothStatisticalInputs},
        {dir16, means16, {{"mean_values", true}}, zephra::msg::kFrequencyMissing},
        {dir16,
         means16,
         {{"mean_values", true}, {"frequency", freq15}},
         zephra::msg::kFrequencyDirectionLength},
        {dir16,
         means15,
         {{"mean_values", true}, {"frequency", freq16}},
         zephra::msg::kDirectionVarLength},
        {dir16,
         {},
         {{"weibull_factors", factors15}, {"frequency", freq16}},
         zephra::msg::kDirectionVarLength},
        {dir15,
         means15,
         {{"mean_values", means15}, {"frequency", freq16}},
         zephra::msg::kFrequencyDirectionLength},
        {dir16, pairs16, {{"weibull_factors", true}}, zephra::msg::kFrequencyMissing},
        {dir16,
         pairs15,
         {{"weibull_factors", true}, {"frequency", freq15}},
         zephra::msg::kFrequencyDirectionLength},
        {dir16,
         pairs15,
         {{"weibull_factors", true}, {"frequency", freq16}},
         zephra::msg::kDirectionVarLength},
        {dir16,
         odd,
         {{"weibull_factors", true}, {"frequency", freq16}},
         zephra::msg::kDirectionVarLength},
        {dir16,
         means16,  // 8 pairs for 16 directions
         {{"weibull_factors", true}, {"frequency", freq16}},
         zephra::msg::kDirectionVarLength},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ZephraAxes ax;
        expectError<zephra::InvalidArgumentError>([&] { ax.bar(c.dir, c.var, c.options); },
                                                  c.message);
        // A failed check leaves no record and no artist, so nothing is prepared before the input
        // is accepted.
        EXPECT_TRUE(ax._info.empty());
        EXPECT_TRUE(ax.artists().empty());
    }
}

TEST(StatisticalInputOfTheRose, GeneratedSamplesFillTheirOwnSectors) {
    std::vector<double> dir16;
    for (int j = 0; j < 16; ++j) dir16.push_back(j * 22.5);
    // Mean input: 625 samples per sector entry, each in its own sector.
    ZephraAxes ax;
    // Calling the preparation directly exposes the stored table and the options it did not
    // consume.
    const zephra::RosePlan prep = ax._init_plot(
        dir16, std::vector<double>(16, 5.0),
        {{"mean_values", true}, {"frequency", std::vector<double>(16, 0.0625)}, {"lw", 2.0}});
    // Each frequency becomes frequency × 10000 samples, truncated, so 0.0625 gives 625 and sixteen
    // entries give 10000.
    EXPECT_EQ(sum(ax._info.table), 10000);
    for (int j = 0; j < 16; ++j) {
        double column = 0;
        for (const auto& row : ax._info.table) column += row[static_cast<std::size_t>(j)];
        EXPECT_EQ(column, 625) << j;
    }
    // Only the rest is handed back.
    ASSERT_EQ(prep.rest.items().size(), 1u);
    EXPECT_EQ(prep.rest.items()[0].name, "lw");

    // Weibull factors: 0.57 gives 5699 samples; the calm limit applies to them.
    ZephraAxes weibull;
    // One entry at 90 degrees: every generated sample carries that direction, so with the default
    // sixteen sectors they all land in column 4 (90 / 22.5).
    weibull._init_plot({90}, {},
                       {{"weibull_factors", zephra::WeibullFactors(1, {8.0, 2.0})},
                        {"frequency", std::vector<double>{0.57}},
                        {"calm_limit", 0.0}});
    // Whatever the calm limit of 0 takes out goes into calm_count, so only table and calms
    // together add up to all 5699 samples.
    EXPECT_EQ(sum(weibull._info.table) + *weibull.calm_count, 5699);
    double east = 0;
    for (const auto& row : weibull._info.table) east += row[4];
    EXPECT_EQ(east, sum(weibull._info.table));

    // The pairs may come in var instead, as (scale, shape) one after the other: the same
    // samples from the same draws.
    const std::vector<double> freq16(16, 0.0625);
    std::vector<double> pairs;
    zephra::WeibullFactors factors;
    for (int j = 0; j < 16; ++j) {
        factors.push_back({2.0 + j, 1.5});
        pairs.insert(pairs.end(), {2.0 + j, 1.5});
    }
    ZephraAxes inOption, inVar;
    // Reseeding before each call makes both draws identical, so the two tables can be compared
    // exactly.
    numeric::seedRandom(3);
    inOption._init_plot(dir16, {}, {{"weibull_factors", factors}, {"frequency", freq16}});
    numeric::seedRandom(3);
    inVar._init_plot(dir16, pairs, {{"weibull_factors", true}, {"frequency", freq16}});
    EXPECT_EQ(sum(inVar._info.table), 10000);
    EXPECT_EQ(inVar._info.bins, inOption._info.bins);
    EXPECT_EQ(inVar._info.table, inOption._info.table);

    // Switched off: the samples are measured ones and the frequency stays with the mode.
    for (const char* name : {"weibull_factors", "mean_values"}) {
        ZephraAxes off;
        Options options{{"frequency", std::vector<double>{1.0}}, {"nsector", 4}};
        options.set(name, false);
        // The false option is consumed rather than handed back, while frequency stays in rest.
        const zephra::RosePlan plan = off._init_plot({0, 90}, {1, 2}, options);
        EXPECT_EQ(sum(off._info.table), 2);
        EXPECT_TRUE(plan.rest.has({"frequency"}));
        EXPECT_FALSE(plan.rest.has({name}));
    }
}

}  // namespace
