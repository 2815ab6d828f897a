/*
 * Paints box-and-whisker glyphs from precomputed statistics and reports their extent for
 * autoscaling, cropping and legend placement. draw walks the boxes in order and skips any whose
 * core statistics are not finite. For each remaining box it paints whiskers, caps, the box, the
 * median, the mean and then the outliers. A box with many outliers is reduced to distinct
 * quarter-pixel places, which are stamped through MarkerLayer on a raster device with no more than
 * translation. dataBounds gives every box a slot twice its width and widens the x range to at
 * least three slots.
 */
#include "chart/artists/box_plot.h"

#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "chart/artists/marker_layer.h"
#include "chart/artists/pens.h"
#include "chart/style/color.h"

namespace chart {

namespace {

constexpr double kLeastSlots = 3.0;  // the x range spans at least this many box slots

constexpr double kLineWidthPt = 1.0;
constexpr double kMeanSizePt = 6.0;
constexpr double kOutlierSizePt = 6.0;
// A box with this many outliers draws each place they fall on once; fewer are drawn one by
// one, which costs little.
constexpr std::size_t kOutliersByPlaceFrom = 1000;

// A box is drawn only with values and a finite position, quartiles, median and whiskers; the mean
// and the outliers are checked on their own.
bool usable(const BoxPlot::Box& b) {
    const auto& s = b.stats;
    return s.count > 0 && std::isfinite(b.position) && std::isfinite(s.q1) && std::isfinite(s.q3) &&
           std::isfinite(s.median) && std::isfinite(s.whiskerLow) && std::isfinite(s.whiskerHigh);
}

}  // namespace

BoxPlot::BoxPlot(std::vector<Box> boxes, double widthData, PatchStyle boxStyle)
    : m_boxes(std::move(boxes)), m_width(widthData), m_style(boxStyle) {}

void BoxPlot::draw(QPainter& p, const DrawContext& ctx) const {
    // Stamping from one outline needs a raster engine whose transform at most shifts, so that
    // device pixels line up with the quarter-pixel places.
    const bool translateOnly = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster &&
                               p.transform().type() <= QTransform::TxTranslate;
    const QColor edge = withAlpha(m_style.edge.value_or(Qt::black), m_style.alpha);
    // The style's edge width applies only when an edge colour is set; otherwise lines are 1 pt.
    const double lw = ctx.px(m_style.edge ? m_style.edgeWidthPt : kLineWidthPt);
    const QPen boxPen = makePen(edge, lw, Dash::Solid);
    QPen medianPen = makePen(withAlpha(cycleColor(1), m_style.alpha), lw, Dash::Solid);
    // Flat caps keep the median line from running past the box's sides.
    medianPen.setCapStyle(Qt::FlatCap);
    const auto& proj = ctx.proj;
    for (const Box& b : m_boxes) {
        if (!usable(b)) continue;
        const auto& s = b.stats;
        const double x0 = b.position - m_width / 2, x1 = b.position + m_width / 2;
        // The caps span half the box's width.
        const double c0 = b.position - m_width / 4, c1 = b.position + m_width / 4;
        p.setPen(boxPen);
        // whiskers and caps
        p.drawLine(proj.map(b.position, s.q1), proj.map(b.position, s.whiskerLow));
        p.drawLine(proj.map(b.position, s.q3), proj.map(b.position, s.whiskerHigh));
        p.drawLine(proj.map(c0, s.whiskerLow), proj.map(c1, s.whiskerLow));
        p.drawLine(proj.map(c0, s.whiskerHigh), proj.map(c1, s.whiskerHigh));
        // box
        p.setBrush(m_style.face ? QBrush(withAlpha(*m_style.face, m_style.alpha))
                                : QBrush(Qt::NoBrush));
        p.drawPath(proj.mapPath(
            QPolygonF({QPointF(x0, s.q1), QPointF(x1, s.q1), QPointF(x1, s.q3), QPointF(x0, s.q3)}),
            true));
        p.setPen(medianPen);
        p.drawLine(proj.map(x0, s.median), proj.map(x1, s.median));
        // mean
        if (std::isfinite(s.mean)) {
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(cycleColor(2), m_style.alpha));
            drawMarker(p, Marker::TriangleUp, proj.map(b.position, s.mean), ctx.px(kMeanSizePt));
        }
        // outliers, where they reach into the painted region
        p.setPen(makePen(edge, ctx.px(kLineWidthPt), Dash::Solid));
        p.setBrush(Qt::NoBrush);
        const double size = ctx.px(kOutlierSizePt);
        // How far a circle's ink reaches from its centre, plus a pixel: at 72 dpi, 3 + 0.5 + 1 =
        // 4.5 px. Outliers centred outside the clip by less than this still touch it and are kept.
        const double reach = size / 2 + ctx.px(kLineWidthPt) / 2 + 1;
        const QRectF near = ctx.clip.adjusted(-reach, -reach, reach, reach);
        if (s.outliers.size() < kOutliersByPlaceFrom) {
            for (double v : s.outliers) {
                const QPointF q = proj.map(b.position, v);
                if (std::isfinite(v) && near.contains(q)) drawMarker(p, Marker::Circle, q, size);
            }
            // Done with this box; the rest of the loop serves only boxes with many outliers.
            continue;
        }
        // Thousands of outliers fall on a few places of the box's line: each place, to a
        // quarter pixel, is drawn once, stamped from one outline on pixel devices.
        struct Place {
            std::int32_t qx, qy;
            bool operator<(const Place& o) const { return qy < o.qy || (qy == o.qy && qx < o.qx); }
            bool operator==(const Place& o) const { return qx == o.qx && qy == o.qy; }
        };
        std::vector<Place> places;
        for (double v : s.outliers) {
            const QPointF q = proj.map(b.position, v);
            if (std::isfinite(v) && near.contains(q))
                places.push_back(
                    {MarkerLayer::roundQuarter(q.x()), MarkerLayer::roundQuarter(q.y())});
        }
        std::sort(places.begin(), places.end());
        // Duplicates are dropped, so each place is drawn once however many outliers land on it.
        places.erase(std::unique(places.begin(), places.end()), places.end());
        // Without a plain pixel grid, each place is drawn as a circle of its own at its
        // quarter-pixel position.
        if (!translateOnly) {
            for (const Place& c : places)
                drawMarker(p, Marker::Circle, QPointF(c.qx, c.qy) / 4.0, size);
            continue;
        }
        QRectF visible = ctx.clip;
        // Stamps need not cover what the plot-box clip will hide.
        if (clipToArea) visible = visible.intersected(ctx.area);
        MarkerLayer(p, Marker::Circle, size, reach)
            .stamp(p, visible, places.size(), [&](double top, double bottom, const auto& f) {
                // Places are sorted by qy, so those in the rows from top to bottom (pixels, hence
                // times four) form one run. The run starts at the first qy not below top.
                const auto from =
                    std::lower_bound(places.begin(), places.end(), top * 4.0,
                                     [](const Place& c, double qy) { return c.qy < qy; });
                for (auto c = from; c != places.end() && c->qy <= bottom * 4.0; ++c)
                    f(c->qx, c->qy);
            });
    }
}

std::optional<DataBounds> BoxPlot::dataBounds() const {
    // Each box has a slot of its own, twice its width: boxes one apart fill their slots.
    const double slot = 2 * m_width;
    double x0 = std::numeric_limits<double>::infinity(), x1 = -x0, y0 = x0, y1 = -x0;
    for (const Box& b : m_boxes) {
        if (!std::isfinite(b.position)) continue;
        x0 = std::min(x0, b.position - slot / 2);
        x1 = std::max(x1, b.position + slot / 2);
        // A box without values still claims its slot on x but adds nothing on y.
        if (!usable(b)) continue;
        y0 = std::min(y0, b.stats.whiskerLow);
        y1 = std::max(y1, b.stats.whiskerHigh);
        for (double v : b.stats.outliers) {
            if (std::isfinite(v)) {
                y0 = std::min(y0, v);
                y1 = std::max(y1, v);
            }
        }
    }
    // No finite position anywhere, so there is nothing to scale by.
    if (!(x0 <= x1)) return std::nullopt;
    // One or two boxes keep the width they would have among three.
    if (x1 - x0 < kLeastSlots * slot) {
        // For one box at 0 with width 0.5, the slot is 1, and the range -0.5..0.5 widens about its
        // centre to -1.5..1.5. Halving each end before adding keeps the sum from overflowing.
        const double c = x0 / 2 + x1 / 2;
        x0 = c - kLeastSlots * slot / 2;
        x1 = c + kLeastSlots * slot / 2;
    }
    if (!(y0 <= y1)) {  // no values at all: the x places still count
        y0 = 0;
        y1 = 1;
    }
    return DataBounds{x0, x1, y0, y1};
}

QRectF BoxPlot::deviceExtent(const DrawContext& ctx) const {
    const auto b = dataBounds();
    if (!b) return {};
    // The data extent covers box centres and whisker and outlier values; a full outlier size on
    // each side leaves room for the marks and pens drawn around them.
    const double g = ctx.px(kOutlierSizePt);
    return ctx.proj.mapRect(b->x0, b->y0, b->x1, b->y1).adjusted(-g, -g, g, g);
}

// Each usable box whose whisker span meets the legend box scores 1, plus ten times the share of
// the legend box it covers. Each outlier inside the legend box adds 1 more.
double BoxPlot::overlap(const QRectF& box, const DrawContext& ctx) const {
    double n = 0;
    for (const Box& b : m_boxes) {
        if (!usable(b)) continue;
        const QRectF r = ctx.proj
                             .mapRect(b.position - m_width / 2, b.stats.whiskerLow,
                                      b.position + m_width / 2, b.stats.whiskerHigh)
                             .intersected(box);
        if (!r.isEmpty())
            n += 1.0 + 10.0 * r.width() * r.height() / std::max(1.0, box.width() * box.height());
        for (double v : b.stats.outliers)
            n += box.contains(ctx.proj.map(b.position, v)) ? 1.0 : 0.0;
    }
    return n;
}

}  // namespace chart
