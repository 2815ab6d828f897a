#include "chart/artists/line_reduction.h"

#include <limits>

#include "chart/artists/line_detail.h"
#include "chart/style/color.h"

// The per-pixel-column reduction of lines: the views it is made for and what is read from it.
// The stroke is reduced in line_pieces.cpp, the marker centres in line_centres.cpp.
namespace chart {

using line_detail::clipSegment;
using line_detail::Pass;

namespace {

// The marker cells of `line` (kept as bits) whose centre lies within [left, right] x [top,
// bottom], quarter pixels.
std::int64_t countCells(const ReducedLine& line, double left, double right, double top,
                        double bottom) {
    const std::int64_t lastX = line.cellX0 + line.cellWords * 64 - 1;
    const std::int64_t lastY = line.cellY0 + line.cellRows - 1;
    const auto from = [](double v, std::int64_t lo, std::int64_t hi) {
        return static_cast<std::int64_t>(std::clamp(std::ceil(v), double(lo), double(hi + 1)));
    };
    const auto to = [](double v, std::int64_t lo, std::int64_t hi) {
        return static_cast<std::int64_t>(std::clamp(std::floor(v), double(lo - 1), double(hi)));
    };
    if (!(left <= right && top <= bottom)) return 0;
    const std::int64_t x0 = from(left, line.cellX0, lastX) - line.cellX0;
    const std::int64_t x1 = to(right, line.cellX0, lastX) - line.cellX0;
    const std::int64_t y0 = from(top, line.cellY0, lastY) - line.cellY0;
    const std::int64_t y1 = to(bottom, line.cellY0, lastY) - line.cellY0;
    std::int64_t n = 0;
    if (x0 > x1) return 0;
    for (std::int64_t y = y0; y <= y1; ++y) {
        const std::uint64_t* row = line.cellBits.data() + y * line.cellWords;
        for (std::int64_t w = x0 / 64; w <= x1 / 64; ++w) {
            std::uint64_t bits = row[w];
            if (w == x0 / 64) bits &= ~std::uint64_t{0} << (x0 % 64);
            if (w == x1 / 64 && x1 % 64 != 63) bits &= (std::uint64_t{1} << (x1 % 64 + 1)) - 1;
            n += __builtin_popcountll(bits);
        }
    }
    return n;
}

}  // namespace

LinePoints linePoints(const std::vector<double>& xs, const std::vector<double>& ys) {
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
    std::optional<DataBounds> bounds;
    if (x0 <= x1) bounds = DataBounds{x0, x1, y0, y1};
    return LinePoints{xs, ys, bounds, sorted};
}

QColor lineColor(const LineStyle& style) {
    return style.color.value_or(cycleColor(0));
}

double lineWidthPx(const LineStyle& style, double dpi) {
    return style.widthPt.value_or(1.5) * dpi / 72.0;
}

double markerSizePx(const LineStyle& style, double dpi) {
    return style.markerSizePt.value_or(6.0) * dpi / 72.0;
}

std::vector<ReducedLine> reduceLine(const LinePoints& points, const LineStyle& style,
                                    const std::vector<LineView>& views) {
    // One walk over the points feeds the reduction of every view that maps each point (a
    // view of a sorted line searches its x instead); each view keeps its own state, so the
    // result is the same as reducing for each view alone.
    std::vector<ReducedLine> lines(views.size());
    if (views.empty()) return lines;
    std::vector<Pass> passes;
    for (std::size_t k = 0; k < views.size(); ++k) {
        const LineView& v = views[k];
        const double margin = std::max(lineWidthPx(style, v.dpi), markerSizePx(style, v.dpi)) + 2.0;
        const QRectF box = v.area.adjusted(-margin, -margin, margin, margin);
        passes.push_back(Pass{&lines[k], v.proj, v.proj->axisScales(), margin, box.left(),
                              box.right(), box.top(), box.bottom(), box, QRectF(), false});
        Pass& ps = passes.back();
        // The scales are monotone, so the corners of the data's extent bound every point.
        const std::optional<DataBounds>& b = points.bounds;
        ps.sorted = ps.scales && points.xSorted && b &&
                    ps.inBox(QPointF(ps.scales->x.map(b->x0), ps.scales->y.map(b->y0))) &&
                    ps.inBox(QPointF(ps.scales->x.map(b->x1), ps.scales->y.map(b->y1)));
    }
    std::vector<std::size_t> pointByPoint;  // the passes that map every point
    for (std::size_t k = 0; k < passes.size(); ++k)
        if (!passes[k].sorted) pointByPoint.push_back(k);
    std::vector<char> anyMarker(views.size(), 0);  // a marker centre lies near the area
    if (style.dash != Dash::None && lineWidthPx(style, views.front().dpi) > 0)
        line_detail::reducePieces(points, style, views, passes, pointByPoint);
    if (style.marker != Marker::None)
        line_detail::reduceCentres(points, style, passes, pointByPoint, anyMarker);
    for (std::size_t k = 0; k < passes.size(); ++k) {
        Pass& ps = passes[k];
        const double grow = ps.margin;
        ps.out->bounds = ps.bounds.isNull() && !anyMarker[k]
                             ? QRectF()
                             : ps.bounds.adjusted(-grow, -grow, grow, grow);
    }
    return lines;
}

double ReducedLine::countIn(const QRectF& box) const {
    double n = 0;
    for (const Chunk& ch : chunks) {
        if (!ch.bounds.intersects(box) && !box.contains(ch.bounds.topLeft())) continue;
        for (std::size_t i = 0; i + 1 < ch.points.size(); ++i) {
            double t0, t1;
            n += clipSegment(ch.points[i], ch.points[i + 1], box, t0, t1) ? 1.0 : 0.0;
        }
    }
    const double left = box.left() * 4.0, right = box.right() * 4.0;
    if (listed) {
        forEachCentre(box.top(), box.bottom(), [&](std::int32_t qx, std::int32_t) {
            n += qx >= left && qx <= right ? 1.0 : 0.0;
        });
    } else {
        n += static_cast<double>(
            countCells(*this, left, right, box.top() * 4.0, box.bottom() * 4.0));
    }
    for (const QPointF& d : dots) n += box.contains(d) ? 1.0 : 0.0;
    return n;
}

}  // namespace chart
