#pragma once

#include <QString>
#include <cstddef>
#include <functional>

class QImage;

namespace chart {

/// libjpeg-turbo's largest side, pixels.
inline constexpr int kMaxJpegSide = 65500;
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

/// Writes a `width` x `height` JPEG at `path` from strips painted by `paintStrip` into one
/// reused buffer, with the JFIF density `dpi`. Writes to a temporary file in the target
/// folder and renames it over `path` only when complete. Throws ExportError (and leaves no
/// file and no temporary) when the size is out of range, the folder is not writable, a write
/// fails or `paintStrip` throws.
void writeJpegStrips(const QString& path, int width, int height, double dpi, int quality,
                     const StripPainter& paintStrip);

/// Paints `width` x `rows` pixels of a strip in column tiles of at most kMaxPaintCoord pixels
/// (QImage views into `strip`), calling `paintTile(tile, x0)` for each; the tile's dots per
/// metre are those of `strip`.
void forEachColumnTile(QImage& strip, const std::function<void(QImage& tile, int x0)>& paintTile);

}  // namespace chart
