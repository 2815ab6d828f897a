/*
 * Tests the wind-rose plot area end to end: how it is made and registered, how a drawing prepares
 * the samples into a sector histogram record (_info), a calm count and per-bin colours before any
 * wedge is drawn, how bar and box place stacked rectangles, and how the outer radius, ring labels
 * and legend follow the last record. patches_list keeps one handle per value bin for the legend,
 * and cla clears each drawing but keeps the fixed radius and the ring-label angle. The failure
 * cases check what the area still holds after each kind of error.
 */
#include "zephra/zephra_axes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>

#include "chart/artists/disc.h"
#include "chart/artists/patches.h"
#include "chart/axes/projection_registry.h"
#include "chart/errors.h"
#include "chart/plot/polar_items.h"
#include "chart/style/color.h"
#include "tests/zephra/expect_error.h"
#include "zephra/constants.h"
#include "zephra/errors.h"

namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using zephra::Options;
using zephra::ZephraAxes;

// Every rectangle artist of the area in drawing order; legend swatches are not artists, so they
// never appear here.
std::vector<const chart::Rectangle*> rectangles(const ZephraAxes& ax) {
    std::vector<const chart::Rectangle*> out;
    for (const auto& a : ax.artists())
        if (const auto* r = dynamic_cast<const chart::Rectangle*>(a.get())) out.push_back(r);
    return out;
}

// The first disc artist, or null when no calm disc was drawn.
const chart::Disc* calmDisc(const ZephraAxes& ax) {
    for (const auto& a : ax.artists())
        if (const auto* d = dynamic_cast<const chart::Disc*>(a.get())) return d;
    return nullptr;
}

// Total of a record's table, used to compare normed and counted tables.
double tableSum(const zephra::SectorHistogram& h) {
    double sum = 0;
    for (const auto& row : h.table) sum = std::accumulate(row.begin(), row.end(), sum);
    return sum;
}

// The four-sector worked example of the sector histogram: table [4,0,0,0], [1,1,1,0],
// [1,1,0,1] over the edges 0, 2, 4.
const std::vector<double> kDir{0, 44.9, 45, 90, 315, 360, 400, 405, 410, 200, -1, 270, 180};
// With edges 0, 2, 4 and four sectors the table holds 4 + 3 + 3 = 10 of these 13 samples; the
// other three fall in no cell.
const std::vector<double> kVar{1, 2, 3.9, 4, 0, 10, 1, 1, 1, -0.5, 1, 5, 2};
// setDefault keeps any bins or nsector the caller already put in more.
Options example(Options more = {}) {
    more.setDefault({"bins"}, std::vector<double>{0, 2, 4});
    more.setDefault({"nsector"}, 4);
    return more;
}

TEST(ZephraAxes, NewAreaIsACompassInANewCurrentFigure) {
    auto ax = ZephraAxes::from_ax();
    const auto fig = chart::currentFigure();
    // A new area makes an 8 × 8 inch figure at 80 dpi with a white face and edge, and becomes its
    // only area.
    EXPECT_EQ(fig->sizeInches(), QSizeF(8, 8));
    EXPECT_EQ(fig->dpi(), 80);
    EXPECT_EQ(fig->faceColor(), QColor(Qt::white));
    EXPECT_EQ(fig->edgeColor(), QColor(Qt::white));
    ASSERT_EQ(fig->axes().size(), 1u);
    EXPECT_EQ(fig->axes()[0].get(), ax.get());
    EXPECT_EQ(ax->rect(), QRectF(0.1, 0.1, 0.8, 0.8));
    EXPECT_TRUE(ax->equalAspect());
    // Compass labels go counterclockwise from east at 0 degrees, so north sits at 90, the top.
    EXPECT_THAT(ax->thetaAnglesDeg(), ElementsAre(0, 45, 90, 135, 180, 225, 270, 315));
    EXPECT_EQ(ax->thetaLabels(), QStringList({"E", "N-E", "N", "N-W", "W", "S-W", "S", "S-E"}));
    EXPECT_EQ(ax->radii_angle(), 67.5);
    EXPECT_FALSE(ax->fixedRmax());
    EXPECT_TRUE(ax->_info.empty());
    EXPECT_TRUE(ax->patches_list.empty());
    // No drawing yet: no record, no legend handles and no calm count.
    EXPECT_FALSE(ax->calm_count);

    // A given area comes back as it is, and no figure is made.
    EXPECT_EQ(ZephraAxes::from_ax(ax, nullptr, 50.0).get(), ax.get());
    EXPECT_EQ(chart::currentFigure(), fig);
    EXPECT_FALSE(ax->fixedRmax());

    // In a given figure, with the constructor's options.
    auto other =
        ZephraAxes::from_ax(nullptr, fig, 12.0, QStringList{"a", "b"}, QRectF(0.2, 0.2, 0.5, 0.5));
    EXPECT_EQ(fig->axes().size(), 2u);
    EXPECT_EQ(other->fixedRmax(), 12.0);
    EXPECT_EQ(other->thetaLabels(), QStringList({"a", "b"}));
    EXPECT_EQ(other->rect(), QRectF(0.2, 0.2, 0.5, 0.5));
    expectError<chart::OptionError>(
        [] {
            // Options the constructor doesn't know are refused by name.
            ZephraAxes(QRectF(0, 0, 1, 1), {{"rmx", 3.0}});
        },
        "Unknown property 'rmx' for a wind-rose plot area");
}

TEST(ZephraAxes, HeldAreaKeepsItsFigure) {
    // The weak pointer only observes the figure, so it expires once nothing else holds it.
    std::weak_ptr<chart::Figure> fig;
    {
        auto ax = ZephraAxes::from_ax();
        fig = chart::currentFigure();
        // Once a new figure is current, only the area keeps the old one alive; leaving the block
        // drops the area and frees it.
        chart::newFigure();  // no longer current
        EXPECT_FALSE(fig.expired());
        ax->bar(kDir, kVar, example());
    }
    EXPECT_TRUE(fig.expired());
}

TEST(ZephraAxes, RegisteredOnceAsTheProjectionZephra) {
    // initialise registers the projection; a second call does not throw.
    zephra::initialise();
    zephra::initialise();  // a second initialisation changes nothing
    EXPECT_TRUE(chart::hasProjection("zephra"));
    // Areas made through the registry take constructor options such as rmax, but a drawing option
    // like bins is refused.
    auto ax = chart::makeAxes<ZephraAxes>("zephra", QRectF(0.1, 0.1, 0.8, 0.8), {{"rmax", 5.0}});
    EXPECT_EQ(ax->fixedRmax(), 5.0);
    EXPECT_THROW(chart::makeAxes("zephra", QRectF(0, 0, 1, 1), {{"bins", 3}}), chart::OptionError);
    // A second registration under the same name is refused.
    EXPECT_THROW(chart::registerProjection("zephra", nullptr), chart::OptionError);
}

TEST(ZephraAxes, RingLabelsFollowTheOuterRadius) {
    const struct {
        double R;
        QStringList labels;
    } cases[] = {
        {10, {"2", "4", "6", "8", "10"}},
        {25, {"5", "10", "15", "20", "25"}},
        {7, {"1.4", "2.8", "4.2", "5.6", "7.0"}},
        {12.5, {"2.5", "5.0", "7.5", "10.0", "12.5"}},
    };
    ZephraAxes ax;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.R);
        // R drives both the five ring radii and their labels; a labels option passed to
        // set_radii_angle does not override them, and the angle stays at its default of 67.5.
        ax.setRmax(c.R);
        ax.set_radii_angle({{"labels", QStringList{"x"}}});
        EXPECT_EQ(ax.radialGridLabels(), c.labels);
        EXPECT_DOUBLE_EQ(ax.radialGridRadii().back(), c.R);
        EXPECT_EQ(ax.radialLabelAngleDeg(), 67.5);
    }
    // A new angle stays for later drawings; text options go to the labels.
    ax.set_radii_angle({{"angle", 45.0}, {"fontsize", 7.0}});
    ax.bar(kDir, kVar, example());
    EXPECT_EQ(ax.radii_angle(), 45);
    EXPECT_EQ(ax.radialLabelAngleDeg(), 45);
    // A text option with an unusable value is refused by the chart layer.
    EXPECT_THROW(ax.set_radii_angle({{"fontsize", "big"}}), chart::OptionError);
}

TEST(ZephraAxes, InitPlotBinsColoursAndAngles) {
    ZephraAxes ax;
    const std::vector<double> var{0, 2.5, 10, 7};
    const std::vector<double> dir(var.size(), 90);

    // bins 3 gives three edges over the values 0 to 10; the record adds an open top edge of
    // infinity, so the last bin has no upper limit.
    auto p = ax._init_plot(dir, var, {{"bins", 3}});
    EXPECT_THAT(p.binning.edges, ElementsAre(0, 5, 10));
    EXPECT_THAT(ax._info.bins, ElementsAre(0, 5, 10, INFINITY));
    EXPECT_EQ(p.nbins(), 3u);
    // Sixteen sectors by default; sector j sits at π/2 − j × 2π/16, so sector 4 (east) is at 0 and
    // sector 12 (west) at −π.
    EXPECT_EQ(p.nsector(), 16);
    EXPECT_EQ(p.angles.size(), 16u);
    EXPECT_DOUBLE_EQ(p.angles[4], 0);
    EXPECT_DOUBLE_EQ(p.angles[12], -M_PI);
    // Colours default to even samples of jet across the bins, from jet(0) to jet(1).
    EXPECT_EQ(p.colors, ZephraAxes::_colors(zephra::ColorMap::jet(), 3));
    EXPECT_EQ(p.colors.front(), chart::jet(0));
    EXPECT_EQ(p.colors.back(), chart::jet(1));

    p = ax._init_plot(dir, var, {});  // six edges from the data by default
    EXPECT_EQ(p.binning.edges.size(), 6u);
    EXPECT_EQ(p.binning.edges.back(), 10);
    // All samples point at 90 degrees, column 4; only 10, the largest, reaches the last bin, which
    // starts at 10.
    EXPECT_EQ(ax._info.table.back()[4], 1);  // only the largest value in the last bin

    // One colour fills every bin, cmap goes unused and zorder is taken out, so nothing is handed
    // back.
    p = ax._init_plot(dir, var, {{"colors", "black"}, {"cmap", "jet"}, {"zorder", 3.0}});
    EXPECT_EQ(p.colors, std::vector<QColor>(6, QColor(Qt::black)));
    EXPECT_TRUE(p.rest.empty());

    p = ax._init_plot(dir, var,
                      {{"bins", std::vector<double>{0, 5}},
                       {"colors", QStringList{"red", "#00ff00"}},
                       {"nsector", 36},
                       {"opening", 0.5}});
    EXPECT_EQ(p.colors, std::vector<QColor>({Qt::red, QColor(0, 255, 0)}));
    ASSERT_EQ(p.angles.size(), 36u);
    // 36 sectors step clockwise from north by 2π/36 = π/18.
    EXPECT_DOUBLE_EQ(p.angles[1], M_PI / 2 - M_PI / 18);
    EXPECT_TRUE(p.rest.has({"opening"}));  // the mode's own option is handed back

    p = ax._init_plot(dir, var, {{"nsector", 4}, {"cmap", zephra::ColorMap::jet()}});
    EXPECT_THAT(p.angles, ElementsAre(M_PI / 2, 0, -M_PI / 2, -M_PI));

    // A colour list of the wrong length leaves the last record as it was.
    const auto before = ax._info.table;
    expectError<zephra::InvalidValueError>(
        [&] {
            // Three colours for the six default bins.
            ax._init_plot(dir, var, {{"colors", QStringList{"red", "blue", "green"}}});
        },
        "colors and bins must have same length");
    EXPECT_EQ(ax._info.table, before);
    expectError<zephra::InvalidValueError>(
        [&] {
            ax._init_plot(dir, {1, 2}, {});
        },
        "var and direction must have same length");
    // A map by name, in any case, reversed with "_r"; an unknown name lists the known ones.
    p = ax._init_plot(dir, var, {{"bins", 3}, {"cmap", "Viridis_r"}});
    EXPECT_EQ(p.colors,
              std::vector<QColor>({QColor(0xfde725), QColor(0x21918c), QColor(0x440154)}));
    expectError<chart::OptionError>(
        [&] {
            ax._init_plot(dir, var, {{"cmap", "rainbow"}});
        },
        "Unknown colour map 'rainbow': the known ones are jet, viridis, magma, inferno, plasma, "
        "cividis, turbo, Blues, Greens, Greys, Oranges, Purples, Reds, BuGn, BuPu, GnBu, OrRd, "
        "PuBu, PuBuGn, PuRd, RdPu, YlGn, YlGnBu, YlOrBr, YlOrRd (add _r to reverse one)");
    // Given colours win in every form: the colour map is not even read.
    for (const Options& given :
         {Options{{"colors", "black"}, {"cmap", "viridis"}},
          Options{{"colors", QStringList{"k", "k", "k", "k", "k", "k"}}, {"cmap", "no map"}},
          Options{{"colors", QColor(Qt::black)}, {"cmap", 3}}})
        EXPECT_EQ(ax._init_plot(dir, var, given).colors, std::vector<QColor>(6, Qt::black));
}

TEST(ZephraAxes, CalmCounts) {
    // Six values with one below 0.5 give one calm, or 100/6 when normed, since the calm count is
    // then a percentage of all samples; a limit of 1 also takes the 1, a negative limit takes
    // none, and a NaN value counts as calm. The table holds the rest, or sums to 100 when normed.
    const struct {
        std::vector<double> var;
        double limit;
        bool normed;
        double calms;
    } cases[] = {
        {{0.2, 1, 2, 3, 4, 5}, 0.5, false, 1}, {{0.2, 1, 2, 3, 4, 5}, 0.5, true, 100.0 / 6},
        {{0.2, 1, 2, 3, 4, 5}, 1, false, 2},  // equal to the limit is calm
        {{0.2, 1, 2, 3, 4, 5}, -1, false, 0},  {{NAN, 1, 2}, 0.5, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        ZephraAxes ax;
        const std::vector<double> dir(c.var.size(), 10);
        const auto p = ax._init_plot(dir, c.var, {{"calm_limit", c.limit}, {"normed", c.normed}});
        ASSERT_TRUE(ax.calm_count);
        EXPECT_DOUBLE_EQ(*ax.calm_count, c.calms);
        EXPECT_DOUBLE_EQ(tableSum(ax._info),
                         c.normed ? 100 : static_cast<double>(c.var.size()) - c.calms);
    }
    // The edges come from all samples, calms included.
    ZephraAxes ax;
    // Edges run from 0.2 to 5 in steps of (5 − 0.2) / 5 = 0.96, so the calm value 0.2 sets the
    // lowest edge.
    const auto p =
        ax._init_plot(std::vector<double>(6, 0), {0.2, 1, 2, 3, 4, 5}, {{"calm_limit", 0.5}});
    EXPECT_THAT(p.binning.edges,
                ElementsAre(0.2, DoubleNear(1.16, 1e-12), DoubleNear(2.12, 1e-12),
                            DoubleNear(3.08, 1e-12), DoubleNear(4.04, 1e-12), 5.0));
    // Without a calm limit the count stays what it was.
    ax._init_plot({0}, {1}, {});
    // The previous call's calm count of 1 stays.
    EXPECT_EQ(ax.calm_count, 1.0);
}

TEST(ZephraAxes, BarDrawsEveryCellInSectorThenBinOrder) {
    ZephraAxes ax;
    ax.bar(kDir, kVar,
           example({{"edgecolor", "white"}, {"facecolor", "pink"}, {"linewidth", 2.0}}));
    const auto rects = rectangles(ax);
    ASSERT_EQ(rects.size(), 12u);  // 4 sectors x 3 bins, empty cells included
    const std::vector<std::vector<double>> table{{4, 0, 0, 0}, {1, 1, 1, 0}, {1, 1, 0, 1}};
    EXPECT_EQ(ax._info.table, table);
    const auto colors = ZephraAxes::_colors(zephra::ColorMap::jet(), 3);
    // Each wedge spans 0.8 of the sector width π/2, centred on the sector angle.
    const double w = 0.8 * M_PI / 2;
    const double angles[] = {M_PI / 2, 0, -M_PI / 2, -M_PI};
    for (std::size_t k = 0; k < rects.size(); ++k) {
        const std::size_t j = k / 3, i = k % 3;
        SCOPED_TRACE(k);
        const chart::Rectangle& r = *rects[k];
        EXPECT_DOUBLE_EQ(r.x(), angles[j] - w / 2);
        EXPECT_DOUBLE_EQ(r.width(), w);
        double s = 0;
        for (std::size_t below = 0; below < i; ++below) s += table[below][j];
        // Each rectangle's base is the sum of the bins below it in its sector, since there are no
        // calms here.
        EXPECT_EQ(r.y(), s);
        EXPECT_EQ(r.height(), table[i][j]);
        // Lower bins get a higher z order: ZBASE + 3 for bin 0 down to ZBASE + 1.
        EXPECT_EQ(r.zOrder, zephra::ZBASE + 3 - static_cast<int>(i));
        EXPECT_EQ(r.style().face, colors[i]);  // facecolor is ignored
        EXPECT_EQ(r.style().edge, QColor(Qt::white));
        EXPECT_EQ(r.style().edgeWidthPt, 2.0);
    }
    // The legend handles are sector 0's three cells, one per bin, in bin order.
    EXPECT_THAT(ax.patches_list, ElementsAre(rects[0], rects[1], rects[2]));
    EXPECT_FALSE(calmDisc(ax));
    // The outer radius is the largest sector total, with five rings.
    EXPECT_EQ(ax.fixedRmax(), 6.0);
    EXPECT_EQ(ax.rmax(), 6.0);
    EXPECT_EQ(ax.radialGridLabels(), QStringList({"1.2", "2.4", "3.6", "4.8", "6.0"}));

    // Sixteen sectors, six default edges: 96 pieces 18 degrees wide, no edge by default.
    ZephraAxes rose;
    std::vector<double> dir, var;
    for (int k = 0; k < 400; ++k) {
        dir.push_back(k * 0.9);
        var.push_back(k % 13);
    }
    rose.bar(dir, var);
    const auto pieces = rectangles(rose);
    // 16 × 6 cells, each drawn even when empty.
    ASSERT_EQ(pieces.size(), 96u);
    // 0.8 × 2π/16 = π/10, which is 18 degrees.
    EXPECT_DOUBLE_EQ(pieces[0]->width(), M_PI / 10);
    // Without an edgecolor the rectangles get no edge.
    EXPECT_FALSE(pieces[0]->style().edge);
    // Bin 0 at −994 and bin 5 at −999 fit ZBASE + 6 − bin with ZBASE at −1000.
    EXPECT_EQ(pieces[0]->zOrder, -994);
    EXPECT_EQ(pieces[5]->zOrder, -999);
    EXPECT_EQ(rose.patches_list.size(), 6u);
}

TEST(ZephraAxes, WidthsOfBarAndBox) {
    // opening scales the sector width π/2: 0 gives 0 and 1.5 gives 0.75π. Box widths depend only
    // on the bin, from 0 to π/16, and with a single bin only the width 0 is left.
    const struct {
        const char* mode;
        Options options;
        std::vector<double> widths;  // per value bin
    } cases[] = {
        {"bar", example({{"opening", 0.0}}), {0, 0, 0}},
        {"bar", example({{"opening", 1.5}}), {0.75 * M_PI, 0.75 * M_PI, 0.75 * M_PI}},
        {"box", example(), {0, M_PI / 32, M_PI / 16}},
        {"box", example({{"bins", std::vector<double>{0}}}), {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ZephraAxes ax;
        if (std::string(c.mode) == "bar")
            ax.bar(kDir, kVar, c.options);
        else
            ax.box(kDir, kVar, c.options);
        const auto rects = rectangles(ax);
        ASSERT_EQ(rects.size(), 4 * c.widths.size());
        for (std::size_t k = 0; k < rects.size(); ++k) {
            // Cell k belongs to bin k % nbins and sector k / nbins, and every wedge stays centred
            // on its sector angle.
            EXPECT_DOUBLE_EQ(rects[k]->width(), c.widths[k % c.widths.size()]);
            EXPECT_DOUBLE_EQ(rects[k]->x() + rects[k]->width() / 2,
                             M_PI / 2 - static_cast<double>(k / c.widths.size()) * M_PI / 2);
        }
    }
    // box has no opening of its own: it goes to the rectangles, which refuse it.
    ZephraAxes ax;
    expectError<chart::OptionError>(
        [&] {
            ax.box(kDir, kVar, example({{"opening", 0.5}}));
        },
        "Unknown property 'opening' for a rectangle");
}

// Wedges narrower than the default rose's (0.8 of 22.5 degrees) get a white edge thinner in
// proportion; wider ones, and an edge width the caller gives, are left as they are.
TEST(ZephraAxes, NarrowWedgesGetThinnerEdges) {
    // The edge width is 1 point times the wedge width over 0.8 × 2π/16 when that ratio is below 1:
    // 36 sectors give 16/36, opening 0.4 at 16 sectors gives 0.5, and a negative opening counts by
    // its size. Box widths 0, π/32 and π/16 give 0, 0.3125 and 0.625, while a given lw is kept.
    const struct {
        const char* mode;
        Options options;
        std::vector<double> edgePt;  // per value bin
    } cases[] = {
        {"bar", {{"nsector", 16}}, {1, 1, 1}},
        {"bar", {}, {1, 1, 1}},  // four sectors
        {"bar", {{"nsector", 36}}, {16.0 / 36, 16.0 / 36, 16.0 / 36}},
        {"bar", {{"nsector", 360}}, {16.0 / 360, 16.0 / 360, 16.0 / 360}},
        {"bar", {{"nsector", 16}, {"opening", 0.4}}, {0.5, 0.5, 0.5}},
        {"bar", {{"nsector", 16}, {"opening", -0.4}}, {0.5, 0.5, 0.5}},
        {"bar", {{"nsector", 360}, {"lw", 2.0}}, {2, 2, 2}},
        {"box", {}, {0, 0.3125, 0.625}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ZephraAxes ax;
        Options o = c.options;
        // Every case sets a white edge, so the widths compared are the ones the area chose.
        o.set("edgecolor", "white");
        if (std::string(c.mode) == "bar")
            ax.bar(kDir, kVar, example(o));
        else
            ax.box(kDir, kVar, example(o));
        const auto rects = rectangles(ax);
        ASSERT_FALSE(rects.empty());
        for (std::size_t k = 0; k < rects.size(); ++k)
            EXPECT_DOUBLE_EQ(rects[k]->style().edgeWidthPt, c.edgePt[k % c.edgePt.size()]) << k;
    }
}

TEST(ZephraAxes, CalmsStartEveryStackAtTheCalmRadius) {
    // 200 samples, 20 of them calm, normed: a calm disc of radius 10 under the stacks.
    std::vector<double> dir, var;
    for (int k = 0; k < 200; ++k) {
        dir.push_back((k * 37) % 360);
        var.push_back(k < 20 ? 0.1 : 1 + k % 7);
    }
    ZephraAxes ax;
    ax.bar(dir, var, {{"calm_limit", 0.5}, {"normed", true}});
    // Normed, the calm count is a percentage of all 200 samples, 20 / 200 × 100 = 10, while the
    // table is normed to 100 over the other 180.
    EXPECT_DOUBLE_EQ(*ax.calm_count, 10);
    EXPECT_NEAR(tableSum(ax._info), 100, 1e-9);
    const chart::Disc* disc = calmDisc(ax);
    ASSERT_TRUE(disc);
    EXPECT_EQ(disc->radius(), 10);
    EXPECT_EQ(disc->centre(), QPointF(0, 0));
    EXPECT_EQ(disc->style().face, QColor(Qt::red));
    EXPECT_EQ(disc->style().alpha, 0.4);
    EXPECT_EQ(ax.artists().front().get(), disc);  // drawn first
    // Bin 0 of the six default bins has z order ZBASE + 6; its cells start on the disc rim at 10.
    for (const auto* r : rectangles(ax))
        if (static_cast<int>(r->zOrder) == zephra::ZBASE + 6) {
            EXPECT_EQ(r->y(), 10);
        }
    const double largest = zephra::largestSectorTotal(ax._info.table);
    // The fixed radius is the largest sector total, and rmax adds the calm radius on top.
    EXPECT_DOUBLE_EQ(*ax.fixedRmax(), largest);
    EXPECT_DOUBLE_EQ(ax.rmax(), largest + 10);

    // A second drawing keeps the outer radius of the first, plus the current calm count.
    ax.cla();
    ax.bar(dir, var, {{"calm_limit", 0.5}});
    // Not normed this time, the 20 calms count as 20 and add to the radius fixed by the first
    // drawing.
    EXPECT_DOUBLE_EQ(ax.rmax(), largest + 20);

    // A calm limit below every value: no disc, stacks from 0, no larger radius.
    ZephraAxes none(QRectF(0.1, 0.1, 0.8, 0.8), {{"rmax", 0.0}});
    none.bar(dir, var, {{"calm_limit", -1.0}});
    EXPECT_EQ(none.calm_count, 0.0);
    EXPECT_FALSE(calmDisc(none));
    EXPECT_DOUBLE_EQ(none.rmax(), zephra::largestSectorTotal(none._info.table));
}

TEST(ZephraAxes, FailuresLeaveTheAreaAsTheirStepsSay) {
    ZephraAxes ax;
    ax.bar(kDir, kVar, example());
    // Artists after one successful drawing, compared against after each failure.
    const auto artists = ax.artists().size();

    // Edge colour as colour components: the record is this call's, nothing is drawn.
    expectError<zephra::InvalidValueError>(
        [&] {
            ax.bar(kDir, kVar,
                   example({{"bins", std::vector<double>{0, 5}},
                            {"calm_limit", 0.5},
                            {"edgecolor", QColor(255, 255, 255)}}));
        },
        "edgecolor must be a string color");
    // The failed call's own record stands: edges 0 and 5 plus the open top, and two calms, since 0
    // and −0.5 are at most 0.5.
    EXPECT_EQ(ax._info.bins.size(), 3u);
    EXPECT_EQ(ax.calm_count, 2.0);
    EXPECT_EQ(ax.artists().size(), artists);
    // patches_list is still that of the first drawing, three handles.
    EXPECT_EQ(ax.patches_list.size(), 3u);

    // A preparation that fails keeps nothing of its own, not even the calms it took out.
    expectError<zephra::InvalidValueError>(
        [&] {
            ax.bar(kDir, kVar, example({{"bins", std::vector<double>{3, 2}}, {"calm_limit", 1.5}}));
        },
        "bins must be non-decreasing numbers");
    EXPECT_EQ(ax.calm_count, 2.0);
    EXPECT_EQ(ax._info.bins.size(), 3u);

    // An option no rectangle takes fails at the first one, after the calm disc.
    expectError<chart::OptionError>(
        [&] {
            ax.bar(kDir, kVar, example({{"calm_limit", 0.5}, {"hatch", "//"}}));
        },
        "Unknown property 'hatch' for a rectangle");
    // Exactly one more artist: the calm disc was drawn before the first rectangle refused the
    // option.
    EXPECT_EQ(ax.artists().size(), artists + 1);
    EXPECT_TRUE(dynamic_cast<const chart::Disc*>(ax.artists().back().get()));
    expectError<chart::OptionError>(
        [&] {
            // An option holding a colour map is refused when it is passed down, and the message
            // names its type.
            ax.bar(kDir, kVar, example({{"cmap2", zephra::ColorMap::jet()}}));
        },
        "Property 'cmap2' holds a colour map, which a rectangle cannot take");
    expectError<zephra::InvalidValueError>(
        [&] {
            // box checks the lengths the same way bar does.
            ax.box({1, 2}, {1}, {});
        },
        "var and direction must have same length");
}

TEST(ZephraAxes, LegendOfTheValueBins) {
    ZephraAxes ax;
    // Before any drawing: a legend with no entries.
    chart::Legend& empty = ax.legend();
    EXPECT_TRUE(empty.entries().empty());
    EXPECT_EQ(ax.currentLegend(), &empty);

    ax.bar(kDir, kVar, example());
    const auto colors = ZephraAxes::_colors(zephra::ColorMap::jet(), 3);
    // Labels read each bin as [low : high) with one decimal by default and the open top as inf;
    // units follow after a space, an empty units adds nothing, and labels and handles options are
    // replaced by the area's own.
    const struct {
        Options options;
        QStringList labels;
    } cases[] = {
        {{}, {"[0.0 : 2.0)", "[2.0 : 4.0)", "[4.0 : inf)"}},
        {{{"decimal_places", 3}}, {"[0.000 : 2.000)", "[2.000 : 4.000)", "[4.000 : inf)"}},
        {{{"decimal_places", 0}, {"units", "m/s"}},
         {"[0 : 2) m/s", "[2 : 4) m/s", "[4 : inf) m/s"}},
        {{{"units", ""}, {"labels", QStringList{"x"}}, {"handles", 3}},
         {"[0.0 : 2.0)", "[2.0 : 4.0)", "[4.0 : inf)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.labels.front().toStdString());
        const chart::Legend& l = ax.legend(c.options);
        ASSERT_EQ(l.entries().size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(l.entries()[i].label, c.labels[static_cast<int>(i)]);
            const auto* swatch = dynamic_cast<const chart::Rectangle*>(l.entries()[i].handle);
            ASSERT_TRUE(swatch);
            EXPECT_EQ(swatch->style().face, colors[i]);
            EXPECT_EQ(swatch->style().edge, QColor(Qt::black));
            // Swatches are black-edged rectangles 0.2 wide at x 0, in the bin colour.
            EXPECT_EQ(swatch->width(), 0.2);
            EXPECT_EQ(swatch->x(), 0);
        }
        EXPECT_EQ(l.legendSpec().loc, chart::LegendLoc::LowerLeft);
    }
    // The swatches are not items of the area.
    EXPECT_EQ(rectangles(ax).size(), 12u);

    // set_legend: a small negative border pad unless given, entries of 8 points, the title
    // at the legend's own size.
    const chart::Legend& set = ax.set_legend({{"title", "Wind speed (m/s)"}});
    EXPECT_EQ(set.legendSpec().borderPad, -0.1);
    // Entries use 8 points and the title the theme's legend size, unless given.
    EXPECT_EQ(set.legendSpec().fontSizePt, 8.0);
    EXPECT_EQ(set.legendSpec().title, "Wind speed (m/s)");
    EXPECT_EQ(set.legendSpec().titleFontSizePt, chart::Theme::current().legendSizePt);
    const chart::Legend& padded = ax.set_legend({{"borderaxespad", 0.5}, {"loc", "upper right"}});
    // A given border pad and loc replace the defaults.
    EXPECT_EQ(padded.legendSpec().borderPad, 0.5);
    EXPECT_EQ(padded.legendSpec().loc, chart::LegendLoc::UpperRight);

    // A second drawing without clearing: more swatches than labels, all handed over.
    ax.bar(kDir, kVar, example({{"bins", std::vector<double>{0, 5}}}));
    const chart::Legend& twice = ax.set_legend();
    ASSERT_EQ(twice.entries().size(), 5u);
    // Labels come from the latest record's two bins and go to the first two handles; the three
    // older handles get empty labels.
    EXPECT_EQ(twice.entries()[1].label, "[5.0 : inf)");
    EXPECT_EQ(twice.entries()[4].label, "");
    EXPECT_TRUE(twice.entries()[4].handle);

    // A negative lower edge with a tie rounds to the even digit.
    ax.cla();
    ax.bar({10}, {0}, {{"bins", std::vector<double>{-1.25, 0}}});
    EXPECT_EQ(ax.legend().entries()[0].label, "[-1.2 : 0.0)");
}

TEST(ZephraAxes, LegendFailuresKeepTheLegendItHad) {
    ZephraAxes ax;
    ax.bar(kDir, kVar, example());
    const chart::Legend* had = &ax.set_legend();
    for (const Options& bad : {Options{{"decimal_places", -1}}, Options{{"decimal_places", 1.5}}})
        expectError<zephra::InvalidValueError>([&] { ax.legend(bad); },
                                               "decimal_places must be a whole number from 0 up");
    expectError<chart::OptionError>(
        [&] {
            ax.legend({{"shadow", true}});
        },
        "Unknown property 'shadow' for a legend");
    // Each refused call leaves in place the legend made by set_legend.
    EXPECT_EQ(ax.currentLegend(), had);

    // Lines give their line colour; other items are refused.
    const auto line = chart::plot(ax, {0, 1}, {1, 1}, {{"color", "green"}});
    // A line pushed into patches_list by hand becomes a handle in its line colour.
    ax.patches_list.push_back(line.front());
    EXPECT_EQ(ax.legend().entries().back().handle->color(), chart::parseColor("green"));
    const chart::Legend* now = ax.currentLegend();
    ax.patches_list.push_back(&chart::disc(ax, QPointF(0, 0), 1, {{"color", "red"}}));
    // A disc as handle is refused, and the current legend stays the one built just before.
    expectError<zephra::UnsupportedItemError>([&] { ax.legend(); }, "Can't handle patches");
    // The handles are checked before the decimal places.
    expectError<zephra::UnsupportedItemError>(
        [&] {
            ax.set_legend({{"decimal_places", -1}});
        },
        "Can't handle patches");
    EXPECT_EQ(ax.currentLegend(), now);
}

TEST(ZephraAxes, ClearingKeepsTheFixedRadiusAndTheRingAngle) {
    ZephraAxes ax;
    ax.set_radii_angle({{"angle", 30.0}});
    ax.bar(kDir, kVar, example({{"calm_limit", 0.5}}));
    ax.set_legend();
    ax.setTitle("t");
    // cla drops drawings, legend, title, record and calm count, but keeps the outer radius fixed
    // by the drawing, the ring angle and the theta labels.
    ax.cla();
    EXPECT_TRUE(ax.artists().empty());
    EXPECT_FALSE(ax.currentLegend());
    EXPECT_TRUE(ax.title().isEmpty());
    EXPECT_TRUE(ax._info.empty());
    EXPECT_TRUE(ax.patches_list.empty());
    EXPECT_FALSE(ax.calm_count);
    EXPECT_EQ(ax.fixedRmax(), 5.0);  // north held 6 before its calm sample went
    EXPECT_EQ(ax.radii_angle(), 30);
    EXPECT_EQ(ax.thetaLabels().size(), 8);
}

TEST(ZephraOptions, HandedDownAndDiscarded) {
    Options o{
        {"bins", 6}, {"alpha", 0.5}, {"zorder", 2.0}, {"ax", static_cast<chart::Axes*>(nullptr)}};
    // Names that are not present, such as nothing, are skipped.
    zephra::discard(o, {"zorder", "nothing"});
    EXPECT_FALSE(o.has({"zorder"}));
    EXPECT_TRUE(o.holds<int>({"bins"}));  // a count stays a whole number
    // toChart refuses an option holding a plot area and names what would receive it.
    expectError<chart::OptionError>(
        [&] { zephra::toChart(o, "a rectangle"); },
        "Property 'ax' holds a plot area, which a rectangle cannot take");
    zephra::discard(o, {"ax"});
    const chart::Options down = zephra::toChart(o, "a rectangle");
    // bins and alpha remain, in their original order.
    ASSERT_EQ(down.items().size(), 2u);
    EXPECT_EQ(down.items()[0].name, "bins");
    ZephraAxes area;
    Options withArea{{"ax", &area}};
    // take returns the area pointer under its own type.
    EXPECT_EQ(withArea.take<chart::Axes*>({"ax"}), &area);
}

}  // namespace
