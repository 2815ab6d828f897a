#include "chart/artists/line.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <map>
#include <memory>
#include <random>

#include "chart/artists/artist_cache.h"
#include "chart/artists/line_reduction.h"
#include "chart/artists/pens.h"
#include "painting.h"

using namespace chart;

namespace {
// x in [0, 1] over 100 px, y in [0, 1] over 100 px (y up).
CartesianProjection unitProjection() {
    return CartesianProjection(Scale1D{0, 1, 0, 100}, Scale1D{0, 1, 100, 0});
}
const QRectF kArea(0, 0, 100, 100);

// The line of `x`, `y` drawn with `style`, reduced for one view.
ReducedLine reducedFor(const std::vector<double>& x, const std::vector<double>& y,
                       const LineStyle& style, const Projection& proj, const QRectF& area,
                       double dpi = 72.0, bool joinNarrowGaps = true) {
    return reduceLine(linePoints(x, y), style, {LineView{&proj, area, dpi, joinNarrowGaps}})
        .front();
}

// The pieces of a line of the default look, as reducedFor() gives them.
std::vector<std::vector<QPointF>> piecesOf(const std::vector<double>& x,
                                           const std::vector<double>& y, const Projection& proj,
                                           double dpi = 72.0, bool joinNarrowGaps = true) {
    return reducedFor(x, y, LineStyle{}, proj, kArea, dpi, joinNarrowGaps).pieces;
}
}  // namespace

TEST(LineReduction, KeepsFirstLowestHighestLastOfEveryColumnInOrder) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0.05, 0.95);
    const std::size_t n = 20000;
    std::vector<double> x(n), y(n);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = 0.1 + 0.8 * static_cast<double>(i) / static_cast<double>(n);  // 80 columns
        y[i] = u(rng);
    }
    const auto proj = unitProjection();
    // At 72 dpi the 1.5 pt pen is 1.5 px wide: 1-px columns. At 720 dpi it is 15 px wide and
    // the columns widen to 3 px, which the pen covers whole.
    for (auto [dpi, columnPx] : {std::pair{72.0, 1}, std::pair{720.0, 3}}) {
        const auto pieces = piecesOf(x, y, proj, dpi);
        ASSERT_EQ(pieces.size(), 1u);
        const auto& pts = pieces[0];
        EXPECT_LE(pts.size(), 4u * (80u / columnPx + 1));
        EXPECT_EQ(pts.front(), proj.map(x.front(), y.front()));
        EXPECT_EQ(pts.back(), proj.map(x.back(), y.back()));

        // every column keeps the exact extremes of the raw points in it
        std::map<int, std::pair<double, double>> raw, kept;
        auto note = [columnPx = columnPx](std::map<int, std::pair<double, double>>& m, QPointF p) {
            const int c = static_cast<int>(std::floor(p.x() / columnPx));
            auto it = m.find(c);
            if (it == m.end())
                m[c] = {p.y(), p.y()};
            else
                it->second = {std::min(it->second.first, p.y()),
                              std::max(it->second.second, p.y())};
        };
        for (std::size_t i = 0; i < n; ++i) note(raw, proj.map(x[i], y[i]));
        for (const QPointF& p : pts) note(kept, p);
        EXPECT_EQ(raw, kept);
        for (std::size_t i = 1; i < pts.size(); ++i)
            EXPECT_GE(pts[i].x(), pts[i - 1].x());  // original order kept
    }
}

TEST(LineReduction, GapsAtNonFiniteValuesAndClippingOfFarPoints) {
    const auto proj = unitProjection();
    const double nan = std::nan("");
    struct Case {
        const char* name;
        std::vector<double> x, y;
        std::size_t pieces;
    };
    const Case cases[] = {
        {"no gap", {0.1, 0.2, 0.3}, {0.1, 0.5, 0.2}, 1},
        {"NaN splits", {0.1, 0.2, 0.3, 0.4, 0.5}, {0.1, 0.5, nan, 0.2, 0.3}, 2},
        {"inf splits", {0.1, 0.2, 0.3, 0.4, 0.5}, {0.1, 0.5, INFINITY, 0.2, 0.3}, 2},
        {"lone point draws no line", {0.1, 0.2, 0.3}, {nan, 0.5, nan}, 0},
        {"all NaN", {nan, nan}, {nan, nan}, 0},
        {"empty", {}, {}, 0},
        {"far outside and back", {0.1, 0.2, 0.3}, {0.5, 1e300, 0.5}, 2},
    };
    for (const Case& c : cases) {
        const auto pieces = piecesOf(c.x, c.y, proj);
        EXPECT_EQ(pieces.size(), c.pieces) << c.name;
        for (const auto& piece : pieces)
            for (const QPointF& p : piece)
                EXPECT_TRUE(std::abs(p.x()) < 200 && std::abs(p.y()) < 200) << c.name;
    }
}

TEST(LineReduction, AValueWithNoNeighbourIsADotOfTheLineWidthAndColour) {
    const double nan = std::nan("");
    LineStyle st;
    st.color = QColor(Qt::red);
    st.widthPt = 6.0;  // 6 px at 72 dpi
    // Alone at the start, between two gaps, alone at the end; and a joined pair.
    const Line2D line({0.2, 0.3, 0.5, 0.6, 0.8, 0.85, 0.9}, {0.5, nan, 0.5, nan, 0.2, 0.2, nan},
                      st);
    const auto proj = unitProjection();
    QImage img(100, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    const Theme theme;
    line.draw(p, DrawContext{proj, kArea, 72.0, theme, kArea});
    p.end();
    auto red = [&](int x, int y) {
        const QColor c = img.pixelColor(x, y);
        return c.red() > 200 && c.green() < 80;
    };
    EXPECT_TRUE(red(20, 50));
    EXPECT_TRUE(red(50, 50));
    EXPECT_FALSE(red(35, 50));  // no line across the gaps
    EXPECT_FALSE(red(54, 50));  // a dot as wide as the line, no wider
    EXPECT_TRUE(red(82, 80));   // the pair is a line
    EXPECT_TRUE(line.deviceExtent(DrawContext{proj, kArea, 72.0, theme, kArea}).contains(20, 50));
}

// Dense clouds of small markers are composed per quarter-pixel position; the image must look
// as if every marker were drawn in turn: same places, same colours, later series on top.
TEST(MarkerReduction, LooksLikeDrawingEveryMarker) {
    const QSize size(160, 120);
    const QRectF area(10, 10, 140, 100);
    const CartesianProjection proj(Scale1D{0, 1, 10, 150}, Scale1D{0, 1, 110, 10});
    const Theme theme;
    const double dpi = 100;
    struct Case {
        Marker marker;
        double sizePt;
    };
    for (const Case c : {Case{Marker::Circle, 1.5}, Case{Marker::Square, 3.0}}) {
        // Three overlapping clouds, partly outside the plot box, with a few gaps.
        std::mt19937 rng(11);
        std::vector<std::unique_ptr<Line2D>> lines;
        const QColor colours[] = {Qt::blue, QColor(255, 127, 14), Qt::darkGreen};
        for (int s = 0; s < 3; ++s) {
            std::normal_distribution<double> nx(0.35 + 0.15 * s, 0.2), ny(0.5, 0.25);
            std::vector<double> x(15000), y(15000);
            for (std::size_t i = 0; i < x.size(); ++i) {
                x[i] = i % 997 == 0 ? std::nan("") : nx(rng);
                y[i] = ny(rng);
            }
            LineStyle st;
            st.dash = Dash::None;
            st.marker = c.marker;
            st.markerSizePt = c.sizePt;
            st.color = colours[s];
            lines.push_back(std::make_unique<Line2D>(x, y, st));
        }

        QImage every(size, QImage::Format_RGB32);
        every.fill(Qt::white);
        {
            QPainter p(&every);
            p.setRenderHint(QPainter::Antialiasing);
            p.setClipRect(area);
            const double ms = c.sizePt * dpi / 72;
            for (const auto& line : lines) {
                p.setPen(makePen(line->color(), std::min(dpi / 72, ms / 2), Dash::Solid));
                p.setBrush(line->color());
                for (std::size_t i = 0; i < line->x().size(); ++i)
                    if (std::isfinite(line->x()[i]))
                        drawMarker(p, c.marker, proj.map(line->x()[i], line->y()[i]), ms);
            }
        }
        // Painted in two strips, as a save paints them.
        const QImage drawn =
            chart_test::paintedInStrips(size, {QRect(0, 0, 160, 47), QRect(0, 47, 160, 73)}, area,
                                        true, [&](QPainter& p, const QRect& strip) {
                                            const DrawContext ctx{proj, area, dpi, theme, strip};
                                            for (const auto& line : lines) line->draw(p, ctx);
                                        });
        const chart_test::Difference d = chart_test::differenceOf(every, drawn);
        const double pixels = size.width() * size.height();
        // A half-pixel shift of every marker makes hundreds of pixels plainly different.
        EXPECT_LT(d.mean, 4.0) << static_cast<int>(c.marker);
        EXPECT_LT(d.plain, pixels / 200) << static_cast<int>(c.marker);
    }
}

// A pen wide enough to be filled column by column must give the pixels of stroking the same
// pieces without smoothing: the lines of a print at a high resolution look as in a draft.
TEST(WideLine, FilledColumnsMatchTheStrokedPen) {
    const QSize size(300, 200);
    const QRectF area(20, 10, 260, 170);
    const CartesianProjection proj(Scale1D{0, 1, 20, 280}, Scale1D{0, 1, 180, 10});
    const Theme theme;
    const double dpi = 72;  // points are pixels
    struct Case {
        const char* name;
        std::vector<double> x, y;
    };
    std::mt19937 rng(5);
    std::normal_distribution<double> noise(0, 0.12);
    Case dense{"dense and noisy, past the top", {}, {}};
    Case gaps{"sparse, with gaps", {}, {}};
    Case backwards{"running back and forth", {}, {}};
    for (int i = 0; i < 20000; ++i) {
        dense.x.push_back(i / 20000.0);
        dense.y.push_back(0.6 + 0.3 * std::sin(i / 2000.0) + noise(rng));
    }
    for (int i = 0; i < 60; ++i) {
        gaps.x.push_back(i / 59.0);
        gaps.y.push_back(i % 15 < 2 ? std::nan("") : 0.5 + noise(rng));
    }
    for (int i = 0; i < 40; ++i) {
        backwards.x.push_back(0.5 + 0.4 * std::sin(i * 0.7));
        backwards.y.push_back(i / 39.0);
    }
    for (const Case& c : {dense, gaps, backwards}) {
        LineStyle st;
        st.color = QColor(Qt::blue);
        st.widthPt = 14.0;
        const Line2D line(c.x, c.y, st);

        QImage stroked(size, QImage::Format_RGB32);
        stroked.fill(Qt::white);
        {
            QPainter p(&stroked);
            p.setClipRect(area);
            p.setPen(makePen(Qt::blue, 14.0, Dash::Solid));
            for (const auto& piece : reducedFor(c.x, c.y, st, proj, area, dpi).pieces)
                p.drawPolyline(piece.data(), static_cast<int>(piece.size()));
        }
        // Painted in two strips, as a save paints them.
        const QImage drawn = chart_test::paintedInStrips(
            size, {QRect(0, 0, 300, 83), QRect(0, 83, 300, 117)}, area, false,
            [&](QPainter& p, const QRect& strip) {
                line.draw(p, DrawContext{proj, area, dpi, theme, strip});
            });

        int differ = 0, inked = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                differ += stroked.pixel(x, y) != drawn.pixel(x, y) ? 1 : 0;
                inked += stroked.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
            }
        // Only a few pixels whose centre lies on the outline may go either way (about 25
        // here); a row off along the line's edge differs in hundreds.
        EXPECT_GT(inked, 10000) << c.name;
        EXPECT_LT(differ, 60) << c.name;
    }
}

// Reducing for several views in one walk (the legend's reference resolution and the device's,
// each as counted and as drawn) must give each view what reducing for it alone gives: the same
// pieces, the same extent and the same count of what a legend box would hide. A line prepared
// for a save reads back from the save's cache what it would work out afresh.
TEST(LineReduction, SeveralViewsAtOnceMatchEachAloneAndThePreparedOnes) {
    std::mt19937 rng(3);
    std::normal_distribution<double> noise(0.5, 0.3);  // partly outside the plot box
    const std::size_t n = 30000;
    std::vector<double> x(n), y(n);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = static_cast<double>(i) / static_cast<double>(n);
        y[i] = i % 1009 == 0 || i == 5001 ? std::nan("") : noise(rng);  // gaps and a lone dot
    }
    y[5000] = std::nan("");
    const Theme theme;
    const CartesianProjection refProj(Scale1D{0, 1, 20, 120}, Scale1D{0, 1, 90, 10});
    const CartesianProjection devProj(Scale1D{0, 1, 55, 333}, Scale1D{0, 1, 250, 28});
    const QRectF refArea(20, 10, 100, 80), devArea(55, 28, 278, 222);
    const std::vector<LineView> views{{&refProj, refArea, 72.0, false},
                                      {&devProj, devArea, 400.0, true},
                                      {&refProj, refArea, 72.0, true},
                                      {&devProj, devArea, 400.0, false}};
    const QRectF boxes[] = {QRectF(20, 10, 30, 20), QRectF(60, 40, 50, 30), QRectF(-10, -10, 5, 5),
                            QRectF(0, 0, 200, 200), QRectF(33.3, 17.1, 0.4, 60)};
    const auto scaled = [](const QRectF& b, double dpi) {
        return QRectF(b.topLeft() * (dpi / 72.0), b.size() * (dpi / 72.0));
    };
    for (const bool markers : {false, true}) {
        LineStyle st;
        if (markers) st.marker = Marker::Circle;
        const LinePoints points = linePoints(x, y);
        const std::vector<ReducedLine> together = reduceLine(points, st, views);
        ASSERT_EQ(together.size(), views.size());
        for (std::size_t k = 0; k < views.size(); ++k) {
            const ReducedLine alone = reduceLine(points, st, {views[k]}).front();
            EXPECT_EQ(together[k].pieces, alone.pieces) << markers << k;
            EXPECT_EQ(together[k].bounds, alone.bounds) << markers << k;
            for (const QRectF& b : boxes)
                EXPECT_EQ(together[k].countIn(scaled(b, views[k].dpi)),
                          alone.countIn(scaled(b, views[k].dpi)))
                    << markers << k;
        }

        // Prepared for a save: counted at the reference, drawn on the device.
        const Line2D line(x, y, st);
        ArtistCache cache;
        const DrawContext ref{refProj, refArea, 72.0, theme, QRectF(), &cache};
        const DrawContext dev{devProj, devArea, 400.0, theme, QRectF(), &cache};
        line.prepare(dev, &ref);
        for (const DrawContext* ctx : {&ref, &dev}) {
            const DrawContext fresh{ctx->proj, ctx->area, ctx->dpi, theme, QRectF()};
            for (const QRectF& b : boxes)
                EXPECT_EQ(line.overlap(scaled(b, ctx->dpi), *ctx),
                          line.overlap(scaled(b, ctx->dpi), fresh))
                    << markers;
            EXPECT_EQ(line.deviceExtent(*ctx), line.deviceExtent(fresh)) << markers;
        }
        EXPECT_EQ(line.deviceExtent(dev), together[1].bounds) << markers;
        EXPECT_EQ(line.overlap(scaled(boxes[1], 72.0), ref),
                  together[0].countIn(scaled(boxes[1], 72.0)))
            << markers;
    }
}

namespace {
// Maps as a Cartesian projection does without giving its axis scales, so a line maps every
// point alone.
class PointByPoint : public Projection {
public:
    explicit PointByPoint(const CartesianProjection& p) : m_p(p) {}
    QPointF map(double x, double y) const override { return m_p.map(x, y); }

private:
    const CartesianProjection& m_p;
};

bool samePieces(const std::vector<std::vector<QPointF>>& a,
                const std::vector<std::vector<QPointF>>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k].size() != b[k].size()) return false;
        for (std::size_t i = 0; i < a[k].size(); ++i)  // bit for bit, not QPointF's fuzzy ==
            if (a[k][i].x() != b[k][i].x() || a[k][i].y() != b[k][i].y()) return false;
    }
    return true;
}

// The line drawn at 72 dpi into a white image, in strips `stripRows` high, from what it
// keeps in `cache` (none: worked out afresh for each strip).
QImage drawnInStrips(const Line2D& line, const Projection& proj, const QRectF& area, QSize size,
                     int stripRows, ArtistCache* cache = nullptr) {
    const Theme theme;
    return chart_test::paintedInStrips(
        size, chart_test::stripsOf(size, stripRows), area, true,
        [&](QPainter& p, const QRect& strip) {
            line.draw(p, DrawContext{proj, area, 72.0, theme, strip, cache});
        });
}
}  // namespace

// A line whose x are sorted and whose points all lie in the plot box is reduced by searching
// its x instead of mapping every point; it must give what mapping every point gives: the same
// pieces bit for bit, the same dots, markers, extent, legend counts and pixels.
TEST(LineReduction, SortedLinesMatchMappingEveryPoint) {
    const double nan = std::nan("");
    const QSize size(300, 200);
    const QRectF area(20, 10, 260, 170);
    const CartesianProjection upright(Scale1D{0, 1, 20, 280}, Scale1D{0, 1, 180, 10});
    const CartesianProjection mirrored(Scale1D{0, 1, 280, 20}, Scale1D{-1, 2, 10, 180});
    struct Case {
        const char* name;
        std::vector<double> x, y;
        const CartesianProjection* proj;
    };
    std::mt19937 rng(9);
    std::normal_distribution<double> noise(0.5, 0.12);
    Case dense{"dense, with gaps and lone values", {}, {}, &upright};
    Case ties{"repeated x, values a few ulps apart", {}, {}, &upright};
    Case sparse{"fewer points than columns, mirrored scales", {}, {}, &mirrored};
    Case outside{"one point beyond the box", {}, {}, &upright};
    for (int i = 0; i < 60000; ++i) {
        dense.x.push_back(i / 60000.0);
        dense.y.push_back(i % 997 == 0 || i == 5000 || i == 5002 ? nan
                          : i == 7000                            ? INFINITY
                                                                 : noise(rng));
        ties.x.push_back(std::floor(i / 7.0) / 9000.0);
        ties.y.push_back(0.3 + (i * 7919 % 5) * std::numeric_limits<double>::epsilon() / 4);
    }
    dense.y.back() = nan;
    dense.y[dense.y.size() - 3] = nan;  // a lone value second to last
    for (int i = 0; i < 50; ++i) {
        sparse.x.push_back(i / 49.0);
        sparse.y.push_back(i % 9 == 4 ? nan : noise(rng));
    }
    outside = dense;
    outside.name = "one point beyond the box";
    outside.y[30000] = 3.0;
    Case gapBefore = ties;
    gapBefore.name = "a missing first value far left of the box";
    gapBefore.x[0] = -1e9;
    gapBefore.y[0] = nan;

    // Runs of missing values of many lengths, across the edges of columns and of the blocks
    // values are mapped in; the line jumps across some of them.
    Case runs = dense;
    runs.name = "runs of missing values";
    std::uniform_int_distribution<std::size_t> place(0, runs.y.size() - 1);
    const std::size_t lengths[] = {1, 2, 3, 255, 256, 257, 700};
    for (int r = 0; r < 300; ++r) {
        const std::size_t from = place(rng), length = lengths[r % 7];
        for (std::size_t k = from; k < std::min(from + length, runs.y.size()); ++k) runs.y[k] = nan;
        if (from + length < runs.y.size() && r % 3 == 0) runs.y[from + length] = 0.05;
    }

    struct Look {
        const char* name;
        LineStyle style;
    };
    std::vector<Look> looks(5);
    looks[0].name = "thin line";
    looks[1].name = "wide line";
    looks[1].style.widthPt = 14.0;  // filled column by column over 3-px columns
    looks[2].name = "small markers";
    looks[3].name = "large markers";
    looks[4].name = "translucent markers";
    for (std::size_t k = 2; k < looks.size(); ++k) {
        looks[k].style.dash = Dash::None;
        looks[k].style.marker = Marker::Circle;
        looks[k].style.markerSizePt = k == 3 ? 10.0 : 1.5;
    }
    looks[4].style.alpha = 0.5;
    const QRectF boxes[] = {QRectF(200, 10, 80, 40), QRectF(20, 100, 60, 80),
                            QRectF(0, 0, 300, 200)};
    const Theme theme;

    for (const Case& c : {dense, ties, sparse, outside, gapBefore, runs})
        for (Look look : {looks[0], looks[1], looks[2], looks[3], looks[4]}) {
            look.style.color = QColor(Qt::blue);
            const auto xs = std::make_shared<const std::vector<double>>(c.x);
            const auto ys = std::make_shared<const std::vector<double>>(c.y);
            const Line2D sorted(xs, ys, look.style), mapped(xs, ys, look.style);
            const PointByPoint each(*c.proj);
            ArtistCache cache;  // the sorted line's, prepared as for a save
            const DrawContext fast{*c.proj, area, 72.0, theme, QRectF(QPointF(0, 0), size), &cache};
            const DrawContext slow{each, area, 72.0, theme, QRectF(QPointF(0, 0), size)};
            sorted.prepare(fast, &fast);
            const std::string what = std::string(c.name) + ", " + look.name;
            for (const bool joined : {true, false})
                EXPECT_TRUE(
                    samePieces(reducedFor(c.x, c.y, look.style, *c.proj, area, 72.0, joined).pieces,
                               reducedFor(c.x, c.y, look.style, each, area, 72.0, joined).pieces))
                    << what << joined;
            EXPECT_EQ(sorted.deviceExtent(fast), mapped.deviceExtent(slow)) << what;
            for (const QRectF& b : boxes)
                EXPECT_EQ(sorted.overlap(b, fast), mapped.overlap(b, slow)) << what;
            // Markers: painted whole (their layer composed on two threads when dense) against
            // painted in strips too low for a second thread.
            const int rows = look.style.marker == Marker::None ? 200 : 50;
            EXPECT_EQ(drawnInStrips(sorted, *c.proj, area, size, 200, &cache),
                      drawnInStrips(mapped, each, area, size, rows))
                << what;
        }
}

// A gap of missing values breaks a line only where it shows: where it is a quarter of a pixel
// wide or more, or where the line across it would reach beyond the rows its column's stroke
// covers already. Across any other gap the line is reduced as if the missing values were not
// there; a gap that shows leaves the two sides reduced as lines of their own. Both ways of
// reducing (searching sorted x, mapping every point) follow the rule, at any pen width.
TEST(LineReduction, GapsBreakTheLineOnlyWhereTheyShow) {
    const double nan = std::nan("");
    const auto proj = unitProjection();  // 100 px over x in [0, 1]
    const PointByPoint each(proj);
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(0.3, 0.7);
    struct Side {
        std::vector<double> x, y;
    };
    // Points a quarter pixel apart over 25 px from `from`, starting at `first`; its last
    // points, and so those of its last column, reach from y = 0.3 to 0.7 (70 to 30 px).
    const auto side = [&](double from, double first) {
        Side s;
        for (int i = 0; i <= 100; ++i) {
            s.x.push_back(from + i * 0.0025);
            s.y.push_back(i == 0 ? first : i > 84 ? (i % 2 ? 0.3 : 0.7) : u(rng));
        }
        return s;
    };
    struct Case {
        double gapPx;
        int missing;   // values in the gap
        double after;  // the value after it
        bool breaks;
    };
    const Case cases[] = {
        {0.01, 1, 0.5, false}, {0.2, 3, 0.69, false}, {0.01, 1, 0.95, true},  // beyond the rows
        {0.5, 1, 0.5, true},   {2.0, 2, 0.5, true},   {50.0, 1, 0.5, true},
    };
    for (const Case& c : cases) {
        const Side left = side(0.0525, 0.5);  // ends at 30.25 px
        const double gap = c.gapPx / 100.0;
        const Side right = side(left.x.back() + gap, c.after);
        Side all = left, joined = left;
        for (int k = 1; k <= c.missing; ++k) {
            all.x.push_back(left.x.back() + gap * k / (c.missing + 1));
            all.y.push_back(nan);
        }
        for (std::size_t i = 0; i < right.x.size(); ++i) {
            for (Side* s : {&all, &joined}) {
                s->x.push_back(right.x[i]);
                s->y.push_back(right.y[i]);
            }
        }
        // 1-px columns and a pen reaching 0.75 px; 3-px columns of a pen reaching 7.5 px.
        for (const double dpi : {72.0, 720.0}) {
            std::vector<std::vector<QPointF>> expected;
            if (c.breaks) {
                for (const Side* s : {&left, &right})
                    for (auto& piece : piecesOf(s->x, s->y, proj, dpi)) expected.push_back(piece);
            } else {
                expected = piecesOf(joined.x, joined.y, proj, dpi);
            }
            const std::string what = std::to_string(c.gapPx) + " px to " + std::to_string(c.after) +
                                     " at " + std::to_string(dpi);
            EXPECT_TRUE(samePieces(piecesOf(all.x, all.y, proj, dpi), expected)) << what;
            EXPECT_TRUE(samePieces(piecesOf(all.x, all.y, each, dpi), expected)) << what;
            EXPECT_EQ(expected.size(), c.breaks ? 2u : 1u) << what;
            // As counted for a legend, every gap breaks the line.
            EXPECT_EQ(piecesOf(all.x, all.y, proj, dpi, false).size(), 2u) << what;
        }
    }
}
