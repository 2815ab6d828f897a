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
#include <system_error>
#include <thread>

#include "chart/artists/line_detail.h"
#include "chart/artists/pens.h"
#include "chart/errors.h"
#include "chart/style/color.h"

namespace chart {

namespace {

using line_detail::clipSegment;
using line_detail::kNoSmoothingWidthPx;

// Markers at least this wide (pixels) are stamped from one pre-drawn image.
constexpr double kSpriteMinPx = 8.0;  // stroke cost grows with the overlap inside one call

// Markers are composed in layers of at most this many bytes.
constexpr int kLayerBytes = 4 << 20;
// Lines with this many marker positions compose their layer on two threads.
constexpr std::size_t kMarkersForTwoThreads = 20000;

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
            std::thread worker;
            try {
                worker = std::thread([&] { lower = compose(by, mid, rows); });
            } catch (const std::system_error&) {
                lower = compose(by, mid, rows);  // no thread to be had: this one composes both
            }
            try {
                t = compose(by, 0, mid);
            } catch (...) {
                if (worker.joinable()) worker.join();
                throw;
            }
            if (worker.joinable()) worker.join();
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
