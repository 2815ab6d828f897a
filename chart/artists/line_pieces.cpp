#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/artists/line_detail.h"
#include "chart/style/color.h"

// The stroke of a reduced line: its pieces reduced per pixel column, dots, chunks and the
// column runs of a wide pen.
namespace chart::line_detail {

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

namespace {

constexpr int kChunkPoints = 16;

// Whether a gap in a line (non-finite values) is drawn as a break: where it is a quarter of a
// pixel wide on the device or more, or where the point after it lands beyond the rows that
// the stroke of its column already covers (the column's points before the gap, from `lo` to
// `hi`, and `reachPx` around them). Bridging any other gap adds no ink that shows, and saves a
// piece: a stroke with round caps of its own.
bool gapShows(double widthPx, double yAfter, double lo, double hi, double reachPx) {
    return !(widthPx < 0.25 && yAfter >= lo - reachPx && yAfter <= hi + reachPx);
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

// The rows a pen `widthPx` wide covers in each pixel column along `piece`.
ReducedLine::ColumnRuns columnRuns(const std::vector<QPointF>& piece, double widthPx) {
    const double r = widthPx / 2.0;
    double x0 = piece.front().x(), x1 = x0;
    for (const QPointF& q : piece) {
        x0 = std::min(x0, q.x());
        x1 = std::max(x1, q.x());
    }
    ReducedLine::ColumnRuns runs;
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

}  // namespace

void reducePieces(const LinePoints& points, const LineStyle& style,
                  const std::vector<LineView>& views, std::vector<Pass>& passes,
                  const std::vector<std::size_t>& pointByPoint) {
    const std::vector<double>& xs = points.x;
    const std::vector<double>& ys = points.y;
    const std::size_t n = xs.size();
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
            ps.out->dots.push_back(w.runFirst);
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
            Walk{PieceBuilder(passes[k].out->pieces,
                              std::max(1.0, std::floor(lineWidthPx(style, views[k].dpi) / 4.0)))});
    for (std::size_t k = 0; k < walks.size(); ++k)
        if (passes[k].sorted)
            reduceSorted(xs, ys, passes[k].scales->x, passes[k].scales->y, views[k].joinNarrowGaps,
                         lineWidthPx(style, views[k].dpi) / 2, walks[k].pb, passes[k].out->dots,
                         passes[k].bounds);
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
                                   lineWidthPx(style, views[k].dpi) / 2);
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
        ReducedLine& line = *passes[k].out;
        QRectF& bounds = passes[k].bounds;
        for (const auto& piece : line.pieces) {
            for (std::size_t s = 0; s + 1 < piece.size(); s += kChunkPoints - 1) {
                ReducedLine::Chunk ch;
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
                line.chunks.push_back(std::move(ch));
            }
        }
        // A wide, solid, opaque pen over pieces that run left to right covers, in each
        // pixel column, one run of rows: the union of the round-capped segments near the
        // column is connected and meets the column in one interval. Filling those runs
        // gives the pixels of the unsmoothed stroke at a small part of its cost.
        const double lw = lineWidthPx(style, views[k].dpi);
        if (style.dash == Dash::Solid && lw >= kNoSmoothingWidthPx &&
            withAlpha(lineColor(style), style.alpha).alpha() == 255 &&
            std::all_of(line.pieces.begin(), line.pieces.end(), runsLeftToRight))
            for (const auto& piece : line.pieces) line.columns.push_back(columnRuns(piece, lw));
    }
}

}  // namespace chart::line_detail
