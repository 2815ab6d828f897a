#pragma once

#include <QPointF>
#include <QRectF>
#include <cstddef>
#include <vector>

#include "chart/artists/line_reduction.h"

// What the reduction of lines (line_reduction.cpp, line_pieces.cpp, line_centres.cpp) and their
// drawing (line.cpp) share.
namespace chart::line_detail {

// Pens this wide (pixels) are stroked without edge smoothing: its one-pixel fringe is invisible
// at the resolutions that make a pen this wide, and smoothing costs many times more.
constexpr double kNoSmoothingWidthPx = 12.0;

// Liang-Barsky: the parameter range [t0, t1] of segment a->b inside r; false if none.
bool clipSegment(const QPointF& a, const QPointF& b, const QRectF& r, double& t0, double& t1);

// The reduction for one view while the points are walked.
struct Pass {
    ReducedLine* out;
    const Projection* proj;
    const AxisScales* scales;  // mapped inline when the projection has them
    double margin, bl, br, bt, bb;
    QRectF box;  // the area and a margin around it
    QRectF bounds;
    // The x are sorted and every finite point maps into the box: the points of a pixel
    // column are found by searching the x, and nothing is clipped.
    bool sorted;
    QPointF map(double x, double y) const {
        return scales ? QPointF(scales->x.map(x), scales->y.map(y)) : proj->map(x, y);
    }
    QPointF map(const std::vector<double>& xs, const std::vector<double>& ys, std::size_t i) const {
        return map(xs[i], ys[i]);
    }
    bool inBox(const QPointF& q) const {
        return q.x() >= bl && q.x() <= br && q.y() >= bt && q.y() <= bb;
    }
};

// The pieces, dots, chunks and column runs of every pass; `pointByPoint` lists the passes
// that map every point (the others search the sorted x).
void reducePieces(const LinePoints& points, const LineStyle& style,
                  const std::vector<LineView>& views, std::vector<Pass>& passes,
                  const std::vector<std::size_t>& pointByPoint);
// The marker centres of every pass; sets anyMarker[k] when one lies near the area of pass k.
void reduceCentres(const LinePoints& points, const LineStyle& style, std::vector<Pass>& passes,
                   const std::vector<std::size_t>& pointByPoint, std::vector<char>& anyMarker);

// The first index from `i` on (below `end`) whose key differs from key(i), for keys that
// are equal only on consecutive indices (a monotone function of sorted values): a gallop
// and a binary search, so a long run of equal keys costs a few evaluations.
template <class Key>
std::size_t keyRunEnd(std::size_t i, std::size_t end, Key key) {
    const auto k = key(i);
    std::size_t lo = i + 1, hi = end, step = 1;  // key(lo - 1) == k; hi == end or key(hi) != k
    while (lo < hi) {
        const std::size_t probe = i + step;
        if (probe >= end) break;
        if (key(probe) != k) {
            hi = probe;
            break;
        }
        lo = probe + 1;
        step *= 2;
    }
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (key(mid) == k)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Values mapped at a time by mapBlock().
inline constexpr std::size_t kMapBlock = 256;

// out[k] = s.map(v[k]) for k < n, bit for bit, in a loop the compiler turns into vector
// instructions.
inline void mapBlock(const Scale1D& s, const double* v, double* out, std::size_t n) {
    const double lo = s.lo * 0.5, span = s.hi * 0.5 - lo, pix0 = s.pix0, d = s.pix1 - s.pix0;
    if (span == 0.0) {
        for (std::size_t k = 0; k < n; ++k) out[k] = s.map(v[k]);
        return;
    }
    for (std::size_t k = 0; k < n; ++k) out[k] = pix0 + ((v[k] * 0.5 - lo) / span) * d;
}

}  // namespace chart::line_detail
