#include "chart/artists/line.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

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

// The markers (sorted by row) whose centre lies between rows `top` and `bottom`, pixels.
template <class Centres>
auto markersBetween(const Centres& mk, double top, double bottom) {
    using Centre = typename Centres::value_type;
    const auto it = std::lower_bound(mk.begin(), mk.end(), top * 4.0,
                                     [](const Centre& q, double y) { return q.qy < y; });
    const auto end = std::upper_bound(it, mk.end(), bottom * 4.0,
                                      [](double y, const Centre& q) { return y < q.qy; });
    return std::make_pair(it, end);
}

// Calls f(qx, qy) for every marker centre of line cache `c` on the rows from `top` to
// `bottom` (pixels, both included), row by row and left to right, from its list or its bits.
template <class Cache, class F>
void forEachCentre(const Cache& c, double top, double bottom, F f) {
    if (c.listed) {
        auto [it, end] = markersBetween(c.markers, top, bottom);
        for (; it != end; ++it) f(it->qx, it->qy);
        return;
    }
    const std::int64_t lastRow = c.cellY0 + c.cellRows - 1;
    const auto y0 = static_cast<std::int64_t>(
        std::clamp(std::ceil(top * 4.0), double(c.cellY0), double(lastRow + 1)));
    const auto y1 = static_cast<std::int64_t>(
        std::clamp(std::floor(bottom * 4.0), double(c.cellY0 - 1), double(lastRow)));
    for (std::int64_t y = y0; y <= y1; ++y) {
        const std::uint64_t* row = c.cellBits.data() + (y - c.cellY0) * c.cellWords;
        for (std::int64_t w = 0; w < c.cellWords; ++w)
            for (std::uint64_t bits = row[w]; bits != 0; bits &= bits - 1)
                f(static_cast<std::int32_t>(c.cellX0 + w * 64 + __builtin_ctzll(bits)),
                  static_cast<std::int32_t>(y));
    }
}

}  // namespace

namespace {
// The extent of the finite points; `xSorted` tells whether every x is finite and none is
// smaller than the one before.
std::optional<DataBounds> boundsOf(const std::vector<double>& xs, const std::vector<double>& ys,
                                   bool& xSorted) {
    double x0 = std::numeric_limits<double>::infinity(), x1 = -x0, y0 = x0, y1 = -x0;
    bool sorted = true;
    double before = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const double x = xs[i], y = ys[i];
        const bool finiteX = std::isfinite(x);
        sorted = sorted && finiteX && x >= before;
        before = x;
        if (!finiteX || !std::isfinite(y)) continue;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    xSorted = sorted;
    if (!(x0 <= x1)) return std::nullopt;
    return DataBounds{x0, x1, y0, y1};
}
}  // namespace

Line2D::Line2D(std::vector<double> x, std::vector<double> y, LineStyle style)
    : Line2D(std::make_shared<const std::vector<double>>(std::move(x)),
             std::make_shared<const std::vector<double>>(std::move(y)), style) {}

Line2D::Line2D(Values x, Values y, LineStyle style)
    : m_x(std::move(x)), m_y(std::move(y)), m_style(style) {
    if (!m_x || !m_y) throw OptionError("A line needs both x and y values");
    if (m_x->size() != m_y->size())
        throw OptionError("x and y must have the same length (" + std::to_string(m_x->size()) +
                          " and " + std::to_string(m_y->size()) + ")");
    m_bounds = boundsOf(*m_x, *m_y, m_xSorted);
}

void Line2D::setAutoColor(const QColor& c) {
    if (!m_style.color) m_style.color = c;
}

void Line2D::setAutoDash(Dash d) {
    if (!m_style.dashGiven && m_style.dash == Dash::Solid) m_style.dash = d;
}

QColor Line2D::color() const {
    return m_style.color.value_or(cycleColor(0));
}

double Line2D::lineWidthPx(double dpi) const {
    return m_style.widthPt.value_or(1.5) * dpi / 72.0;
}

double Line2D::markerSizePx(double dpi) const {
    return m_style.markerSizePt.value_or(6.0) * dpi / 72.0;
}

std::optional<DataBounds> Line2D::dataBounds() const {
    return m_bounds;
}

void Line2D::draw(QPainter& p, const DrawContext& ctx) const {
    const auto cache = cached(viewOf(ctx, true));
    const QColor col = withAlpha(color(), m_style.alpha);
    const double lw = lineWidthPx(ctx.dpi);
    const QRectF clip = ctx.clip.adjusted(-lw - 2, -lw - 2, lw + 2, lw + 2);
    const bool raster = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster;
    const bool translateOnly = raster && p.transform().type() <= QTransform::TxTranslate;
    if (!cache->columns.empty() && translateOnly) {
        fillColumnRuns(p, ctx, *cache, col);
    } else if (!cache->chunks.empty()) {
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
        for (const Chunk& ch : cache->chunks) {
            if (!ch.bounds.adjusted(-1, -1, 1, 1).intersects(clip)) continue;
            if (clip.contains(ch.bounds)) {
                p.drawPolyline(ch.points.data(), static_cast<int>(ch.points.size()));
                continue;
            }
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
                if (t0 > 0.0) flushPart();
                if (part.empty()) part.push_back(ca);
                part.push_back(cb);
                if (t1 < 1.0) flushPart();
            }
            flushPart();
        }
    }
    if (!cache->dots.empty()) {
        p.setPen(Qt::NoPen);
        p.setBrush(col);
        for (const QPointF& d : cache->dots)
            if (clip.contains(d)) p.drawEllipse(d, lw / 2, lw / 2);
    }
    if (cache->markerCount > 0) {
        const double ms = markerSizePx(ctx.dpi);
        const QColor face = withAlpha(m_style.markerFace.value_or(color()), m_style.alpha);
        const QColor edge = withAlpha(m_style.markerEdge.value_or(color()), m_style.alpha);
        const double edgePx = std::min(ctx.px(1.0), ms * 0.5);
        const bool open = m_style.marker == Marker::Plus || m_style.marker == Marker::Cross;
        p.setPen(makePen(edge, open ? std::max(edgePx, ctx.px(1.0)) : edgePx, Dash::Solid));
        p.setBrush(open ? QBrush(Qt::NoBrush) : QBrush(face));
        const double r = ms / 2 + edgePx + 1;
        // Stamping pre-drawn images is for pixel devices; a vector device gets every outline.
        if (ms < kSpriteMinPx && translateOnly) {
            stampSmallMarkers(p, ctx, *cache, ms, r);
            return;
        }
        const QRectF mclip = ctx.clip.adjusted(-r, -r, r, r);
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
            forEachCentre(*cache, mclip.top(), mclip.bottom(),
                          [&](std::int32_t qx, std::int32_t qy) {
                              if (inside(qx))
                                  p.drawImage(QPoint(MarkerLayer::floorQuarter(qx) - half,
                                                     MarkerLayer::floorQuarter(qy) - half),
                                              sprite);
                          });
        } else {
            forEachCentre(*cache, mclip.top(), mclip.bottom(),
                          [&](std::int32_t qx, std::int32_t qy) {
                              if (inside(qx))
                                  drawMarker(p, m_style.marker, QPointF(qx, qy) / 4.0, ms);
                          });
        }
    }
}

void Line2D::fillColumnRuns(QPainter& p, const DrawContext& ctx, const Cache& cache,
                            const QColor& col) const {
    const QRect clip = ctx.clip.toAlignedRect();
    // Neighbouring columns with the same rows in the painted region become one rectangle;
    // the rectangles go to the painter in one call.
    std::vector<QRect> rects;
    int runStart = 0, runLength = 0, runTop = 0, runBottom = -1;
    const auto flush = [&] {
        if (runLength > 0) rects.emplace_back(runStart, runTop, runLength, runBottom - runTop + 1);
        runLength = 0;
    };
    for (const ColumnRuns& runs : cache.columns) {
        const int first = std::max(runs.firstColumn, clip.left());
        const int last =
            std::min(runs.firstColumn + static_cast<int>(runs.top.size()) - 1, clip.right());
        for (int c = first; c <= last; ++c) {
            const auto k = static_cast<std::size_t>(c - runs.firstColumn);
            const int top = std::max(runs.top[k], clip.top());
            const int bottom = std::min(runs.bottom[k], clip.bottom());
            if (top > bottom) {
                flush();
                continue;
            }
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
        flush();
    }
    if (rects.empty()) return;
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawRects(rects.data(), static_cast<int>(rects.size()));
}

void Line2D::stampSmallMarkers(QPainter& p, const DrawContext& ctx, const Cache& cache, double ms,
                               double reach) const {
    QRectF visible = ctx.clip;
    if (clipToArea) visible = visible.intersected(ctx.area);
    if (visible.toAlignedRect().isEmpty()) return;
    // A few markers need only the phases they fall on (a chart of many short series).
    std::array<bool, 16> needed;
    needed.fill(cache.markerCount >= needed.size());
    if (cache.markerCount < needed.size())
        forEachCentre(cache, -std::numeric_limits<double>::infinity(),
                      std::numeric_limits<double>::infinity(),
                      [&](std::int32_t qx, std::int32_t qy) {
                          needed[static_cast<std::size_t>((qy & 3) * 4 + (qx & 3))] = true;
                      });
    MarkerLayer(p, m_style.marker, ms, reach, needed)
        .stamp(p, visible, cache.markerCount, [&](double top, double bottom, const auto& f) {
            forEachCentre(cache, top, bottom, f);
        });
}

QRectF Line2D::deviceExtent(const DrawContext& ctx) const {
    return cached(viewOf(ctx, true))->bounds;
}

bool Line2D::drawSwatch(QPainter& p, const QRectF& box, const DrawContext& ctx) const {
    const QColor col = withAlpha(color(), m_style.alpha);
    const double y = box.center().y();
    if (m_style.dash != Dash::None) {
        QPen pen = makePen(col, lineWidthPx(ctx.dpi), m_style.dash);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    }
    if (m_style.marker != Marker::None) {
        const double ms = std::max(markerSizePx(ctx.dpi), ctx.px(3.0));
        const double edgePx = std::min(ctx.px(1.0), ms * 0.5);
        p.setPen(makePen(withAlpha(m_style.markerEdge.value_or(color()), m_style.alpha), edgePx,
                         Dash::Solid));
        p.setBrush(withAlpha(m_style.markerFace.value_or(color()), m_style.alpha));
        drawMarker(p, m_style.marker, box.center(), ms);
    }
    return true;
}

// The marker cells of `c` (kept as bits) whose centre lies within [left, right] x [top,
// bottom], quarter pixels.
std::int64_t Line2D::countCells(const Cache& c, double left, double right, double top,
                                double bottom) {
    const std::int64_t lastX = c.cellX0 + c.cellWords * 64 - 1;
    const std::int64_t lastY = c.cellY0 + c.cellRows - 1;
    const auto from = [](double v, std::int64_t lo, std::int64_t hi) {
        return static_cast<std::int64_t>(std::clamp(std::ceil(v), double(lo), double(hi + 1)));
    };
    const auto to = [](double v, std::int64_t lo, std::int64_t hi) {
        return static_cast<std::int64_t>(std::clamp(std::floor(v), double(lo - 1), double(hi)));
    };
    if (!(left <= right && top <= bottom)) return 0;
    const std::int64_t x0 = from(left, c.cellX0, lastX) - c.cellX0;
    const std::int64_t x1 = to(right, c.cellX0, lastX) - c.cellX0;
    const std::int64_t y0 = from(top, c.cellY0, lastY) - c.cellY0;
    const std::int64_t y1 = to(bottom, c.cellY0, lastY) - c.cellY0;
    std::int64_t n = 0;
    if (x0 > x1) return 0;
    for (std::int64_t y = y0; y <= y1; ++y) {
        const std::uint64_t* row = c.cellBits.data() + y * c.cellWords;
        for (std::int64_t w = x0 / 64; w <= x1 / 64; ++w) {
            std::uint64_t bits = row[w];
            if (w == x0 / 64) bits &= ~std::uint64_t{0} << (x0 % 64);
            if (w == x1 / 64 && x1 % 64 != 63) bits &= (std::uint64_t{1} << (x1 % 64 + 1)) - 1;
            n += __builtin_popcountll(bits);
        }
    }
    return n;
}

double Line2D::overlap(const QRectF& box, const DrawContext& ctx) const {
    const auto cache = cached(viewOf(ctx, false));
    double n = 0;
    for (const Chunk& ch : cache->chunks) {
        if (!ch.bounds.intersects(box) && !box.contains(ch.bounds.topLeft())) continue;
        for (std::size_t i = 0; i + 1 < ch.points.size(); ++i) {
            double t0, t1;
            n += clipSegment(ch.points[i], ch.points[i + 1], box, t0, t1) ? 1.0 : 0.0;
        }
    }
    const double left = box.left() * 4.0, right = box.right() * 4.0;
    if (cache->listed) {
        forEachCentre(*cache, box.top(), box.bottom(), [&](std::int32_t qx, std::int32_t) {
            n += qx >= left && qx <= right ? 1.0 : 0.0;
        });
    } else {
        n += static_cast<double>(
            countCells(*cache, left, right, box.top() * 4.0, box.bottom() * 4.0));
    }
    for (const QPointF& d : cache->dots) n += box.contains(d) ? 1.0 : 0.0;
    return n;
}

}  // namespace chart
