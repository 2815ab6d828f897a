/*
 * Draws many identical markers by stamping pre-drawn sprites. The constructor renders the marker
 * once per requested quarter-pixel phase into a scratch image, trims it to its inked pixels and
 * keeps a plain and a four-pixel-padded copy. composeBands cuts the target rectangle into bands
 * sized by kLayerBytes and reuses one image for every band. The caller's compose fills each band,
 * on two threads when there are many markers. Only the part each band reports as touched is drawn
 * onto the painter.
 */
#include "chart/artists/marker_layer.h"

#include <QImage>
#include <cmath>

#include "base/fork_join.h"
#include "chart/artists/pens.h"
#include "chart/errors.h"

namespace chart {

namespace {

// Markers are composed in layers of at most this many bytes.
constexpr int kLayerBytes = 4 << 20;
// This many markers compose their layer on two threads.
constexpr std::size_t kMarkersForTwoThreads = 20000;

}  // namespace

// Widens this extent to the smallest one covering both.
void MarkerLayer::Touched::add(const Touched& o) {
    minX = std::min(minX, o.minX);
    maxX = std::max(maxX, o.maxX);
    minY = std::min(minY, o.minY);
    maxY = std::max(maxY, o.maxY);
}

MarkerLayer::MarkerLayer(const QPainter& p, Marker m, double sizePx, double reachPx,
                         const std::array<bool, 16>& phases)
    : m_half(static_cast<int>(std::ceil(reachPx)) + 1) {
    // half is ceil(reachPx) + 1, so a centre offset by up to 0.75 plus the reach fits in the
    // image: reachPx 3.2 gives half 5, a 12 x 12 image, and ink no further right than 5.75 + 3.2 =
    // 8.95.
    const int half = m_half;
    QImage img(2 * half + 2, 2 * half + 2, QImage::Format_ARGB32_Premultiplied);
    // The low two bits of phase are the x quarter and the high two the y quarter, matching lay's
    // (qy & 3) * 4 + (qx & 3): phase 6 offsets x by 0.5 and y by 0.25.
    for (int phase = 0; phase < 16; ++phase) {
        if (!phases[static_cast<std::size_t>(phase)]) continue;
        // The image is shared across phases, so it is cleared before each one.
        img.fill(Qt::transparent);
        {
            QPainter sp(&img);
            sp.setRenderHint(QPainter::Antialiasing, p.testRenderHint(QPainter::Antialiasing));
            sp.setPen(p.pen());
            sp.setBrush(p.brush());
            drawMarker(sp, m, QPointF(half + (phase & 3) * 0.25, half + (phase >> 2) * 0.25),
                       sizePx);
        }
        // The bounds start inverted; x1 stays -1 when no pixel has ink.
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
        // A phase without ink keeps w = h = 0, which lay skips.
        if (x1 < 0) continue;
        Sprite& sprite = m_sprites[static_cast<std::size_t>(phase)];
        sprite.dx = x0 - half;
        sprite.dy = y0 - half;
        sprite.w = x1 - x0 + 1;
        sprite.h = y1 - y0 + 1;
        for (int y = y0; y <= y1; ++y) {
            const auto* row = reinterpret_cast<const quint32*>(img.constScanLine(y));
            sprite.px.insert(sprite.px.end(), row + x0, row + x1 + 1);
        }
        // Rounds up to whole groups of four pixels, for example w 5 gives 8; the zeroed tail is
        // transparent.
        sprite.paddedW = (sprite.w + 3) / 4 * 4;
        sprite.padded.assign(static_cast<std::size_t>(sprite.paddedW * sprite.h), 0);
        for (int y = 0; y < sprite.h; ++y)
            std::copy_n(sprite.px.begin() + y * sprite.w, sprite.w,
                        sprite.padded.begin() + y * sprite.paddedW);
    }
}

void MarkerLayer::composeBands(QPainter& p, const QRect& layerRect, std::size_t count,
                               const Compose& compose) const {
    // The layer is cut into bands, so that a very wide strip does not double its memory.
    const int bandRows = std::clamp(kLayerBytes / (4 * layerRect.width()), 1, layerRect.height());
    QImage layer(layerRect.width(), bandRows, QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull()) throw ExportError("Not enough memory to draw the markers");
    Band band{layer.bits(), layer.bytesPerLine(), layer.width(), layerRect.left(), 0};
    // Many markers: the second core composes the lower half of each band.
    const bool twoThreads = count >= kMarkersForTwoThreads && bandRows >= 64;
    for (int by = layerRect.top(); by <= layerRect.bottom(); by += bandRows) {
        band.top = by;
        const int rows = std::min(bandRows, layerRect.bottom() + 1 - by);
        Touched t{band.width, -1, rows, -1};
        if (twoThreads) {
            // Each half only writes and clears its own rows [r0, r1), so the two threads never
            // touch the same pixels.
            const int mid = rows / 2;
            Touched halves[2];
            base::forEachIndex(
                2,
                [&](std::size_t h) {
                    halves[h] = h == 0 ? compose(band, 0, mid) : compose(band, mid, rows);
                },
                2);
            t = halves[0];
            t.add(halves[1]);
        } else {
            t = compose(band, 0, rows);
        }
        // Nothing is drawn for a band where no marker was laid.
        if (t.maxX >= t.minX && t.maxY >= t.minY)
            p.drawImage(QPoint(layerRect.left() + t.minX, by + t.minY), layer,
                        QRect(t.minX, t.minY, t.maxX - t.minX + 1, t.maxY - t.minY + 1));
    }
}

}  // namespace chart
