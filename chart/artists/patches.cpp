#include "chart/artists/patches.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/artists/artist_cache.h"
#include "chart/artists/pens.h"
#include "chart/style/color.h"
#include "chart/transform/projection.h"

namespace chart {

namespace {

// The lowest and highest of values[first, last), NaN left out (none gives lo > hi). Four
// lanes at once: the comparisons of one lane wait on each other, the lanes do not.
void valueRange(const double* first, const double* last, double& lo, double& hi) {
    const double inf = std::numeric_limits<double>::infinity();
    double l[4] = {inf, inf, inf, inf}, h[4] = {-inf, -inf, -inf, -inf};
    for (; last - first >= 4; first += 4) {
        for (int k = 0; k < 4; ++k) {
            l[k] = first[k] < l[k] ? first[k] : l[k];
            h[k] = first[k] > h[k] ? first[k] : h[k];
        }
    }
    for (; first != last; ++first) {
        l[0] = *first < l[0] ? *first : l[0];
        h[0] = *first > h[0] ? *first : h[0];
    }
    lo = std::min(std::min(l[0], l[1]), std::min(l[2], l[3]));
    hi = std::max(std::max(h[0], h[1]), std::max(h[2], h[3]));
}

bool finite(const QPointF& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

void applyPatchStyle(QPainter& p, const PatchStyle& s, const QColor& face, const DrawContext& ctx) {
    p.setBrush(withAlpha(face, s.alpha));
    if (s.edge && s.edge->alpha() > 0 && s.edgeWidthPt > 0)
        p.setPen(makePen(withAlpha(*s.edge, s.alpha), ctx.px(s.edgeWidthPt), s.dash));
    else
        p.setPen(Qt::NoPen);
}

double edgeGrow(const PatchStyle& s, const DrawContext& ctx) {
    return s.edge ? ctx.px(s.edgeWidthPt) / 2 + 1 : 1.0;
}

void drawSwatchBox(QPainter& p, const QRectF& box, const PatchStyle& s, const QColor& face,
                   const DrawContext& ctx) {
    applyPatchStyle(p, s, face, ctx);
    const double h = std::min(box.height(), box.width());
    p.drawRect(QRectF(box.left(), box.center().y() - h * 0.45, box.width(), h * 0.9));
}

}  // namespace

// --- Polygon ------------------------------------------------------------------------------

Polygon::Polygon(QPolygonF dataPoints, PatchStyle style)
    : m_points(std::move(dataPoints)), m_style(style) {}

void Polygon::setAutoColor(const QColor& c) {
    if (!m_style.face) m_style.face = c;
}

QColor Polygon::color() const {
    return m_style.face.value_or(cycleColor(0));
}

void Polygon::draw(QPainter& p, const DrawContext& ctx) const {
    if (m_points.size() < 2) return;
    for (const QPointF& q : m_points)
        if (!finite(q)) return;
    const QPainterPath path = ctx.proj.mapPath(m_points, true);
    const double g = edgeGrow(m_style, ctx);
    if (!path.boundingRect().adjusted(-g, -g, g, g).intersects(ctx.clip)) return;
    applyPatchStyle(p, m_style, color(), ctx);
    p.drawPath(path);
}

std::optional<DataBounds> Polygon::dataBounds() const {
    double x0 = std::numeric_limits<double>::infinity(), x1 = -x0, y0 = x0, y1 = -x0;
    for (const QPointF& q : m_points) {
        if (!finite(q)) continue;
        x0 = std::min(x0, q.x());
        x1 = std::max(x1, q.x());
        y0 = std::min(y0, q.y());
        y1 = std::max(y1, q.y());
    }
    if (!(x0 <= x1)) return std::nullopt;
    return DataBounds{x0, x1, y0, y1};
}

QRectF Polygon::deviceExtent(const DrawContext& ctx) const {
    for (const QPointF& q : m_points)
        if (!finite(q)) return {};
    const double g = edgeGrow(m_style, ctx);
    return ctx.proj.mapPath(m_points, true).boundingRect().adjusted(-g, -g, g, g);
}

bool Polygon::drawSwatch(QPainter& p, const QRectF& box, const DrawContext& ctx) const {
    drawSwatchBox(p, box, m_style, color(), ctx);
    return true;
}

double Polygon::overlap(const QRectF& box, const DrawContext& ctx) const {
    const QRectF r = deviceExtent(ctx).intersected(box);
    return r.isEmpty()
               ? 0.0
               : 1.0 + r.width() * r.height() / std::max(1.0, box.width() * box.height()) * 10;
}

// --- Rectangle ----------------------------------------------------------------------------

Rectangle::Rectangle(double x, double y, double width, double height, PatchStyle style)
    : Polygon(QPolygonF({QPointF(x, y), QPointF(x + width, y), QPointF(x + width, y + height),
                         QPointF(x, y + height)}),
              style),
      m_x(x),
      m_y(y),
      m_w(width),
      m_h(height) {}

void Rectangle::draw(QPainter& p, const DrawContext& ctx) const {
    if (m_w == 0.0 || m_h == 0.0 || !std::isfinite(m_w) || !std::isfinite(m_h)) return;
    Polygon::draw(p, ctx);
}

// --- BarSet -------------------------------------------------------------------------------

BarSet::BarSet(std::vector<Bar> bars, PatchStyle style) : m_bars(std::move(bars)), m_style(style) {
    computeBounds();
}

BarSet::BarSet(CategoryBars bars, PatchStyle style) : m_category(std::move(bars)), m_style(style) {
    computeBounds();
}

void BarSet::computeBounds() {
    if (m_category && std::isfinite(m_category->half) && std::isfinite(m_category->offset) &&
        std::isfinite(m_category->width) && std::isfinite(m_category->base)) {
        // Every bar's x is finite and grows with its index: the x extent is that of the first
        // and the last bar with a finite height, the y extent that of the heights and the base.
        const std::vector<double>& heights = m_category->heights;
        double lo, hi;
        valueRange(heights.data(), heights.data() + heights.size(), lo, hi);
        if (!std::isfinite(lo) || !std::isfinite(hi)) {  // infinite heights take no part
            lo = std::numeric_limits<double>::infinity();
            hi = -lo;
            for (double h : heights) {
                if (!std::isfinite(h)) continue;
                lo = std::min(lo, h);
                hi = std::max(hi, h);
            }
        }
        if (!(lo <= hi)) return;
        std::size_t first = 0, last = heights.size() - 1;
        while (!std::isfinite(heights[first])) ++first;
        while (!std::isfinite(heights[last])) --last;
        const Bar a = barAt(first), b = barAt(last);
        const double base = m_category->base;
        m_bounds = DataBounds{std::min(a.x0, a.x1), std::max(b.x0, b.x1), std::min(base, lo),
                              std::max(base, hi), true};
        return;
    }
    double x0 = std::numeric_limits<double>::infinity(), x1 = -x0, y0 = x0, y1 = -x0;
    for (std::size_t i = 0; i < count(); ++i) {
        const Bar b = barAt(i);
        if (!(std::isfinite(b.x0) && std::isfinite(b.x1) && std::isfinite(b.y0) &&
              std::isfinite(b.y1)))
            continue;
        x0 = std::min({x0, b.x0, b.x1});
        x1 = std::max({x1, b.x0, b.x1});
        y0 = std::min({y0, b.y0, b.y1});
        y1 = std::max({y1, b.y0, b.y1});
    }
    if (x0 <= x1) m_bounds = DataBounds{x0, x1, y0, y1, true};
}

const std::vector<BarSet::Bar>& BarSet::bars() const {
    if (!m_category) return m_bars;
    std::call_once(m_spelledOut, [this] {
        m_spelled.reserve(count());
        for (std::size_t i = 0; i < count(); ++i) m_spelled.push_back(barAt(i));
    });
    return m_spelled;
}

void BarSet::setAutoColor(const QColor& c) {
    if (!m_style.face) m_style.face = c;
}

QColor BarSet::color() const {
    return m_style.face.value_or(cycleColor(0));
}

namespace {
bool drawable(const BarSet::Bar& b) {
    return std::isfinite(b.x0) && std::isfinite(b.x1) && std::isfinite(b.y0) &&
           std::isfinite(b.y1) && b.x0 != b.x1 && b.y0 != b.y1;
}
// True when the path holds curve segments (a bar under a projection that bends edges).
bool isCurvedOrSkewed(const QPainterPath& path) {
    for (int i = 0; i < path.elementCount(); ++i)
        if (path.elementAt(i).type == QPainterPath::CurveToElement) return true;
    // Four straight edges: axis-aligned when every vertex lies on the bounding box corners.
    const QRectF r = path.boundingRect();
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPointF q = path.elementAt(i);
        if ((q.x() != r.left() && q.x() != r.right()) || (q.y() != r.top() && q.y() != r.bottom()))
            return true;
    }
    return false;
}
QPolygonF outline(const BarSet::Bar& b) {
    return QPolygonF(
        {QPointF(b.x0, b.y0), QPointF(b.x1, b.y0), QPointF(b.x1, b.y1), QPointF(b.x0, b.y1)});
}
}  // namespace

namespace {

// Turns bars, one at a time in data order, into the whole-pixel rectangles that a bar set
// fills. Bars snap to whole pixels and fill without smoothing, so neighbours meet without a
// light seam. A bar narrower than a pixel would snap to nothing, or not, by where it falls; it
// takes the column of its centre instead. An opaque fill drawn twice looks as drawn once, so
// successive narrow bars of one column merge into one rectangle: a million bars cost a few
// thousand fills. With an edge (no merging) every bar keeps its outline.
class SnappedRects {
public:
    SnappedRects(const Scale1D& sx, const Scale1D& sy, bool merge, std::vector<QRectF>& out)
        : m_sx(sx), m_sy(sy), m_merge(merge), m_out(out) {}

    void add(const BarSet::Bar& b) {
        if (!drawable(b)) return;
        // The corners mapped and the rectangle normalised, as mapRect() does, inline.
        const double px = m_sx.map(b.x0), py = m_sy.map(b.y0);
        double left0 = px, w = m_sx.map(b.x1) - px, top0 = py, h = m_sy.map(b.y1) - py;
        if (w < 0) {
            left0 += w;
            w = -w;
        }
        if (h < 0) {
            top0 += h;
            h = -h;
        }
        const QRectF r(left0, top0, w, h);
        if (!std::isfinite(r.left()) || !std::isfinite(r.right()) || !std::isfinite(r.top()) ||
            !std::isfinite(r.bottom()))
            return;
        const bool narrow = m_merge && r.width() < 1.0;
        double left = std::round(r.left()), right = std::round(r.right());
        if (narrow) {
            left = std::floor(r.center().x());
            right = left + 1.0;
        }
        const QRectF snapped(QPointF(left, std::round(r.top())),
                             QPointF(right, std::round(r.bottom())));
        if (m_merge && (snapped.width() <= 0 || snapped.height() <= 0)) return;  // fills nothing
        if (narrow && m_lastNarrow) {
            QRectF& prev = m_out.back();
            if (prev.left() == left && snapped.top() <= prev.bottom() &&
                snapped.bottom() >= prev.top()) {
                // Both one pixel column wide at the same left: the union spans their rows.
                prev.setTop(std::min(prev.top(), snapped.top()));
                prev.setBottom(std::max(prev.bottom(), snapped.bottom()));
                return;
            }
        }
        m_out.push_back(snapped);
        m_lastNarrow = narrow;
    }

private:
    const Scale1D& m_sx;
    const Scale1D& m_sy;
    const bool m_merge;
    std::vector<QRectF>& m_out;
    bool m_lastNarrow = false;
};

// Adds category bars far narrower than a pixel a pixel column at a time. The bars of one
// column are a run of successive categories (the column of a bar's centre grows with its
// index), found by a galloping search; they all rest on the base, so their rectangles merge
// into the one of the tallest bar above the base and the lowest below it. Bars that are not
// that narrow, and runs holding a height that maps to no pixel row of a sane size, go bar by
// bar.
void addCategoryBars(const BarSet& set, const BarSet::CategoryBars& c, const Scale1D& sx,
                     const Scale1D& sy, SnappedRects& out) {
    const std::vector<double>& heights = c.heights;
    const std::size_t n = heights.size();
    // Half a pixel wide at most: far enough from one pixel that no rounding in between makes a
    // bar of the run wide.
    const auto column = [&](std::size_t i, double& col) {
        const BarSet::Bar b = set.barAt(i);
        const double px = sx.map(b.x0);
        double left0 = px, w = sx.map(b.x1) - px;
        if (w < 0) {
            left0 += w;
            w = -w;
        }
        col = std::floor(QRectF(left0, 0, w, 0).center().x());
        return w < 0.5 && std::isfinite(col);
    };
    std::size_t i = 0;
    while (i < n) {
        double col;
        if (!column(i, col)) {
            out.add(set.barAt(i++));
            continue;
        }
        const auto same = [&](std::size_t k) {
            double other;
            return column(k, other) && other == col;
        };
        std::size_t last = i, step = 1;  // `last` is in the run, `last + step` is past it or n
        while (step < n - last && same(last + step)) {
            last += step;
            step *= 2;
        }
        std::size_t past = std::min(n, last + step);
        while (past - last > 1) {
            const std::size_t mid = last + (past - last) / 2;
            (same(mid) ? last : past) = mid;
        }
        double lo, hi;
        valueRange(heights.data() + i, heights.data() + last + 1, lo, hi);
        if (lo <= hi) {
            // Whole pixels below 2^52 add and compare exactly, so the rectangles merge to the
            // same union in any order; beyond that (or beyond the doubles) bar by bar.
            constexpr double kExact = 4503599627370496.0;
            if (std::abs(sy.map(lo)) < kExact && std::abs(sy.map(hi)) < kExact) {
                BarSet::Bar b = set.barAt(i);
                b.y1 = hi;
                out.add(b);
                b.y1 = lo;
                out.add(b);
            } else {
                for (std::size_t k = i; k <= last; ++k) out.add(set.barAt(k));
            }
        }
        i = last + 1;
    }
}

}  // namespace

std::shared_ptr<const BarSet::Cache> BarSet::cached(const DrawContext& ctx) const {
    const AxisScales* scales = ctx.proj.axisScales();
    if (scales == nullptr) return nullptr;
    ViewKey key{};
    if (ctx.cache) {
        key = projectionKey(ctx.proj, ctx.area, ctx.dpi);
        if (auto kept = ctx.cache->find<Cache>(this, key)) return kept;
    }
    auto cache = std::make_shared<Cache>();
    const bool merge = !(m_style.edge && m_style.edge->alpha() > 0 && m_style.edgeWidthPt > 0);
    SnappedRects out(scales->x, scales->y, merge, cache->rects);
    if (m_category && merge) {
        addCategoryBars(*this, *m_category, scales->x, scales->y, out);
    } else {
        for (std::size_t i = 0; i < count(); ++i) out.add(barAt(i));
    }
    for (const QRectF& r : cache->rects)
        cache->bounds = cache->bounds.isNull() ? r : cache->bounds.united(r);
    cache->rects.shrink_to_fit();
    if (!ctx.cache) return cache;
    return ctx.cache->keep<Cache>(this, key, std::move(cache));
}

std::vector<QRectF> BarSet::deviceRects(const DrawContext& ctx) const {
    const auto cache = cached(ctx);
    return cache ? cache->rects : std::vector<QRectF>();
}

void BarSet::draw(QPainter& p, const DrawContext& ctx) const {
    applyPatchStyle(p, m_style, color(), ctx);
    const double g = edgeGrow(m_style, ctx);
    const QRectF clip = ctx.clip.adjusted(-g, -g, g, g);
    if (const auto cache = cached(ctx)) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing, m_style.edge.has_value());
        for (const QRectF& r : cache->rects)
            if (r.intersects(clip) || (r.isEmpty() && clip.contains(r.topLeft()))) p.drawRect(r);
        p.restore();
        return;
    }
    for (std::size_t i = 0; i < count(); ++i) {
        const Bar b = barAt(i);
        if (!drawable(b)) continue;
        const QPainterPath path = ctx.proj.mapPath(outline(b), true);
        const QRectF r = path.boundingRect();
        if (!r.intersects(clip)) continue;
        // Axis-aligned bars snap to whole pixels and fill without smoothing, so neighbours
        // meet without a light seam.
        if (path.elementCount() == 5 && !isCurvedOrSkewed(path)) {
            const QRectF snapped(QPointF(std::round(r.left()), std::round(r.top())),
                                 QPointF(std::round(r.right()), std::round(r.bottom())));
            p.save();
            p.setRenderHint(QPainter::Antialiasing, m_style.edge.has_value());
            p.drawRect(snapped);
            p.restore();
        } else {
            p.drawPath(path);
        }
    }
}

std::optional<DataBounds> BarSet::dataBounds() const {
    return m_bounds;
}

QRectF BarSet::deviceExtent(const DrawContext& ctx) const {
    const double g = edgeGrow(m_style, ctx);
    if (const auto cache = cached(ctx))
        return cache->bounds.isNull() ? QRectF() : cache->bounds.adjusted(-g, -g, g, g);
    QRectF r;
    for (std::size_t i = 0; i < count(); ++i) {
        const Bar b = barAt(i);
        if (!drawable(b)) continue;
        const QRectF d = ctx.proj.mapPath(outline(b), true).boundingRect();
        r = r.isNull() ? d : r.united(d);
    }
    return r.isNull() ? r : r.adjusted(-g, -g, g, g);
}

bool BarSet::drawSwatch(QPainter& p, const QRectF& box, const DrawContext& ctx) const {
    drawSwatchBox(p, box, m_style, color(), ctx);
    return true;
}

double BarSet::overlap(const QRectF& box, const DrawContext& ctx) const {
    const double boxArea = std::max(1.0, box.width() * box.height());
    double n = 0;
    if (const auto cache = cached(ctx)) {
        for (const QRectF& d : cache->rects) {
            const QRectF r = d.intersected(box);
            if (!r.isEmpty()) n += 1.0 + 10.0 * r.width() * r.height() / boxArea;
        }
        return n;
    }
    for (std::size_t i = 0; i < count(); ++i) {
        const Bar b = barAt(i);
        if (!drawable(b)) continue;
        const QRectF r = ctx.proj.mapPath(outline(b), true).boundingRect().intersected(box);
        if (!r.isEmpty())
            n += 1.0 + 10.0 * r.width() * r.height() / std::max(1.0, box.width() * box.height());
    }
    return n;
}

}  // namespace chart
