#pragma once

#include <cstddef>
#include <functional>

class QImage;
class QString;

namespace chart {

/// Qt's raster painter draws nothing at device coordinates at or beyond this.
inline constexpr int kMaxPaintCoord = 32767;
/// Rows per strip (at most; very wide images use fewer, see kStripBytes).
inline constexpr int kStripRows = 512;
/// The strip buffer stays under this many bytes when the width allows 64 rows or more.
inline constexpr std::size_t kStripBytes = std::size_t(64) << 20;

/// Rows per strip for an image `width` pixels wide.
int stripRows(int width);

/// Fills `strip` (Format_RGB32, kStripRows rows or fewer at the bottom, full output width)
/// with output rows starting at `y0`.
using StripPainter = std::function<void(QImage& strip, int y0)>;

/// Paints `width` x `rows` pixels of a strip in column tiles of at most kMaxPaintCoord pixels
/// (QImage views into `strip`), calling `paintTile(tile, x0)` for each; the tile's dots per
/// metre are those of `strip`.
void forEachColumnTile(QImage& strip, const std::function<void(QImage& tile, int x0)>& paintTile);

/// Paints a `width` x `height` image at `dpi` strip by strip into one reused buffer of
/// stripRows(width) rows (the last strip a shorter view of it) and hands each painted strip to
/// `consume(strip, y0)`. An error of `paintStrip` other than ExportError becomes an ExportError
/// "Cannot write '<path>': <its text>"; ExportError passes through, as does anything `consume`
/// throws. Throws ExportError when the buffer cannot be had.
void forEachStrip(const QString& path, int width, int height, double dpi,
                  const StripPainter& paintStrip,
                  const std::function<void(const QImage& strip, int y0)>& consume);

}  // namespace chart
