#pragma once

#include <QString>

#include "chart/export/strips.h"

namespace chart {

/// Writes a `width` x `height` PNG (8-bit RGB, lossless) at `path` from strips painted by
/// `paintStrip` into one reused buffer, with the physical pixel size of `dpi` (pHYs). Written
/// like writeJpegStrips: to a temporary renamed over `path` only when complete. Throws
/// ExportError (and leaves no file and no temporary) when the size is out of range, the folder
/// is not writable, a write fails or `paintStrip` throws.
void writePngStrips(const QString& path, int width, int height, double dpi,
                    const StripPainter& paintStrip);

}  // namespace chart
