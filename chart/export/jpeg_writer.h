#pragma once

#include <QString>

#include "chart/export/strips.h"

namespace chart {

/// libjpeg-turbo's largest side, pixels.
inline constexpr int kMaxJpegSide = 65500;

/// Writes a `width` x `height` JPEG at `path` from strips painted by `paintStrip` into one
/// reused buffer, with the JFIF density `dpi`. Writes to a temporary file in the target
/// folder and renames it over `path` only when complete. Throws ExportError (and leaves no
/// file and no temporary) when the size is out of range, the folder is not writable, a write
/// fails or `paintStrip` throws.
void writeJpegStrips(const QString& path, int width, int height, double dpi, int quality,
                     const StripPainter& paintStrip);

}  // namespace chart
