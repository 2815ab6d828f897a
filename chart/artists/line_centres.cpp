#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/artists/line_detail.h"
#include "chart/artists/marker_layer.h"
#include "chart/style/color.h"

// The marker centres of a reduced line, in quarter-pixel cells, sorted top to bottom.
namespace chart::line_detail {

namespace {

std::int32_t roundQuarter(double px) {
    return MarkerLayer::roundQuarter(px);
}

// Stable counting sort of `v` by `keyOf`; false (and `v` untouched) when the keys spread
// too far for a count table, so that the caller sorts another way.
template <class T, class Key>
bool countingSortBy(std::vector<T>& v, Key keyOf) {
    std::int64_t lo = keyOf(v.front()), hi = lo;
    for (const T& e : v) {
        lo = std::min<std::int64_t>(lo, keyOf(e));
        hi = std::max<std::int64_t>(hi, keyOf(e));
    }
    const std::int64_t span = hi - lo + 1;
    if (span > 4 * static_cast<std::int64_t>(v.size()) + (1 << 20)) return false;
    std::vector<std::size_t> start(static_cast<std::size_t>(span) + 1, 0);
    for (const T& e : v) ++start[static_cast<std::size_t>(keyOf(e) - lo) + 1];
    for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    std::vector<T> out(v.size());
    for (const T& e : v) out[start[static_cast<std::size_t>(keyOf(e) - lo)]++] = e;
    v.swap(out);
    return true;
}

// Sorts points with members qx, qy by row, then by column: two linear passes where the
// coordinates fit a count table (always, for images JPEG can hold), a comparison sort else.
template <class T>
void sortByRowThenColumn(std::vector<T>& v) {
    if (v.size() < 2) return;
    if (countingSortBy(v, [](const T& e) { return e.qx; }) &&
        countingSortBy(v, [](const T& e) { return e.qy; }))
        return;
    std::sort(v.begin(), v.end(),
              [](const T& a, const T& b) { return a.qy < b.qy || (a.qy == b.qy && a.qx < b.qx); });
}

// Transposes the 64 x 64 bit matrix `m` in place: bit j of word i trades places with bit i of
// word j. Blocks of half the size swap across the diagonal, down to single bits.
void transpose64(std::uint64_t* m) {
    std::uint64_t mask = 0x00000000ffffffffULL;
    for (int j = 32; j != 0; j >>= 1, mask ^= mask << j)
        for (int k = 0; k < 64; k = ((k | j) + 1) & ~j) {
            const std::uint64_t t = ((m[k] >> j) ^ m[k | j]) & mask;
            m[k] ^= t << j;
            m[k | j] ^= t;
        }
}

// Quarter-pixel cells from (qx0, qy0) on: `rows` rows of `words` 64-bit words.
struct CellGrid {
    std::int64_t qx0, qy0, rows, words;
};

// The marker cells of a line whose x are all finite and sorted and whose finite points all
// map into `grid`: set in `taken` (row by row, as `grid`) unless it is empty, else listed in
// `list` in the order of the points. Sets x0..y1 to the extent of the mapped finite points
// (untouched when there is none).
template <class Centre>
void markSorted(const std::vector<double>& xs, const std::vector<double>& ys, const Scale1D& sx,
                const Scale1D& sy, const CellGrid& grid, std::vector<std::uint64_t>& taken,
                std::vector<Centre>& list, double& x0, double& x1, double& y0, double& y1) {
    const std::size_t n = xs.size();
    const bool bits = !taken.empty();
    // The points of one quarter-pixel column are consecutive, so only their y are mapped.
    // Their cells are set in a band of 64 columns, column by column, where they lie close
    // together; each band full, its blocks of 64 x 64 cells are turned into rows.
    const auto colWords = static_cast<std::size_t>((grid.rows + 63) / 64);
    const auto words = static_cast<std::size_t>(grid.words);
    std::vector<std::uint64_t> band(bits ? 64 * colWords : 0, 0);
    std::int64_t bandWord = -1;  // the word of the rows that the band fills
    const auto flush = [&] {
        if (bandWord < 0) return;
        std::uint64_t block[64];
        for (std::size_t rw = 0; rw < colWords; ++rw) {
            std::uint64_t any = 0;
            for (std::size_t c = 0; c < 64; ++c) {
                block[c] = band[c * colWords + rw];
                any |= block[c];
            }
            if (any == 0) continue;
            transpose64(block);
            const std::size_t rows =
                std::min<std::size_t>(64, static_cast<std::size_t>(grid.rows) - rw * 64);
            for (std::size_t r = 0; r < rows; ++r)
                taken[(rw * 64 + r) * words + static_cast<std::size_t>(bandWord)] |= block[r];
        }
        std::fill(band.begin(), band.end(), 0);
    };
    // Local copies: the compiler then knows that no store below changes them.
    const Scale1D mapX = sx, mapY = sy;
    const auto quarterAt = [&](std::size_t j) { return roundQuarter(mapX.map(xs[j])); };
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (std::size_t i = 0; i < n;) {
        const std::size_t end = keyRunEnd(i, n, quarterAt);
        const std::int32_t qx = quarterAt(i);
        if (bits) {
            const std::int64_t cx = qx - grid.qx0;
            // Every finite point lies in the grid: a column outside it holds only gaps (a
            // missing first value, say), and has no place in the band.
            if (cx < 0 || cx >= grid.words * 64) {
                i = end;
                continue;
            }
            if (cx / 64 != bandWord) {
                flush();
                bandWord = cx / 64;
            }
            std::uint64_t* column = band.data() + static_cast<std::size_t>(cx % 64) * colWords;
            const std::int64_t qy0 = grid.qy0;
            double mapped[kMapBlock];
            for (std::size_t b = i; b < end; b += kMapBlock) {
                const std::size_t count = std::min(kMapBlock, end - b);
                mapBlock(mapY, ys.data() + b, mapped, count);
                for (std::size_t k = 0; k < count; ++k) {
                    const double v = ys[b + k];
                    if (!std::isfinite(v)) continue;
                    const auto cy = static_cast<std::uint64_t>(roundQuarter(mapped[k]) - qy0);
                    column[cy / 64] |= std::uint64_t{1} << (cy % 64);
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
            }
        } else {
            for (std::size_t j = i; j < end; ++j) {
                const double v = ys[j];
                if (!std::isfinite(v)) continue;
                list.push_back({qx, roundQuarter(mapY.map(v))});
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
        i = end;
    }
    if (bits) flush();
    std::size_t firstJ = 0, lastJ = n;
    while (firstJ < n && !std::isfinite(ys[firstJ])) ++firstJ;
    if (firstJ == n) return;
    while (!std::isfinite(ys[lastJ - 1])) --lastJ;
    // The scales are monotone: the extremes of the values map to the extremes of the pixels.
    const double ax = mapX.map(xs[firstJ]), bx = mapX.map(xs[lastJ - 1]);
    const double ay = mapY.map(lo), by = mapY.map(hi);
    x0 = std::min(ax, bx);
    x1 = std::max(ax, bx);
    y0 = std::min(ay, by);
    y1 = std::max(ay, by);
}

}  // namespace

void reduceCentres(const LinePoints& points, const LineStyle& style, std::vector<Pass>& passes,
                   const std::vector<std::size_t>& pointByPoint, std::vector<char>& anyMarker) {
    const std::vector<double>& xs = points.x;
    const std::vector<double>& ys = points.y;
    const std::size_t n = xs.size();
    using Centre = ReducedLine::Centre;
    const QColor face = withAlpha(style.markerFace.value_or(lineColor(style)), style.alpha);
    const QColor edge = withAlpha(style.markerEdge.value_or(lineColor(style)), style.alpha);
    // An opaque marker drawn again at the same place changes nothing visible, so each
    // distinct position is kept once: dense clouds shrink to the positions they cover.
    const bool opaque = face.alpha() == 255 && edge.alpha() == 255;
    struct Walk {
        // Quarter-pixel cells of the box; with few enough of them, a bit per cell marks the
        // positions taken, and reading the bits row by row gives them sorted without a sort.
        std::int64_t qx0, qy0, rows, words;
        bool useBits;
        std::vector<std::uint64_t> taken;
        double x0, x1, y0, y1;
    };
    std::vector<Walk> walks;
    for (const Pass& ps : passes) {
        Walk w;
        w.qx0 = static_cast<std::int64_t>(std::floor(ps.bl * 4.0)) - 1;
        w.qy0 = static_cast<std::int64_t>(std::floor(ps.bt * 4.0)) - 1;
        const std::int64_t cols = static_cast<std::int64_t>(std::ceil(ps.br * 4.0)) + 2 - w.qx0;
        w.rows = static_cast<std::int64_t>(std::ceil(ps.bb * 4.0)) + 2 - w.qy0;
        w.words = (cols + 63) / 64;
        // Bits only where the points could fill a fair part of them: clearing and reading
        // a grid costs more than sorting a handful of points.
        w.useBits = opaque && w.words * w.rows <= (std::int64_t{1} << 20) &&
                    static_cast<std::uint64_t>(w.words * w.rows) <= 16 * std::uint64_t{n};
        w.taken.assign(w.useBits ? static_cast<std::size_t>(w.words * w.rows) : 0, 0);
        w.x0 = std::numeric_limits<double>::infinity();
        w.x1 = -w.x0;
        w.y0 = w.x0;
        w.y1 = -w.x0;
        walks.push_back(std::move(w));
    }
    for (std::size_t k = 0; k < walks.size(); ++k) {
        if (!passes[k].sorted) continue;
        Walk& w = walks[k];
        markSorted(xs, ys, passes[k].scales->x, passes[k].scales->y,
                   CellGrid{w.qx0, w.qy0, w.rows, w.words}, w.taken, passes[k].out->markers, w.x0,
                   w.x1, w.y0, w.y1);
    }
    for (std::size_t i = 0; i < n && !pointByPoint.empty(); ++i) {
        for (const std::size_t k : pointByPoint) {
            const Pass& ps = passes[k];
            Walk& w = walks[k];
            const QPointF q = ps.map(xs, ys, i);
            if (!(std::isfinite(q.x()) && std::isfinite(q.y()) && ps.inBox(q))) continue;
            const Centre c{roundQuarter(q.x()), roundQuarter(q.y())};
            if (w.useBits) {
                const std::int64_t cx = c.qx - w.qx0, cy = c.qy - w.qy0;
                w.taken[static_cast<std::size_t>(cy * w.words + cx / 64)] |= std::uint64_t{1}
                                                                             << (cx % 64);
            } else {
                ps.out->markers.push_back(c);
            }
            w.x0 = std::min(w.x0, q.x());
            w.x1 = std::max(w.x1, q.x());
            w.y0 = std::min(w.y0, q.y());
            w.y1 = std::max(w.y1, q.y());
        }
    }
    for (std::size_t k = 0; k < walks.size(); ++k) {
        Walk& w = walks[k];
        ReducedLine& line = *passes[k].out;
        QRectF& bounds = passes[k].bounds;
        // A lone marker has a zero-size box, which QRectF::united would ignore.
        if (w.x0 <= w.x1) {
            const QRectF mb =
                QRectF(QPointF(w.x0, w.y0), QPointF(w.x1, w.y1)).adjusted(-0.5, -0.5, 0.5, 0.5);
            bounds = bounds.isNull() ? mb : bounds.united(mb);
        }
        anyMarker[k] = w.x0 <= w.x1;
        // Sorted top to bottom, so that a strip finds its own by binary search. The bits
        // are kept as they are when a list would take more memory (dense clouds).
        if (w.useBits) {
            std::size_t takenCount = 0;
            for (const std::uint64_t bits : w.taken)
                takenCount += static_cast<std::size_t>(__builtin_popcountll(bits));
            line.markerCount = takenCount;
            if (takenCount * sizeof(Centre) >= w.taken.size() * sizeof(std::uint64_t)) {
                line.listed = false;
                line.cellBits = std::move(w.taken);
                line.cellX0 = w.qx0;
                line.cellY0 = w.qy0;
                line.cellRows = w.rows;
                line.cellWords = w.words;
                continue;
            }
            line.markers.reserve(takenCount);
            for (std::int64_t cy = 0; cy < w.rows; ++cy)
                for (std::int64_t wd = 0; wd < w.words; ++wd)
                    for (std::uint64_t bits = w.taken[static_cast<std::size_t>(cy * w.words + wd)];
                         bits != 0; bits &= bits - 1)
                        line.markers.push_back(
                            {static_cast<std::int32_t>(w.qx0 + wd * 64 + __builtin_ctzll(bits)),
                             static_cast<std::int32_t>(w.qy0 + cy)});
        } else {
            sortByRowThenColumn(line.markers);
            if (opaque) {
                const auto last = std::unique(
                    line.markers.begin(), line.markers.end(),
                    [](const Centre& a, const Centre& b) { return a.qx == b.qx && a.qy == b.qy; });
                line.markers.erase(last, line.markers.end());
            }
        }
        line.markers.shrink_to_fit();
        line.markerCount = line.markers.size();
    }
}

}  // namespace chart::line_detail
