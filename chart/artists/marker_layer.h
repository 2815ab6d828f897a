#pragma once

#include <QPainter>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "chart/artists/pixel_blend.h"
#include "chart/style/styles.h"

namespace chart {

/// Many markers of one look, stamped from images drawn once at each quarter-pixel phase and
/// laid over one another in a transparent layer that goes onto the device in one call. "Over"
/// is associative, so the pixels are those of drawing each marker in turn at its centre
/// rounded to a quarter pixel, at the cost of a few integer operations per pixel. For pixel
/// devices that paint with a translation only.
class MarkerLayer {
public:
    /// Marker `m`, `sizePx` wide, drawn with `p`'s pen, brush and smoothing; its ink reaches
    /// at most `reachPx` from its centre. Drawn only at the quarter-pixel phases (qy & 3) * 4 +
    /// (qx & 3) that `phases` marks: a few markers need only the phases they fall on.
    MarkerLayer(const QPainter& p, Marker m, double sizePx, double reachPx,
                const std::array<bool, 16>& phases = allPhases());

    /// Every quarter-pixel phase.
    static std::array<bool, 16> allPhases() {
        std::array<bool, 16> all;
        all.fill(true);
        return all;
    }

    /// Draws onto `p`, within `visible` (device pixels), the markers whose centres
    /// `forEach(top, bottom, f)` hands to f(qx, qy): every centre (in quarter pixels) on the
    /// rows from `top` to `bottom` (pixels), row by row and in the order they are drawn.
    /// `count`, the number of centres, decides whether two threads compose the layer.
    /// Throws ExportError when the layer finds no memory.
    template <class ForEachCentre>
    void stamp(QPainter& p, const QRectF& visible, std::size_t count, ForEachCentre forEach) const;

    /// A pixel coordinate in quarter pixels, rounded half away from zero. Far beyond any
    /// device (where only gaps of a line lie) it stops at a bound rather than overflow.
    static std::int32_t roundQuarter(double px) {
        constexpr double kFar = 2e9;
        const double q = px * 4.0;
        if (!(q > -kFar)) return static_cast<std::int32_t>(-kFar);
        if (!(q < kFar)) return static_cast<std::int32_t>(kFar);
        return static_cast<std::int32_t>(q >= 0.0 ? q + 0.5 : q - 0.5);
    }
    /// floor(q / 4) for quarter-pixel coordinates of either sign.
    static int floorQuarter(std::int32_t q) { return (q - (q & 3)) / 4; }

private:
    // The marker at one phase, cut to the pixels it touches. Pixel (0, 0) lies at (dx, dy)
    // from the centre's pixel.
    struct Sprite {
        int dx = 0, dy = 0, w = 0, h = 0;
        std::vector<quint32> px;
        int paddedW = 0;              // w rounded up to whole groups of four pixels
        std::vector<quint32> padded;  // px with rows paddedW long, transparent at the end
    };
    // Rows of the layer being composed: image row `top` on, `left` the image column of its
    // first pixel.
    struct Band {
        uchar* bits;
        qsizetype stride;
        int width, left, top;
    };
    // The part of a band that was drawn on.
    struct Touched {
        int minX, maxX, minY, maxY;
        void add(const Touched& o);
    };
    using Compose = std::function<Touched(const Band&, int, int)>;

    // Lays the marker at (qx, qy) over band rows [r0, r1), clearing them first when nothing
    // has been laid on them yet (`cleared`), and widens `t` by what it covers.
    void lay(std::int32_t qx, std::int32_t qy, const Band& band, int r0, int r1, Touched& t,
             bool& cleared) const;
    // The layer cut into bands of `layerRect`; `compose(band, r0, r1)` lays the markers over
    // rows [r0, r1) of each, on two threads for many markers, before it goes onto `p`.
    void composeBands(QPainter& p, const QRect& layerRect, std::size_t count,
                      const Compose& compose) const;

    std::array<Sprite, 16> m_sprites;
    int m_half = 0;  // how far a sprite reaches from its centre's pixel, whole pixels
};

inline void MarkerLayer::lay(std::int32_t qx, std::int32_t qy, const Band& band, int r0, int r1,
                             Touched& t, bool& cleared) const {
    const Sprite& s = m_sprites[static_cast<std::size_t>((qy & 3) * 4 + (qx & 3))];
    const int ox = floorQuarter(qx) + s.dx - band.left;
    const int oy = floorQuarter(qy) + s.dy - band.top;
    const int sx0 = std::max(0, -ox), sx1 = std::min(s.w, band.width - ox);
    const int sy0 = std::max(r0 - oy, 0), sy1 = std::min(s.h, r1 - oy);
    if (sx0 >= sx1 || sy0 >= sy1) return;
    if (!cleared) {
        for (int y = r0; y < r1; ++y)
            std::fill_n(reinterpret_cast<quint32*>(band.bits + y * band.stride), band.width,
                        quint32{0});
        cleared = true;
    }
    t.minX = std::min(t.minX, ox + sx0);
    t.maxX = std::max(t.maxX, ox + sx1 - 1);
    t.minY = std::min(t.minY, oy + sy0);
    t.maxY = std::max(t.maxY, oy + sy1 - 1);
#if defined(__SSE2__)
    if (sx0 == 0 && ox + s.paddedW <= band.width) {
        // Whole rows four pixels at a time; the padding is transparent, which leaves the
        // pixels under it as they are.
        for (int sy = sy0; sy < sy1; ++sy) {
            auto* dst = reinterpret_cast<quint32*>(band.bits + (oy + sy) * band.stride) + ox;
            const quint32* src = s.padded.data() + sy * s.paddedW;
            for (int sx = 0; sx < s.paddedW; sx += 4) blend::over4(src + sx, dst + sx);
        }
        return;
    }
#endif
    for (int sy = sy0; sy < sy1; ++sy) {
        auto* dst = reinterpret_cast<quint32*>(band.bits + (oy + sy) * band.stride) + ox;
        const quint32* src = s.px.data() + sy * s.w;
        for (int sx = sx0; sx < sx1; ++sx)
            if (src[sx] != 0) dst[sx] = blend::over(src[sx], dst[sx]);
    }
}

template <class ForEachCentre>
void MarkerLayer::stamp(QPainter& p, const QRectF& visible, std::size_t count,
                        ForEachCentre forEach) const {
    const QRect layerRect = visible.toAlignedRect();
    if (layerRect.isEmpty()) return;
    // Each layer row receives its markers in their order whichever rows are composed
    // together, so rows may be composed on different threads.
    composeBands(p, layerRect, count, [&](const Band& band, int r0, int r1) {
        Touched t{band.width, -1, r1, -1};
        bool cleared = false;
        forEach(band.top + r0 - m_half - 1.0, band.top + r1 + m_half + 1.0,
                [&](std::int32_t qx, std::int32_t qy) { lay(qx, qy, band, r0, r1, t, cleared); });
        return t;
    });
}

}  // namespace chart
