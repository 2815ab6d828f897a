#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <system_error>
#include <thread>

#include "base/fork_join.h"
#include "chart/artists/line.h"
#include "chart/artists/line_detail.h"
#include "chart/artists/marker_layer.h"
#include "chart/artists/pens.h"
#include "chart/style/color.h"

// The per-pixel-column reduction of lines: the device pieces, the wide-pen column runs and the
// marker cells that drawing, the legend and the crop work from.
namespace chart {

namespace line_detail {

bool clipSegment(const QPointF& a, const QPointF& b, const QRectF& r, double& t0, double& t1) {
    t0 = 0.0;
    t1 = 1.0;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
    }
    return true;
}

}  // namespace line_detail

namespace {

using line_detail::clipSegment;
using line_detail::kNoSmoothingWidthPx;

constexpr int kChunkPoints = 16;

// Whether a gap in a line (non-finite values) is drawn as a break: where it is a quarter of a
// pixel wide on the device or more, or where the point after it lands beyond the rows that
// the stroke of its column already covers (the column's points before the gap, from `lo` to
// `hi`, and `reachPx` around them). Bridging any other gap adds no ink that shows, and saves a
// piece: a stroke with round caps of its own.
bool gapShows(double widthPx, double yAfter, double lo, double hi, double reachPx) {
    return !(widthPx < 0.25 && yAfter >= lo - reachPx && yAfter <= hi + reachPx);
}

std::int32_t roundQuarter(double px) {
    return MarkerLayer::roundQuarter(px);
}

// Builds pieces while reducing each run of points in one pixel column to its first, lowest,
// highest and last point, in their original order.
class PieceBuilder {
public:
    // `columnPx`: width of the columns the points are reduced over, pixels (1 or more).
    PieceBuilder(std::vector<std::vector<QPointF>>& out, double columnPx)
        : m_out(out), m_column(columnPx) {}

    void addTracked(const QPointF& p) {
        const double col = columnOf(p.x());
        if (m_n > 0 && col == m_col) {
            ++m_idx;
            if (p.y() < m_lo.y()) {
                m_lo = p;
                m_loIdx = m_idx;
            }
            if (p.y() > m_hi.y()) {
                m_hi = p;
                m_hiIdx = m_idx;
            }
            m_last = p;
            ++m_n;
            return;
        }
        flushGroup();
        m_col = col;
        m_n = 1;
        m_first = m_last = m_lo = m_hi = p;
        m_loIdx = m_hiIdx = m_idx = 0;
    }
    // Starts a group of `count` points of one pixel column found elsewhere, as if they had
    // been added one by one: `lo` is the `loIdx`th of them, `hi` the `hiIdx`th.
    void addGroup(double column, std::size_t count, const QPointF& first, const QPointF& lo,
                  std::size_t loIdx, const QPointF& hi, std::size_t hiIdx, const QPointF& last) {
        flushGroup();
        m_col = column;
        m_n = count;
        m_idx = count - 1;
        m_first = first;
        m_lo = lo;
        m_loIdx = loIdx;
        m_hi = hi;
        m_hiIdx = hiIdx;
        m_last = last;
    }
    // Whether points of a column are being gathered; then the device y of the lowest and
    // the highest of them.
    bool grouping() const { return m_n > 0; }
    double lowY() const { return m_lo.y(); }
    double highY() const { return m_hi.y(); }
    // The column of device x `px`.
    double columnOf(double px) const {
        return m_column == 1.0 ? std::floor(px) : std::floor(px / m_column);
    }
    void end() {
        flushGroup();
        if (m_piece.size() >= 2) m_out.push_back(std::move(m_piece));
        m_piece.clear();
    }

private:
    void flushGroup() {
        if (m_n == 0) return;
        push(m_first);
        if (m_n > 1) {
            const bool loFirst = m_loIdx <= m_hiIdx;
            push(loFirst ? m_lo : m_hi);
            push(loFirst ? m_hi : m_lo);
            push(m_last);
        }
        m_n = 0;
    }
    void push(const QPointF& p) {
        if (m_piece.empty() || m_piece.back() != p) m_piece.push_back(p);
    }

    std::vector<std::vector<QPointF>>& m_out;
    double m_column;
    std::vector<QPointF> m_piece;
    double m_col = 0;
    std::size_t m_n = 0, m_idx = 0, m_loIdx = 0, m_hiIdx = 0;
    QPointF m_first, m_last, m_lo, m_hi;
};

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

// The vertical extent, on the line x = cx, of the points within `r` of segment a-b (a wide
// pen's stroke with round joins and caps); widens [lo, hi] by it. The region is convex, so its
// extremes lie on the end discs or on the two edges parallel to the segment.
void widenByCapsule(const QPointF& a, const QPointF& b, double r, double cx, double& lo,
                    double& hi) {
    const auto disc = [&](const QPointF& c) {
        const double dx = cx - c.x();
        const double h2 = r * r - dx * dx;
        if (h2 < 0) return;
        const double h = std::sqrt(h2);
        lo = std::min(lo, c.y() - h);
        hi = std::max(hi, c.y() + h);
    };
    disc(a);
    disc(b);
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    if (dx == 0.0) return;  // the edges are vertical: the discs' extremes are the extremes
    const double len = std::hypot(dx, dy);
    const double nx = -dy / len * r, ny = dx / len * r;
    for (const double side : {1.0, -1.0}) {
        const double t = (cx - a.x() - side * nx) / dx;
        if (t < 0.0 || t > 1.0) continue;
        const double y = a.y() + t * dy + side * ny;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
}

// True when the x of every point is at least that of the one before.
bool runsLeftToRight(const std::vector<QPointF>& piece) {
    for (std::size_t i = 1; i < piece.size(); ++i)
        if (piece[i].x() < piece[i - 1].x()) return false;
    return true;
}

// Values mapped at a time by mapBlock().
constexpr std::size_t kMapBlock = 256;

// out[k] = s.map(v[k]) for k < n, bit for bit, in a loop the compiler turns into vector
// instructions.
void mapBlock(const Scale1D& s, const double* v, double* out, std::size_t n) {
    const double lo = s.lo * 0.5, span = s.hi * 0.5 - lo, pix0 = s.pix0, d = s.pix1 - s.pix0;
    if (span == 0.0) {
        for (std::size_t k = 0; k < n; ++k) out[k] = s.map(v[k]);
        return;
    }
    for (std::size_t k = 0; k < n; ++k) out[k] = pix0 + ((v[k] * 0.5 - lo) / span) * d;
}

// Reduces a line as adding its points to `pb` one by one does, when every x is finite and
// sorted and every finite point maps into the clipping box: a pixel column's points are then
// consecutive and found by searching the x, and only their y are mapped. A gap of non-finite
// values breaks the line; with `joinNarrowGaps` only where it shows (gapShows, for a pen that
// reaches `reachPx` around its points), and the values across any other gap are reduced as if
// they were neighbours. A piece of one value is a dot (added to `dots` and `bounds`).
void reduceSorted(const std::vector<double>& xs, const std::vector<double>& ys, const Scale1D& sx,
                  const Scale1D& sy, bool joinNarrowGaps, double reachPx, PieceBuilder& pb,
                  std::vector<QPointF>& dots, QRectF& bounds) {
    const std::size_t n = xs.size();
    const auto columnAt = [&](std::size_t k) { return pb.columnOf(sx.map(xs[k])); };
    const auto at = [&](std::size_t k) { return QPointF(sx.map(xs[k]), sy.map(ys[k])); };
    // The points of one pixel column that the piece ends with: a narrow gap may continue them.
    struct Group {
        double column;
        std::size_t count, first, lo, hi, last;
        double loY, hiY;
    } g{};
    bool grouped = false;
    const auto flushGroup = [&] {
        if (!grouped) return;
        pb.addGroup(g.column, g.count, at(g.first), QPointF(sx.map(xs[g.lo]), g.loY),
                    g.lo - g.first, QPointF(sx.map(xs[g.hi]), g.hiY), g.hi - g.first, at(g.last));
        grouped = false;
    };
    std::size_t pieceValues = 0, pieceFirst = 0;
    const auto endPiece = [&] {
        flushGroup();
        pb.end();
        if (pieceValues == 1) {
            const QPointF q = at(pieceFirst);
            dots.push_back(q);
            const QRectF d = QRectF(q, q).adjusted(-0.5, -0.5, 0.5, 0.5);
            bounds = bounds.isNull() ? d : bounds.united(d);
        }
        pieceValues = 0;
    };
    // Finite values first to last of one column, their lowest and highest mapped y the
    // loK-th and hiK-th: into the group.
    const auto gather = [&](double column, std::size_t first, std::size_t last, double lo,
                            std::size_t loK, double hi, std::size_t hiK) {
        if (grouped && g.column == column) {
            if (lo < g.loY) {
                g.loY = lo;
                g.lo = loK;
            }
            if (hi > g.hiY) {
                g.hiY = hi;
                g.hi = hiK;
            }
            g.count += last + 1 - first;
            g.last = last;
        } else {
            flushGroup();
            g = Group{column, last + 1 - first, first, loK, hiK, last, lo, hi};
            grouped = true;
        }
        if (pieceValues == 0) pieceFirst = first;
        pieceValues += last + 1 - first;
    };
    // The gap of non-finite values from `from` on ends the piece where it shows; the next
    // finite value (n when none).
    const auto cross = [&](std::size_t from) {
        std::size_t next = from + 1;
        while (next < n && !std::isfinite(ys[next])) ++next;
        if (next < n &&
            (!joinNarrowGaps || gapShows(std::fabs(sx.map(xs[next]) - sx.map(xs[g.last])),
                                         sy.map(ys[next]), g.loY, g.hiY, reachPx)))
            endPiece();
        return next;
    };
    std::size_t i = 0;
    while (i < n && !std::isfinite(ys[i])) ++i;
    double mapped[kMapBlock];
    while (i < n) {
        // The column of i, from i (finite) to its end, mapped block by block; a gap within it
        // is crossed without mapping the block again.
        const std::size_t end = keyRunEnd(i, n, columnAt);
        const double column = columnAt(i);
        std::size_t k = i;         // the block's first value
        std::size_t resume = end;  // where the next column's walk starts
        while (k < end) {
            const std::size_t count = std::min(kMapBlock, end - k);
            mapBlock(sy, ys.data() + k, mapped, count);
            std::size_t b = 0, next = k + count;
            while (b < count) {
                if (!std::isfinite(ys[k + b])) {
                    next = cross(k + b);
                    if (next >= k + count) break;
                    b = next - k;
                }
                const std::size_t first = k + b;
                double lo = mapped[b], hi = lo;
                std::size_t loK = first, hiK = first;
                for (++b; b < count && std::isfinite(ys[k + b]); ++b) {
                    const double m = mapped[b];
                    if (m < lo) {
                        lo = m;
                        loK = k + b;
                    }
                    if (m > hi) {
                        hi = m;
                        hiK = k + b;
                    }
                }
                gather(column, first, k + b - 1, lo, loK, hi, hiK);
            }
            if (next >= end) {
                resume = next;
                break;
            }
            k = next;
        }
        i = resume;
        if (i < n && !std::isfinite(ys[i])) i = cross(i);
    }
    endPiece();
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

Line2D::View Line2D::viewOf(const DrawContext& ctx, bool joinNarrowGaps) {
    std::vector<double> key = projectionKey(ctx.proj, ctx.area, ctx.dpi);
    key.push_back(joinNarrowGaps ? 1.0 : 0.0);
    return View{&ctx.proj, ctx.area, ctx.dpi, std::move(key), joinNarrowGaps};
}

std::shared_ptr<const Line2D::Cache> Line2D::cached(const View& v) const {
    {
        std::lock_guard<std::mutex> lock(m_cacheMutex);
        if (m_cache && m_cache->key == v.key) return m_cache;
        if (m_previousCache && m_previousCache->key == v.key) {
            std::swap(m_cache, m_previousCache);
            return m_cache;
        }
    }
    std::shared_ptr<const Cache> cache = std::move(reduce({v}).front());
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    m_previousCache = std::move(m_cache);
    m_cache = cache;
    return cache;
}

void Line2D::prepare(const DrawContext& counted, const DrawContext& drawn) const {
    const std::array<View, 2> want{viewOf(counted, false), viewOf(drawn, true)};
    std::array<std::shared_ptr<const Cache>, 2> have;
    {
        std::lock_guard<std::mutex> lock(m_cacheMutex);
        for (std::size_t k = 0; k < 2; ++k)
            for (const auto* c : {&m_cache, &m_previousCache})
                if (*c && (*c)->key == want[k].key) have[k] = *c;
    }
    std::vector<View> missing;
    for (std::size_t k = 0; k < 2; ++k)
        if (!have[k]) missing.push_back(want[k]);
    if (missing.empty()) return;
    std::vector<std::shared_ptr<Cache>> made = reduce(missing);
    for (std::size_t k = 0, next = 0; k < 2; ++k)
        if (!have[k]) have[k] = std::move(made[next++]);
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    m_previousCache = have[0];
    m_cache = have[1];
}

void Line2D::prepareAll(const std::vector<const Line2D*>& lines, const DrawContext& counted,
                        const DrawContext& drawn) {
    // Each line has its own cache and lock, and the views are only read: a line may be
    // reduced on either of two threads, which take the next line in turn.
    base::forEachIndex(
        lines.size(), [&](std::size_t k) { lines[k]->prepare(counted, drawn); }, 2);
}

std::vector<std::shared_ptr<Line2D::Cache>> Line2D::reduce(const std::vector<View>& views) const {
    // One walk over the points feeds the reduction of every view that maps each point (a
    // view of a sorted line searches its x instead); each view keeps its own state, so the
    // result is the same as reducing for each view alone.
    struct Pass {
        Cache* cache;
        const Projection* proj;
        const CartesianProjection* cartesian;  // mapped inline
        double margin, bl, br, bt, bb;
        QRectF box;  // the area and a margin around it
        QRectF bounds;
        // The x are sorted and every finite point maps into the box: the points of a pixel
        // column are found by searching the x, and nothing is clipped.
        bool sorted;
        QPointF map(double x, double y) const {
            return cartesian ? QPointF(cartesian->xScale().map(x), cartesian->yScale().map(y))
                             : proj->map(x, y);
        }
        QPointF map(const std::vector<double>& xs, const std::vector<double>& ys,
                    std::size_t i) const {
            return map(xs[i], ys[i]);
        }
        bool inBox(const QPointF& q) const {
            return q.x() >= bl && q.x() <= br && q.y() >= bt && q.y() <= bb;
        }
    };
    std::vector<std::shared_ptr<Cache>> caches;
    std::vector<Pass> passes;
    for (const View& v : views) {
        auto cache = std::make_shared<Cache>();
        cache->key = v.key;
        cache->area = v.area;
        const double margin = std::max(lineWidthPx(v.dpi), markerSizePx(v.dpi)) + 2.0;
        const QRectF box = v.area.adjusted(-margin, -margin, margin, margin);
        passes.push_back(Pass{cache.get(), v.proj, dynamic_cast<const CartesianProjection*>(v.proj),
                              margin, box.left(), box.right(), box.top(), box.bottom(), box,
                              QRectF(), false});
        Pass& ps = passes.back();
        // The scales are monotone, so the corners of the data's extent bound every point.
        ps.sorted = ps.cartesian && m_xSorted && m_bounds &&
                    ps.inBox(QPointF(ps.cartesian->xScale().map(m_bounds->x0),
                                     ps.cartesian->yScale().map(m_bounds->y0))) &&
                    ps.inBox(QPointF(ps.cartesian->xScale().map(m_bounds->x1),
                                     ps.cartesian->yScale().map(m_bounds->y1)));
        caches.push_back(std::move(cache));
    }
    std::vector<std::size_t> pointByPoint;  // the passes that map every point
    for (std::size_t k = 0; k < passes.size(); ++k)
        if (!passes[k].sorted) pointByPoint.push_back(k);
    const std::vector<double>& xs = *m_x;
    const std::vector<double>& ys = *m_y;
    const std::size_t n = xs.size();
    const bool markers = m_style.marker != Marker::None;
    std::vector<char> anyMarker(views.size(), 0);  // a marker centre lies near the area
    if (m_style.dash != Dash::None && lineWidthPx(views.front().dpi) > 0) {
        struct Walk {
            explicit Walk(PieceBuilder b) : pb(std::move(b)) {}
            PieceBuilder pb;
            bool open = false;  // the current piece has points
            QPointF prev;       // the last finite point, the prevIndex-th
            std::size_t prevIndex = 0;
            bool prevOk = false, prevIn = false;
            bool gap = false;  // non-finite points since prev
            // The finite points joined into one run so far, and the first of them: a run of
            // one is a dot.
            std::size_t runValues = 0;
            QPointF runFirst;
            bool runFirstIn = false;
        };
        // A run of finite points ends: alone, its point shows as a dot.
        const auto endRun = [](Walk& w, Pass& ps) {
            if (w.runValues == 1 && w.runFirstIn) {
                ps.cache->dots.push_back(w.runFirst);
                const QRectF d = QRectF(w.runFirst, w.runFirst).adjusted(-0.5, -0.5, 0.5, 0.5);
                ps.bounds = ps.bounds.isNull() ? d : ps.bounds.united(d);
            }
            w.runValues = 0;
        };
        std::vector<Walk> walks;
        walks.reserve(views.size());
        // A pen several pixels wide covers any detail narrower than a quarter of its width, so
        // the columns widen with it: the ink stays the same and far fewer points are stroked.
        for (std::size_t k = 0; k < views.size(); ++k)
            walks.push_back(
                Walk{PieceBuilder(passes[k].cache->pieces,
                                  std::max(1.0, std::floor(lineWidthPx(views[k].dpi) / 4.0)))});
        for (std::size_t k = 0; k < walks.size(); ++k)
            if (passes[k].sorted)
                reduceSorted(xs, ys, passes[k].cartesian->xScale(), passes[k].cartesian->yScale(),
                             views[k].joinNarrowGaps, lineWidthPx(views[k].dpi) / 2, walks[k].pb,
                             passes[k].cache->dots, passes[k].bounds);
        for (std::size_t i = 0; i < n && !pointByPoint.empty(); ++i) {
            for (const std::size_t k : pointByPoint) {
                Pass& ps = passes[k];
                Walk& w = walks[k];
                const QPointF q = ps.map(xs, ys, i);
                if (!(std::isfinite(q.x()) && std::isfinite(q.y()))) {
                    w.gap = true;
                    continue;
                }
                const bool in = ps.inBox(q);
                bool joined = w.prevOk;
                if (joined && w.gap && !views[k].joinNarrowGaps) {
                    joined = false;
                } else if (joined && w.gap) {
                    // The width of the gap: how far the point after it lies from the one
                    // before, taken at the value before it (along x, for a Cartesian
                    // projection). The rows covered: those of the column being gathered.
                    const QPointF along = ps.map(xs[i], ys[w.prevIndex]);
                    const bool gathering = w.open && w.pb.grouping();
                    joined = !gapShows(std::hypot(along.x() - w.prev.x(), along.y() - w.prev.y()),
                                       q.y(), gathering ? w.pb.lowY() : w.prev.y(),
                                       gathering ? w.pb.highY() : w.prev.y(),
                                       lineWidthPx(views[k].dpi) / 2);
                }
                if (w.prevOk && !joined) {
                    if (w.open) {
                        w.pb.end();
                        w.open = false;
                    }
                    endRun(w, ps);
                }
                if (w.runValues++ == 0) {
                    w.runFirst = q;
                    w.runFirstIn = in;
                }
                if (joined) {
                    double t0 = 0.0, t1 = 1.0;
                    if ((w.prevIn && in) || clipSegment(w.prev, q, ps.box, t0, t1)) {
                        const QPointF d = q - w.prev;
                        if (!w.open || t0 > 0.0) {
                            if (w.open) w.pb.end();
                            w.pb.addTracked(t0 > 0.0 ? w.prev + t0 * d : w.prev);
                            w.open = true;
                        }
                        w.pb.addTracked(t1 < 1.0 ? w.prev + t1 * d : q);
                        if (t1 < 1.0) {
                            w.pb.end();
                            w.open = false;
                        }
                    } else if (w.open) {
                        w.pb.end();
                        w.open = false;
                    }
                }
                w.prev = q;
                w.prevIndex = i;
                w.prevOk = true;
                w.prevIn = in;
                w.gap = false;
            }
        }
        for (std::size_t k = 0; k < walks.size(); ++k) {
            endRun(walks[k], passes[k]);
            walks[k].pb.end();
            Cache& cache = *passes[k].cache;
            QRectF& bounds = passes[k].bounds;
            for (const auto& piece : cache.pieces) {
                for (std::size_t s = 0; s + 1 < piece.size(); s += kChunkPoints - 1) {
                    Chunk ch;
                    const std::size_t e = std::min(piece.size(), s + kChunkPoints);
                    ch.points.assign(piece.begin() + static_cast<std::ptrdiff_t>(s),
                                     piece.begin() + static_cast<std::ptrdiff_t>(e));
                    double x0 = ch.points[0].x(), x1 = x0, y0 = ch.points[0].y(), y1 = y0;
                    for (const QPointF& p : ch.points) {
                        x0 = std::min(x0, p.x());
                        x1 = std::max(x1, p.x());
                        y0 = std::min(y0, p.y());
                        y1 = std::max(y1, p.y());
                    }
                    ch.bounds = QRectF(QPointF(x0, y0), QPointF(x1, y1));
                    bounds = bounds.isNull() ? ch.bounds : bounds.united(ch.bounds);
                    cache.chunks.push_back(std::move(ch));
                }
            }
            // A wide, solid, opaque pen over pieces that run left to right covers, in each
            // pixel column, one run of rows: the union of the round-capped segments near the
            // column is connected and meets the column in one interval. Filling those runs
            // gives the pixels of the unsmoothed stroke at a small part of its cost.
            const double lw = lineWidthPx(views[k].dpi);
            if (m_style.dash == Dash::Solid && lw >= kNoSmoothingWidthPx &&
                withAlpha(color(), m_style.alpha).alpha() == 255 &&
                std::all_of(cache.pieces.begin(), cache.pieces.end(), runsLeftToRight))
                for (const auto& piece : cache.pieces)
                    cache.columns.push_back(columnRuns(piece, lw));
        }
    }
    if (markers) {
        using Centre = Cache::Centre;
        const QColor face = withAlpha(m_style.markerFace.value_or(color()), m_style.alpha);
        const QColor edge = withAlpha(m_style.markerEdge.value_or(color()), m_style.alpha);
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
            markSorted(xs, ys, passes[k].cartesian->xScale(), passes[k].cartesian->yScale(),
                       CellGrid{w.qx0, w.qy0, w.rows, w.words}, w.taken, passes[k].cache->markers,
                       w.x0, w.x1, w.y0, w.y1);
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
                    ps.cache->markers.push_back(c);
                }
                w.x0 = std::min(w.x0, q.x());
                w.x1 = std::max(w.x1, q.x());
                w.y0 = std::min(w.y0, q.y());
                w.y1 = std::max(w.y1, q.y());
            }
        }
        for (std::size_t k = 0; k < walks.size(); ++k) {
            Walk& w = walks[k];
            Cache& cache = *passes[k].cache;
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
                cache.markerCount = takenCount;
                if (takenCount * sizeof(Centre) >= w.taken.size() * sizeof(std::uint64_t)) {
                    cache.listed = false;
                    cache.cellBits = std::move(w.taken);
                    cache.cellX0 = w.qx0;
                    cache.cellY0 = w.qy0;
                    cache.cellRows = w.rows;
                    cache.cellWords = w.words;
                    continue;
                }
                cache.markers.reserve(takenCount);
                for (std::int64_t cy = 0; cy < w.rows; ++cy)
                    for (std::int64_t wd = 0; wd < w.words; ++wd)
                        for (std::uint64_t bits =
                                 w.taken[static_cast<std::size_t>(cy * w.words + wd)];
                             bits != 0; bits &= bits - 1)
                            cache.markers.push_back(
                                {static_cast<std::int32_t>(w.qx0 + wd * 64 + __builtin_ctzll(bits)),
                                 static_cast<std::int32_t>(w.qy0 + cy)});
            } else {
                sortByRowThenColumn(cache.markers);
                if (opaque) {
                    const auto last = std::unique(cache.markers.begin(), cache.markers.end(),
                                                  [](const Centre& a, const Centre& b) {
                                                      return a.qx == b.qx && a.qy == b.qy;
                                                  });
                    cache.markers.erase(last, cache.markers.end());
                }
            }
            cache.markers.shrink_to_fit();
            cache.markerCount = cache.markers.size();
        }
    }
    for (std::size_t k = 0; k < passes.size(); ++k) {
        Pass& ps = passes[k];
        const double grow = ps.margin;
        ps.cache->bounds = ps.bounds.isNull() && !anyMarker[k]
                               ? QRectF()
                               : ps.bounds.adjusted(-grow, -grow, grow, grow);
    }
    return caches;
}

Line2D::ColumnRuns Line2D::columnRuns(const std::vector<QPointF>& piece, double widthPx) {
    const double r = widthPx / 2.0;
    double x0 = piece.front().x(), x1 = x0;
    for (const QPointF& q : piece) {
        x0 = std::min(x0, q.x());
        x1 = std::max(x1, q.x());
    }
    ColumnRuns runs;
    runs.firstColumn = static_cast<int>(std::floor(x0 - r)) - 1;
    const int last = static_cast<int>(std::ceil(x1 + r)) + 1;
    const std::size_t n = static_cast<std::size_t>(last - runs.firstColumn + 1);
    std::vector<double> lo(n, std::numeric_limits<double>::infinity());
    std::vector<double> hi(n, -std::numeric_limits<double>::infinity());
    for (std::size_t i = 0; i + 1 < piece.size(); ++i) {
        const QPointF& a = piece[i];
        const QPointF& b = piece[i + 1];
        const int c0 = static_cast<int>(std::floor(std::min(a.x(), b.x()) - r));
        const int c1 = static_cast<int>(std::ceil(std::max(a.x(), b.x()) + r));
        for (int c = c0; c <= c1; ++c) {
            const auto k = static_cast<std::size_t>(c - runs.firstColumn);
            widenByCapsule(a, b, r, c + 0.5, lo[k], hi[k]);
        }
    }
    // A row is filled when its centre lies inside, as an unsmoothed fill decides.
    runs.top.resize(n);
    runs.bottom.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const bool any = lo[k] <= hi[k];
        runs.top[k] = any ? static_cast<std::int32_t>(std::ceil(lo[k] - 0.5)) : 1;
        runs.bottom[k] = any ? static_cast<std::int32_t>(std::floor(hi[k] - 0.5)) : 0;
    }
    return runs;
}

std::vector<std::vector<QPointF>> Line2D::devicePieces(const Projection& proj, const QRectF& area,
                                                       double dpi, bool joinNarrowGaps) const {
    const Theme theme;
    return cached(viewOf(DrawContext{proj, area, dpi, theme, area}, joinNarrowGaps))->pieces;
}

}  // namespace chart
