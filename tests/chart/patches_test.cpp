/*
 * Tests how BarSet reduces bars narrower than a device pixel before drawing. The first test checks
 * deviceRects on small hand-made cases, under a projection of one pixel per x unit. The second
 * draws thousands of grouped bars in two strips through paintedInStrips and compares the image
 * with drawing every bar into its own pixel column. The third checks that bars built from category
 * heights give the same rectangles and data bounds as the same bars listed one by one.
 */
#include "chart/artists/patches.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <limits>
#include <random>

#include "painting.h"

using namespace chart;

namespace {
// One pixel per unit of x over [0, 10]; ten pixels per unit of y over [0, 10] (y up).
const CartesianProjection kProj(Scale1D{0, 10, 0, 10}, Scale1D{0, 10, 100, 0});
// The area covers the whole projected range, 10 px wide and 100 px tall, so no case is clipped.
const QRectF kArea(0, 0, 10, 100);
const Theme kTheme;

// A fill with no edge, which the reduction cases need, since an edge keeps every bar as its own
// rectangle.
PatchStyle faceOnly() {
    PatchStyle s;
    s.face = Qt::red;
    return s;
}
}  // namespace

TEST(BarReduction, BarsNarrowerThanAPixelFillTheirColumnOnceAtTheirFullExtent) {
    const double nan = std::nan("");
    using Bars = std::vector<BarSet::Bar>;
    struct Case {
        const char* name;
        Bars bars;
        std::vector<QRectF> rects;
    };
    // Rectangles are in device pixels with y 0 at 100 and y 10 at 0, so a bar from 0 to 7 spans y
    // 30 to 100; the wide bar 2.2 to 4.6 of height 3.04 snaps to x 2 to 5 and a top of 69.6
    // rounded to 70.
    const Case cases[] = {
        {"successive narrow bars of a column merge to their tallest",
         {{0.1, 0.3, 0, 2}, {0.4, 0.6, 0, 7}, {0.7, 0.9, 0, 4}},
         {QRectF(0, 30, 1, 70)}},
        {"a wide bar snaps to whole pixels", {{2.2, 4.6, 0, 3.04}}, {QRectF(2, 70, 3, 30)}},
        {"a narrow bar that would snap to nothing keeps its column",
         {{6.55, 6.7, 0, 1}},
         {QRectF(6, 90, 1, 10)}},
        {"above and below zero in one column",
         {{7.1, 7.3, 0, 2}, {7.6, 7.9, 0, -1}},
         {QRectF(7, 80, 1, 30)}},
        {"each column its own; nothing for NaN or zero height",
         {{8.1, 8.3, 0, 2}, {8.4, 8.5, 0, nan}, {9.1, 9.2, 0, 0}, {9.3, 9.4, 0, 3}},
         {QRectF(8, 80, 1, 20), QRectF(9, 70, 1, 30)}},
        {"a wide bar between narrow ones of one column keeps all three in order",
         {{1.1, 1.2, 0, 2}, {0.4, 2.4, 0, 1}, {1.5, 1.6, 0, 5}},
         {QRectF(1, 80, 1, 20), QRectF(0, 90, 2, 10), QRectF(1, 50, 1, 50)}},
    };
    const DrawContext ctx{kProj, kArea, 72, kTheme, kArea};
    for (const Case& c : cases) {
        const BarSet set(c.bars, faceOnly());
        EXPECT_EQ(set.deviceRects(ctx), c.rects) << c.name;
    }
    // With an edge every bar keeps its own outline.
    PatchStyle edged = faceOnly();
    edged.edge = Qt::black;
    // The three narrow bars of column 0 stay three rectangles once an edge is set.
    EXPECT_EQ(BarSet(cases[0].bars, edged).deviceRects(ctx).size(), 3u);
}

// Many bars of two series over few pixels, as grouped bars lie: the reduced drawing must
// fill exactly the pixels that filling every bar in its own column fills.
TEST(BarReduction, LooksLikeDrawingEveryBar) {
    const QSize size(140, 100);
    const QRectF area(10, 0, 120, 100);
    // 3000 categories over 120 px put 25 categories in each pixel column, and with two series that
    // is 50 bars.
    const int categories = 3000;
    const CartesianProjection proj(Scale1D{-0.5, categories - 0.5, 10, 130},
                                   Scale1D{-50, 100, 100, 0});
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> h(-40, 95);
    std::vector<std::unique_ptr<BarSet>> sets;
    const QColor colours[] = {Qt::blue, QColor(255, 127, 14)};
    for (int s = 0; s < 2; ++s) {
        std::vector<BarSet::Bar> bars;
        for (int c = 0; c < categories; ++c) {
            // Series 0 spans c - 0.4 to c and series 1 spans c to c + 0.4, side by side around
            // each category.
            const double x0 = c - 0.4 + 0.4 * s;
            bars.push_back({x0, x0 + 0.4, 0, h(rng)});
        }
        PatchStyle st;
        st.face = colours[s];
        sets.push_back(std::make_unique<BarSet>(std::move(bars), st));
    }

    // The reference fills the whole pixel column under each bar's centre, with top and bottom
    // rounded to whole pixels, in series order.
    QImage every(size, QImage::Format_RGB32);
    every.fill(Qt::white);
    {
        QPainter p(&every);
        p.setPen(Qt::NoPen);
        for (const auto& set : sets) {
            p.setBrush(set->color());
            for (const BarSet::Bar& b : set->bars()) {
                const QRectF r = proj.mapRect(b.x0, b.y0, b.x1, b.y1);
                const double col = std::floor(r.center().x());
                p.drawRect(QRectF(QPointF(col, std::round(r.top())),
                                  QPointF(col + 1, std::round(r.bottom()))));
            }
        }
    }
    // Strips of 37 and 63 rows with antialiasing on, each with a context whose last field is the
    // strip, so exact equality also shows there is no seam where the strips meet.
    const QImage drawn =
        chart_test::paintedInStrips(size, {QRect(0, 0, 140, 37), QRect(0, 37, 140, 63)}, QRectF(),
                                    true, [&](QPainter& p, const QRect& strip) {
                                        const DrawContext ctx{proj, area, 100, kTheme, strip};
                                        for (const auto& set : sets) set->draw(p, ctx);
                                    });
    EXPECT_EQ(drawn, every);
    // The 3000 bars of one series must reduce to fewer than 400 rectangles over the 120 columns.
    EXPECT_LT(sets[0]->deviceRects({proj, area, 100, kTheme, area}).size(), 400u);
}

// Category bars are reduced a pixel column at a time; the same bars given one by one go bar
// by bar. Both must fill the same rectangles and report the same extent.
TEST(BarReduction, CategoryBarsMatchTheSameBarsGivenOneByOne) {
    const double inf = std::numeric_limits<double>::infinity();
    const int n = 20000;
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> h(-40, 95);
    std::uniform_int_distribution<int> kind(0, 99);
    // About 5% of heights are NaN, 3% are zero and the rest are uniform in -40 to 95; with
    // extremes, k == 99 (1%) becomes infinity or 1e308 with even odds.
    const auto heights = [&](bool extremes) {
        std::vector<double> v(n);
        for (double& x : v) {
            const int k = kind(rng);
            x = k < 5 ? std::nan("") : k < 8 ? 0.0 : h(rng);
            if (extremes && k == 99) x = kind(rng) < 50 ? inf : 1e308;
        }
        return v;
    };
    struct Case {
        const char* name;
        Scale1D x, y;
        bool extremes;
    };
    // The cases vary the x scale from about 0.006 px per bar to 5 px, reverse x, and put y up on
    // screen in one case (0 to 100 px for -50 to 100).
    const Case cases[] = {
        {"many bars a column", Scale1D{-0.5, n - 0.5, 10, 130}, Scale1D{-50, 100, 100, 0}, false},
        {"x axis reversed", Scale1D{n - 0.5, -0.5, 10, 130}, Scale1D{-50, 100, 100, 0}, false},
        {"a few bars a column", Scale1D{-0.5, n - 0.5, 0, 9000}, Scale1D{-50, 100, 0, 100}, false},
        {"bars wider than a pixel", Scale1D{-0.5, 99.5, 0, 500}, Scale1D{-50, 100, 100, 0}, false},
        {"infinite and unmappable heights", Scale1D{-0.5, n - 0.5, 10, 130},
         Scale1D{-50, 100, 100, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarSet::CategoryBars cat;
        cat.half = 0.4;
        cat.offset = 0.2;
        cat.width = 0.2;
        cat.heights = heights(c.extremes);
        const BarSet byCategory(cat, faceOnly());
        // oneByOne gets the explicit bars that byCategory expands to, so the two sets hold
        // identical bars and differ only in how they are reduced.
        const BarSet oneByOne(byCategory.bars(), faceOnly());
        const CartesianProjection proj(c.x, c.y);
        const QRectF area(0, 0, 140, 100);
        const DrawContext ctx{proj, area, 100, kTheme, area};
        EXPECT_EQ(byCategory.deviceRects(ctx), oneByOne.deviceRects(ctx));
        const auto a = byCategory.dataBounds(), b = oneByOne.dataBounds();
        // Both sets must report bounds despite NaN and infinite heights, and the four bounds must
        // match exactly.
        ASSERT_TRUE(a && b);
        EXPECT_EQ(std::vector<double>({a->x0, a->x1, a->y0, a->y1}),
                  std::vector<double>({b->x0, b->x1, b->y0, b->y1}));
    }
}
