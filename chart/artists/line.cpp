/*
 * Draws a series of points after reducing it to device pixel columns for each view, and keeps
 * those reductions in the context's cache so they are not made again. The constructors check the
 * shared x and y vectors and work out the bounds and whether x is sorted once. prepare() reduces
 * the drawn view (narrow gaps joined) and the counted view (every gap a break) in one walk, and
 * reduced() fetches or makes either one on demand. draw() picks a path from the reduced shape and
 * the painter: column runs filled as rectangles on a raster painter that only translates,
 * otherwise clipped polylines; then dots, then markers stamped from pre-drawn images or drawn one
 * by one. overlap() counts on the reduction broken at every gap.
 */
#include "chart/artists/line.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/artists/artist_cache.h"
#include "chart/artists/line_detail.h"
#include "chart/artists/marker_layer.h"
#include "chart/artists/pens.h"
#include "chart/errors.h"
#include "chart/style/color.h"

namespace chart {

namespace {

using line_detail::clipSegment;
using line_detail::kNoSmoothingWidthPx;

// Markers at least this wide (pixels) are stamped from one pre-drawn image.
constexpr double kSpriteMinPx = 8.0;  // stroke cost grows with the overlap inside one call

}  // namespace

// Delegates to the shared-values constructor, so the checks and the bounds are computed in one
// place.
Line2D::Line2D(std::vector<double> x, std::vector<double> y, LineStyle style)
    : Line2D(std::make_shared<const std::vector<double>>(std::move(x)),
             std::make_shared<const std::vector<double>>(std::move(y)), style) {}

Line2D::Line2D(Values x, Values y, LineStyle style)
    : m_x(std::move(x)), m_y(std::move(y)), m_style(style) {
    if (!m_x || !m_y) throw OptionError("A line needs both x and y values");
    if (m_x->size() != m_y->size())
        throw OptionError("x and y must have the same length (" + std::to_string(m_x->size()) +
                          " and " + std::to_string(m_y->size()) + ")");
    // The bounds and sortedness are computed once here and handed to every reduction through
    // points(), which relies on the const values never changing.
    const LinePoints points = linePoints(*m_x, *m_y);
    m_bounds = points.bounds;
    m_xSorted = points.xSorted;
}

void Line2D::setAutoColor(const QColor& c) {
    // Only fills a colour the style left unset, so a colour given in the style wins over the
    // series cycle.
    if (!m_style.color) m_style.color = c;
}

void Line2D::setAutoDash(Dash d) {
    // The automatic dash applies only when the style neither asked for a dash nor moved off Solid.
    if (!m_style.dashGiven && m_style.dash == Dash::Solid) m_style.dash = d;
}

QColor Line2D::color() const {
    return lineColor(m_style);
}

std::optional<DataBounds> Line2D::dataBounds() const {
    return m_bounds;
}

namespace {

// The key a reduction for `ctx` is kept under in the save's cache.
ViewKey keyOf(const DrawContext& ctx, bool joinNarrowGaps) {
    // The last number keeps the joined (1.0) and broken (0.0) reductions of the same view apart,
    // so both can sit in one cache.
    return projectionKey(ctx.proj, ctx.area, ctx.dpi, joinNarrowGaps ? 1.0 : 0.0);
}

}  // namespace

std::shared_ptr<const ReducedLine> Line2D::reduced(const DrawContext& ctx,
                                                   bool joinNarrowGaps) const {
    // Without a cache nothing is looked up or kept, and every call reduces the points again.
    ViewKey key{};
    if (ctx.cache) {
        key = keyOf(ctx, joinNarrowGaps);
        if (auto kept = ctx.cache->find<ReducedLine>(this, key)) return kept;
    }
    // reduceLine() takes a list of views and returns one reduction per view; with a single view,
    // front() is the wanted one.
    auto made = std::make_shared<const ReducedLine>(std::move(
        reduceLine(points(), m_style, {LineView{&ctx.proj, ctx.area, ctx.dpi, joinNarrowGaps}})
            .front()));
    return ctx.cache ? ctx.cache->keep(this, key, std::move(made)) : made;
}

void Line2D::prepare(const DrawContext& drawn, const DrawContext* counted) const {
    // The views not kept yet are reduced in one walk over the points.
    struct Want {
        const DrawContext* ctx;
        bool joinNarrowGaps;
        ViewKey key;
    };
    std::vector<Want> missing;
    // The counted view, which may be null, is reduced broken at every gap; the drawn view has
    // narrow gaps joined. A view without a cache is skipped here and reduced later by reduced().
    for (const auto& [ctx, join] : {std::pair{counted, false}, std::pair{&drawn, true}}) {
        if (!ctx || !ctx->cache) continue;
        const ViewKey key = keyOf(*ctx, join);
        if (!ctx->cache->find<ReducedLine>(this, key)) missing.push_back({ctx, join, key});
    }
    if (missing.empty()) return;
    std::vector<LineView> views;
    for (const Want& w : missing)
        views.push_back(LineView{&w.ctx->proj, w.ctx->area, w.ctx->dpi, w.joinNarrowGaps});
    std::vector<ReducedLine> made = reduceLine(points(), m_style, views);
    // Relies on reduceLine() returning its reductions in the order of `views`, which is the order
    // of `missing`.
    for (std::size_t k = 0; k < missing.size(); ++k)
        missing[k].ctx->cache->keep(this, missing[k].key,
                                    std::make_shared<const ReducedLine>(std::move(made[k])));
}

void Line2D::draw(QPainter& p, const DrawContext& ctx) const {
    const auto line = reduced(ctx, true);
    const QColor col = withAlpha(color(), m_style.alpha);
    const double lw = lineWidthPx(m_style, ctx.dpi);
    // The clip grows by the line width plus 2 px on each side, so a segment just outside the
    // painted region whose stroke reaches into it is still drawn.
    const QRectF clip = ctx.clip.adjusted(-lw - 2, -lw - 2, lw + 2, lw + 2);
    const bool raster = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster;
    // Filled pixel columns and stamped images are only right when device pixels match the reduced
    // columns, that is on a raster device with at most a translation.
    const bool translateOnly = raster && p.transform().type() <= QTransform::TxTranslate;
    if (!line->columns.empty() && translateOnly) {
        fillColumnRuns(p, ctx, *line, col);
    } else if (!line->chunks.empty()) {
        p.setPen(makePen(col, lw, m_style.dash));
        p.setBrush(Qt::NoBrush);
        if (lw >= kNoSmoothingWidthPx) p.setRenderHint(QPainter::Antialiasing, false);
        // Only the parts of segments near the painted region are stroked: a wide pen over a
        // dense line costs in proportion to the length stroked.
        std::vector<QPointF> part;
        auto flushPart = [&] {
            if (part.size() >= 2) p.drawPolyline(part.data(), static_cast<int>(part.size()));
            part.clear();
        };
        for (const ReducedLine::Chunk& ch : line->chunks) {
            // A chunk whose bounds, grown by a pixel, miss the clip is skipped; one wholly inside
            // is stroked in a single call.
            if (!ch.bounds.adjusted(-1, -1, 1, 1).intersects(clip)) continue;
            if (clip.contains(ch.bounds)) {
                p.drawPolyline(ch.points.data(), static_cast<int>(ch.points.size()));
                continue;
            }
            // Each segment is clipped to the clip box; t0 and t1 are the fractions of a→b kept.
            // For a=(0,0), b=(8,0) and t0=0.25, ca is (2,0).
            for (std::size_t i = 0; i + 1 < ch.points.size(); ++i) {
                const QPointF& a = ch.points[i];
                const QPointF& b = ch.points[i + 1];
                double t0 = 0.0, t1 = 1.0;
                if (!clipSegment(a, b, clip, t0, t1)) {
                    flushPart();
                    continue;
                }
                const QPointF ca = t0 > 0.0 ? a + t0 * (b - a) : a;
                const QPointF cb = t1 < 1.0 ? a + t1 * (b - a) : b;
                // A segment entering the clip starts a new polyline and one leaving it ends the
                // current one, so consecutive inside segments stay one polyline.
                if (t0 > 0.0) flushPart();
                if (part.empty()) part.push_back(ca);
                part.push_back(cb);
                if (t1 < 1.0) flushPart();
            }
            flushPart();
        }
    }
    if (!line->dots.empty()) {
        p.setPen(Qt::NoPen);
        p.setBrush(col);
        // Dots are discs of the line's width, tested against the same grown clip.
        for (const QPointF& d : line->dots)
            if (clip.contains(d)) p.drawEllipse(d, lw / 2, lw / 2);
    }
    if (line->markerCount > 0) {
        const double ms = markerSizePx(m_style, ctx.dpi);
        const QColor face = withAlpha(m_style.markerFace.value_or(color()), m_style.alpha);
        const QColor edge = withAlpha(m_style.markerEdge.value_or(color()), m_style.alpha);
        // The edge is ctx.px(1.0) wide but never more than half the marker; Plus and Cross have no
        // fill, so their stroke is kept at least ctx.px(1.0).
        const double edgePx = std::min(ctx.px(1.0), ms * 0.5);
        const bool open = m_style.marker == Marker::Plus || m_style.marker == Marker::Cross;
        p.setPen(makePen(edge, open ? std::max(edgePx, ctx.px(1.0)) : edgePx, Dash::Solid));
        p.setBrush(open ? QBrush(Qt::NoBrush) : QBrush(face));
        // The reach of a marker from its centre: half its size, its edge and a pixel of smoothing.
        // It grows the clip and sizes the sprite.
        const double r = ms / 2 + edgePx + 1;
        // Stamping pre-drawn images is for pixel devices; a vector device gets every outline.
        if (ms < kSpriteMinPx && translateOnly) {
            stampSmallMarkers(p, ctx, *line, ms, r);
            return;
        }
        const QRectF mclip = ctx.clip.adjusted(-r, -r, r, r);
        // Centres are in quarter pixels, so the clip edges are scaled by 4; forEachCentre()
        // already limits the rows to mclip.
        const auto inside = [&](std::int32_t qx) {
            return qx >= mclip.left() * 4.0 && qx <= mclip.right() * 4.0;
        };
        if (translateOnly) {
            // Large markers are drawn once into a small image and stamped: many times faster
            // than smoothing each outline, and a half-pixel offset is invisible at this size.
            const int half = static_cast<int>(std::ceil(r)) + 1;
            QImage sprite(2 * half + 1, 2 * half + 1, QImage::Format_ARGB32_Premultiplied);
            sprite.fill(Qt::transparent);
            {
                QPainter sp(&sprite);
                sp.setRenderHint(QPainter::Antialiasing);
                sp.setPen(p.pen());
                sp.setBrush(p.brush());
                drawMarker(sp, m_style.marker, QPointF(half + 0.5, half + 0.5), ms);
            }
            line->forEachCentre(mclip.top(), mclip.bottom(), [&](std::int32_t qx, std::int32_t qy) {
                // The sprite's centre pixel is placed on the pixel that holds the centre.
                if (inside(qx))
                    p.drawImage(QPoint(MarkerLayer::floorQuarter(qx) - half,
                                       MarkerLayer::floorQuarter(qy) - half),
                                sprite);
            });
        } else {
            line->forEachCentre(mclip.top(), mclip.bottom(), [&](std::int32_t qx, std::int32_t qy) {
                // Dividing by 4 turns the quarter-pixel cell back into device pixels.
                if (inside(qx)) drawMarker(p, m_style.marker, QPointF(qx, qy) / 4.0, ms);
            });
        }
    }
}

void Line2D::fillColumnRuns(QPainter& p, const DrawContext& ctx, const ReducedLine& line,
                            const QColor& col) const {
    // Rows and columns here are inclusive integer pixels, hence the +1 when a rectangle is made.
    const QRect clip = ctx.clip.toAlignedRect();
    // Neighbouring columns with the same rows in the painted region become one rectangle;
    // the rectangles go to the painter in one call.
    std::vector<QRect> rects;
    int runStart = 0, runLength = 0, runTop = 0, runBottom = -1;
    const auto flush = [&] {
        if (runLength > 0) rects.emplace_back(runStart, runTop, runLength, runBottom - runTop + 1);
        runLength = 0;
    };
    for (const ReducedLine::ColumnRuns& runs : line.columns) {
        // This entry's columns are cut to the clip's columns, and each column's rows to the clip's
        // rows.
        const int first = std::max(runs.firstColumn, clip.left());
        const int last =
            std::min(runs.firstColumn + static_cast<int>(runs.top.size()) - 1, clip.right());
        for (int c = first; c <= last; ++c) {
            const auto k = static_cast<std::size_t>(c - runs.firstColumn);
            const int top = std::max(runs.top[k], clip.top());
            const int bottom = std::min(runs.bottom[k], clip.bottom());
            // A column with no rows inside the clip ends the current run.
            if (top > bottom) {
                flush();
                continue;
            }
            // A run grows only by the adjacent column with the same clipped rows: columns 10 to
            // 12, each covering rows 5 to 9, become QRect(10, 5, 3, 5).
            if (runLength > 0 && top == runTop && bottom == runBottom &&
                c == runStart + runLength) {
                ++runLength;
                continue;
            }
            flush();
            runStart = c;
            runLength = 1;
            runTop = top;
            runBottom = bottom;
        }
        // Runs never continue from one ColumnRuns entry into the next.
        flush();
    }
    if (rects.empty()) return;
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    // Smoothing is off because the rectangles cover whole pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawRects(rects.data(), static_cast<int>(rects.size()));
}

void Line2D::stampSmallMarkers(QPainter& p, const DrawContext& ctx, const ReducedLine& line,
                               double ms, double reach) const {
    QRectF visible = ctx.clip;
    if (clipToArea) visible = visible.intersected(ctx.area);
    if (visible.toAlignedRect().isEmpty()) return;
    // A few markers need only the phases they fall on (a chart of many short series).
    std::array<bool, 16> needed;
    // One flag per quarter-pixel phase (qx & 3, qy & 3). With 16 or more markers every phase is
    // assumed needed; with fewer, only the phases that occur are set, e.g. qx = 9, qy = 6 sets
    // flag 2 * 4 + 1 = 9.
    needed.fill(line.markerCount >= needed.size());
    if (line.markerCount < needed.size())
        line.forEachCentre(-std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::infinity(),
                           [&](std::int32_t qx, std::int32_t qy) {
                               needed[static_cast<std::size_t>((qy & 3) * 4 + (qx & 3))] = true;
                           });
    MarkerLayer(p, m_style.marker, ms, reach, needed)
        .stamp(p, visible, line.markerCount, [&](double top, double bottom, const auto& f) {
            line.forEachCentre(top, bottom, f);
        });
}

QRectF Line2D::deviceExtent(const DrawContext& ctx) const {
    // The extent is that of the joined reduction, the one draw() paints.
    return reduced(ctx, true)->bounds;
}

bool Line2D::drawSwatch(QPainter& p, const QRectF& box, const DrawContext& ctx) const {
    const QColor col = withAlpha(color(), m_style.alpha);
    const double y = box.center().y();
    // With Dash::None the swatch has no line; flat caps keep the line within the box's ends.
    if (m_style.dash != Dash::None) {
        QPen pen = makePen(col, lineWidthPx(m_style, ctx.dpi), m_style.dash);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    }
    if (m_style.marker != Marker::None) {
        // The swatch marker is at least ctx.px(3.0) wide, so that small markers still show in a
        // legend.
        const double ms = std::max(markerSizePx(m_style, ctx.dpi), ctx.px(3.0));
        const double edgePx = std::min(ctx.px(1.0), ms * 0.5);
        p.setPen(makePen(withAlpha(m_style.markerEdge.value_or(color()), m_style.alpha), edgePx,
                         Dash::Solid));
        p.setBrush(withAlpha(m_style.markerFace.value_or(color()), m_style.alpha));
        drawMarker(p, m_style.marker, box.center(), ms);
    }
    return true;
}

double Line2D::overlap(const QRectF& box, const DrawContext& ctx) const {
    // Counted on the reduction with a break at every gap (joinNarrowGaps false), the one prepare()
    // makes for the counted view.
    return reduced(ctx, false)->countIn(box);
}

}  // namespace chart
