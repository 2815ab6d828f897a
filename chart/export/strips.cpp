#include "chart/export/strips.h"

#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <string>

#include "chart/errors.h"

namespace chart {

int stripRows(int width) {
    const std::size_t rows = kStripBytes / (static_cast<std::size_t>(std::max(1, width)) * 4);
    return static_cast<int>(std::max<std::size_t>(64, std::min<std::size_t>(kStripRows, rows)));
}

void forEachColumnTile(QImage& strip, const std::function<void(QImage& tile, int x0)>& paintTile) {
    const int w = strip.width();
    for (int x0 = 0; x0 < w; x0 += kMaxPaintCoord) {
        const int tw = std::min(kMaxPaintCoord, w - x0);
        QImage tile(strip.bits() + static_cast<std::ptrdiff_t>(x0) * 4, tw, strip.height(),
                    strip.bytesPerLine(), QImage::Format_RGB32);
        tile.setDotsPerMeterX(strip.dotsPerMeterX());
        tile.setDotsPerMeterY(strip.dotsPerMeterY());
        paintTile(tile, x0);
    }
}

void forEachStrip(const QString& path, int width, int height, double dpi,
                  const StripPainter& paintStrip,
                  const std::function<void(const QImage& strip, int y0)>& consume) {
    const int rowsPerStrip = stripRows(width);
    QImage strip(width, std::min(rowsPerStrip, height), QImage::Format_RGB32);
    if (strip.isNull())
        throw ExportError("Not enough memory for a strip of " + std::to_string(width) + " pixels");
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    strip.setDotsPerMeterX(dpm);
    strip.setDotsPerMeterY(dpm);
    for (int y0 = 0; y0 < height; y0 += rowsPerStrip) {
        const int n = std::min(rowsPerStrip, height - y0);
        // The last strip may be shorter: a view of the same buffer, never a copy.
        QImage partial;
        if (n != strip.height()) {
            partial = QImage(strip.bits(), width, n, strip.bytesPerLine(), QImage::Format_RGB32);
            partial.setDotsPerMeterX(dpm);
            partial.setDotsPerMeterY(dpm);
        }
        QImage& view = n == strip.height() ? strip : partial;
        try {
            paintStrip(view, y0);
        } catch (const ExportError&) {
            throw;
        } catch (const std::exception& e) {
            throw ExportError("Cannot write '" + path.toStdString() + "': " + e.what());
        }
        consume(view, y0);
    }
}

}  // namespace chart
