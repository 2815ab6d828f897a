#include "chart/artists/line.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <thread>

#include "chart/artists/pens.h"
#include "chart/errors.h"
#include "chart/style/color.h"

namespace chart {

namespace {

constexpr int kChunkPoints = 16;
// Pens this wide (pixels) are stroked without edge smoothing: its one-pixel fringe is invisible
// at the resolutions that make a pen this wide, and smoothing costs many times more.
constexpr double kNoSmoothingWidthPx = 12.0;
// Markers at least this wide (pixels) are stamped from one pre-drawn image.
constexpr double kSpriteMinPx = 8.0;  // stroke cost grows with the overlap inside one call

// Markers are composed in layers of at most this many bytes.
constexpr int kLayerBytes = 4 << 20;
// Lines with this many marker positions compose their layer on two threads.
constexpr std::size_t kMarkersForTwoThreads = 20000;

// A pixel coordinate in quarter pixels, rounded half away from zero.
std::int32_t roundQuarter(double px) {
    const double q = px * 4.0;
    return static_cast<std::int32_t>(q >= 0.0 ? q + 0.5 : q - 0.5);
}

// floor(q / 4) for quarter-pixel coordinates of either sign.
int floorQuarter(std::int32_t q) {
    return (q - (q & 3)) / 4;
}

// Premultiplied `src` over premultiplied `dst`, rounded as the raster engine rounds.
quint32 over(quint32 src, quint32 dst) {
    const quint32 a = 255 - (src >> 24);
    if (a == 0) return src;
    quint32 rb = (dst & 0xff00ff) * a;
    rb = ((rb + ((rb >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    quint32 ag = ((dst >> 8) & 0xff00ff) * a;
    ag = (ag + ((ag >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return src + (rb | ag);
}

#if defined(__SSE2__)
// over() for the four pixels at `dst`, in place, with the same result: each channel of
// premultiplied pixels stays within its byte, so the channels are worked on side by side.
void over4(const quint32* src, quint32* dst) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    const __m128i zero = _mm_setzero_si128();
    // 255 - the source's alpha, in both 16-bit halves of each pixel
    __m128i alpha = _mm_srli_epi32(s, 24);
    alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
    const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    const auto scaled = [&](__m128i channels, __m128i factor) {
        __m128i t = _mm_mullo_epi16(channels, factor);
        t = _mm_add_epi16(t, _mm_srli_epi16(t, 8));
        t = _mm_add_epi16(t, _mm_set1_epi16(0x80));
        return _mm_srli_epi16(t, 8);
    };
    const __m128i lo = scaled(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi16(inv, inv));
    const __m128i hi = scaled(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi16(inv, inv));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_add_epi8(s, _mm_packus_epi16(lo, hi)));
}
#endif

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

// Liang-Barsky: the parameter range [t0, t1] of segment a->b inside r; false if none.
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
// consecutive and found by searching the x, and only their y are mapped. Runs between
// non-finite values are pieces; a value alone in its run is a dot (added to `dots` and
// `bounds`).
void reduceSorted(const std::vector<double>& xs, const std::vector<double>& ys, const Scale1D& sx,
                  const Scale1D& sy, PieceBuilder& pb, std::vector<QPointF>& dots, QRectF& bounds) {
    const std::size_t n = xs.size();
    const auto columnAt = [&](std::size_t k) { return pb.columnOf(sx.map(xs[k])); };
    std::size_t i = 0;
    while (i < n) {
        if (!std::isfinite(ys[i])) {
            ++i;
            continue;
        }
        const std::size_t runStart = i;
        while (i < n && std::isfinite(ys[i])) {
            const std::size_t end = keyRunEnd(i, n, columnAt);
            const double first = sy.map(ys[i]);
            double lo = first, hi = first;
            std::size_t loK = i, hiK = i, k = i + 1;
            double mapped[kMapBlock];
            for (bool gap = false; k < end && !gap;) {
                const std::size_t count = std::min(kMapBlock, end - k);
                mapBlock(sy, ys.data() + k, mapped, count);
                for (std::size_t b = 0; b < count; ++b, ++k) {
                    if (!std::isfinite(ys[k])) {
                        gap = true;
                        break;
                    }
                    const double m = mapped[b];
                    if (m < lo) {
                        lo = m;
                        loK = k;
                    }
                    if (m > hi) {
                        hi = m;
                        hiK = k;
                    }
                }
            }
            const std::size_t last = k - 1;
            pb.addGroup(columnAt(i), k - i, QPointF(sx.map(xs[i]), first),
                        QPointF(sx.map(xs[loK]), lo), loK - i, QPointF(sx.map(xs[hiK]), hi),
                        hiK - i, QPointF(sx.map(xs[last]), sy.map(ys[last])));
            i = k;
        }
        pb.end();
        if (i - runStart == 1) {
            const QPointF q(sx.map(xs[runStart]), sy.map(ys[runStart]));
            dots.push_back(q);
            const QRectF d = QRectF(q, q).adjusted(-0.5, -0.5, 0.5, 0.5);
            bounds = bounds.isNull() ? d : bounds.united(d);
        }
    }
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

std::shared_ptr<const Line2D::Cache> Line2D::cached(const Projection& proj, const QRectF& area,
                                                    double dpi) const {
    View v{&proj, area, dpi, projectionKey(proj, area, dpi)};
    {
        std::lock_guard<std::mutex> lock(m_cacheMutex);
        if (m_cache && m_cache->key == v.key) return m_cache;
        if (m_previousCache && m_previousCache->key == v.key) {
            std::swap(m_cache, m_previousCache);
            return m_cache;
        }
    }
    std::vector<View> views;
    views.push_back(std::move(v));
    std::shared_ptr<const Cache> cache = std::move(reduce(views).front());
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    m_previousCache = std::move(m_cache);
    m_cache = cache;
    return cache;
}

void Line2D::prepare(const DrawContext& first, const DrawContext& second) const {
    std::array<View, 2> want{
        View{&first.proj, first.area, first.dpi, projectionKey(first.proj, first.area, first.dpi)},
        View{&second.proj, second.area, second.dpi,
             projectionKey(second.proj, second.area, second.dpi)}};
    std::array<std::shared_ptr<const Cache>, 2> have;
    {
        std::lock_guard<std::mutex> lock(m_cacheMutex);
        for (std::size_t k = 0; k < 2; ++k)
            for (const auto* c : {&m_cache, &m_previousCache})
                if (*c && (*c)->key == want[k].key) have[k] = *c;
    }
    std::vector<View> missing;
    for (std::size_t k = 0; k < 2; ++k)
        if (!have[k] && (k == 0 || want[1].key != want[0].key)) missing.push_back(want[k]);
    if (missing.empty()) return;
    std::vector<std::shared_ptr<Cache>> made = reduce(missing);
    for (std::size_t k = 0, next = 0; k < 2; ++k)
        if (!have[k] && next < made.size()) have[k] = std::move(made[next++]);
    if (!have[1]) have[1] = have[0];  // the same view twice
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    m_previousCache = have[0];
    m_cache = have[1];
}

void Line2D::prepareAll(const std::vector<const Line2D*>& lines, const DrawContext& first,
                        const DrawContext& second) {
    // Each line has its own cache and lock, and the views are only read: a line may be
    // reduced on either thread. The threads take the next line in turn.
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t k = next++; k < lines.size(); k = next++) lines[k]->prepare(first, second);
    };
    if (lines.size() < 2) {
        work();
        return;
    }
    std::exception_ptr failed;
    std::thread helper([&] {
        try {
            work();
        } catch (...) {
            failed = std::current_exception();
            next = lines.size();
        }
    });
    try {
        work();
    } catch (...) {
        next = lines.size();
        helper.join();
        throw;
    }
    helper.join();
    if (failed) std::rethrow_exception(failed);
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
        QPointF map(const std::vector<double>& xs, const std::vector<double>& ys,
                    std::size_t i) const {
            return cartesian
                       ? QPointF(cartesian->xScale().map(xs[i]), cartesian->yScale().map(ys[i]))
                       : proj->map(xs[i], ys[i]);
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
            QPointF prev;
            bool prevOk = false, prevIn = false;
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
                             walks[k].pb, passes[k].cache->dots, passes[k].bounds);
        for (std::size_t i = 0; i < n && !pointByPoint.empty(); ++i) {
            // A value between two gaps (or alone) has no segment: it shows as a dot.
            const bool lastOfRun =
                i + 1 == n || !std::isfinite(xs[i + 1]) || !std::isfinite(ys[i + 1]);
            for (const std::size_t k : pointByPoint) {
                Pass& ps = passes[k];
                Walk& w = walks[k];
                const QPointF q = ps.map(xs, ys, i);
                const bool ok = std::isfinite(q.x()) && std::isfinite(q.y());
                const bool in = ok && ps.inBox(q);
                if (in && !w.prevOk && lastOfRun) {
                    ps.cache->dots.push_back(q);
                    const QRectF d = QRectF(q, q).adjusted(-0.5, -0.5, 0.5, 0.5);
                    ps.bounds = ps.bounds.isNull() ? d : ps.bounds.united(d);
                }
                if (ok && w.prevOk) {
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
                } else if (!ok && w.open) {
                    w.pb.end();
                    w.open = false;
                }
                w.prev = q;
                w.prevOk = ok;
                w.prevIn = in;
            }
        }
        for (std::size_t k = 0; k < walks.size(); ++k) {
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
            w.useBits = opaque && w.words * w.rows <= (std::int64_t{1} << 20);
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
                                                       double dpi) const {
    return cached(proj, area, dpi)->pieces;
}

void Line2D::draw(QPainter& p, const DrawContext& ctx) const {
    const auto cache = cached(ctx.proj, ctx.area, ctx.dpi);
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
            forEachCentre(
                *cache, mclip.top(), mclip.bottom(), [&](std::int32_t qx, std::int32_t qy) {
                    if (inside(qx))
                        p.drawImage(QPoint(floorQuarter(qx) - half, floorQuarter(qy) - half),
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
    const QRect layerRect = visible.toAlignedRect();
    if (layerRect.isEmpty()) return;

    // The marker drawn with the painter's pen and brush at each quarter-pixel phase, cut to
    // the pixels it touches. Sprite pixel (0, 0) lies at (dx, dy) from the centre's pixel.
    struct Sprite {
        int dx = 0, dy = 0, w = 0, h = 0;
        std::vector<quint32> px;
        int paddedW = 0;              // w rounded up to whole groups of four pixels
        std::vector<quint32> padded;  // px with rows paddedW long, transparent at the end
    };
    std::array<Sprite, 16> sprites;
    const int half = static_cast<int>(std::ceil(reach)) + 1;
    QImage img(2 * half + 2, 2 * half + 2, QImage::Format_ARGB32_Premultiplied);
    for (int phase = 0; phase < 16; ++phase) {
        img.fill(Qt::transparent);
        {
            QPainter sp(&img);
            sp.setRenderHint(QPainter::Antialiasing, p.testRenderHint(QPainter::Antialiasing));
            sp.setPen(p.pen());
            sp.setBrush(p.brush());
            drawMarker(sp, m_style.marker,
                       QPointF(half + (phase & 3) * 0.25, half + (phase >> 2) * 0.25), ms);
        }
        int x0 = img.width(), x1 = -1, y0 = img.height(), y1 = -1;
        for (int y = 0; y < img.height(); ++y) {
            const auto* row = reinterpret_cast<const quint32*>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                if (row[x] == 0) continue;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
        if (x1 < 0) continue;
        Sprite& sprite = sprites[static_cast<std::size_t>(phase)];
        sprite.dx = x0 - half;
        sprite.dy = y0 - half;
        sprite.w = x1 - x0 + 1;
        sprite.h = y1 - y0 + 1;
        for (int y = y0; y <= y1; ++y) {
            const auto* row = reinterpret_cast<const quint32*>(img.constScanLine(y));
            sprite.px.insert(sprite.px.end(), row + x0, row + x1 + 1);
        }
        sprite.paddedW = (sprite.w + 3) / 4 * 4;
        sprite.padded.assign(static_cast<std::size_t>(sprite.paddedW * sprite.h), 0);
        for (int y = 0; y < sprite.h; ++y)
            std::copy_n(sprite.px.begin() + y * sprite.w, sprite.w,
                        sprite.padded.begin() + y * sprite.paddedW);
    }

    // Sprites are laid over one another in a transparent layer, which goes onto the image
    // in one call: "over" is associative, so the pixels are those of drawing each marker in
    // turn, at the cost of a few integer operations per pixel. The layer is cut into bands,
    // so that a very wide strip does not double its memory.
    const int bandRows = std::clamp(kLayerBytes / (4 * layerRect.width()), 1, layerRect.height());
    QImage layer(layerRect.width(), bandRows, QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull()) throw ExportError("Not enough memory to draw the markers");
    uchar* bits = layer.bits();
    const qsizetype stride = layer.bytesPerLine();
    const int width = layer.width();
    // The part of the layer that was drawn on.
    struct Touched {
        int minX, maxX, minY, maxY;
        void add(const Touched& o) {
            minX = std::min(minX, o.minX);
            maxX = std::max(maxX, o.maxX);
            minY = std::min(minY, o.minY);
            maxY = std::max(maxY, o.maxY);
        }
    };
    // Composes the markers over layer rows [r0, r1) of the band from image row `by`. Each
    // layer row receives its markers in their order whichever rows are composed together, so
    // rows may be composed on different threads.
    const auto compose = [&](int by, int r0, int r1) {
        Touched t{width, -1, r1, -1};
        bool cleared = false;
        forEachCentre(
            cache, by + r0 - half - 1.0, by + r1 + half + 1.0,
            [&](std::int32_t qx, std::int32_t qy) {
                const Sprite& s = sprites[static_cast<std::size_t>((qy & 3) * 4 + (qx & 3))];
                const int ox = floorQuarter(qx) + s.dx - layerRect.left();
                const int oy = floorQuarter(qy) + s.dy - by;
                const int sx0 = std::max(0, -ox), sx1 = std::min(s.w, width - ox);
                const int sy0 = std::max(r0 - oy, 0), sy1 = std::min(s.h, r1 - oy);
                if (sx0 >= sx1 || sy0 >= sy1) return;
                if (!cleared) {
                    for (int y = r0; y < r1; ++y)
                        std::fill_n(reinterpret_cast<quint32*>(bits + y * stride), width,
                                    quint32{0});
                    cleared = true;
                }
                t.minX = std::min(t.minX, ox + sx0);
                t.maxX = std::max(t.maxX, ox + sx1 - 1);
                t.minY = std::min(t.minY, oy + sy0);
                t.maxY = std::max(t.maxY, oy + sy1 - 1);
#if defined(__SSE2__)
                if (sx0 == 0 && ox + s.paddedW <= width) {
                    // Whole rows four pixels at a time; the padding is transparent, which
                    // leaves the pixels under it as they are.
                    for (int sy = sy0; sy < sy1; ++sy) {
                        auto* dst = reinterpret_cast<quint32*>(bits + (oy + sy) * stride) + ox;
                        const quint32* src = s.padded.data() + sy * s.paddedW;
                        for (int sx = 0; sx < s.paddedW; sx += 4) over4(src + sx, dst + sx);
                    }
                    return;
                }
#endif
                for (int sy = sy0; sy < sy1; ++sy) {
                    auto* dst = reinterpret_cast<quint32*>(bits + (oy + sy) * stride) + ox;
                    const quint32* src = s.px.data() + sy * s.w;
                    for (int sx = sx0; sx < sx1; ++sx)
                        if (src[sx] != 0) dst[sx] = over(src[sx], dst[sx]);
                }
            });
        return t;
    };
    // Many markers: the second core composes the lower half of each band.
    const bool twoThreads = cache.markerCount >= kMarkersForTwoThreads && bandRows >= 64;
    for (int by = layerRect.top(); by <= layerRect.bottom(); by += bandRows) {
        const int rows = std::min(bandRows, layerRect.bottom() + 1 - by);
        Touched t{width, -1, rows, -1};
        if (twoThreads) {
            const int mid = rows / 2;
            Touched lower{width, -1, rows, -1};
            std::thread worker([&] { lower = compose(by, mid, rows); });
            try {
                t = compose(by, 0, mid);
            } catch (...) {
                worker.join();
                throw;
            }
            worker.join();
            t.add(lower);
        } else {
            t = compose(by, 0, rows);
        }
        if (t.maxX >= t.minX && t.maxY >= t.minY)
            p.drawImage(QPoint(layerRect.left() + t.minX, by + t.minY), layer,
                        QRect(t.minX, t.minY, t.maxX - t.minX + 1, t.maxY - t.minY + 1));
    }
}

QRectF Line2D::deviceExtent(const DrawContext& ctx) const {
    return cached(ctx.proj, ctx.area, ctx.dpi)->bounds;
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
    const auto cache = cached(ctx.proj, ctx.area, ctx.dpi);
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
