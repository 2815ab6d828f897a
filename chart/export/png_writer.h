#pragma once

#include <QString>

#include "chart/export/save_target.h"
#include "chart/export/strips.h"

namespace chart {

/// Writes a `width` x `height` PNG (8-bit RGB, lossless) into `out` from strips painted by
/// `paintStrip` into one reused buffer, with the physical pixel size of `dpi` (pHYs). Throws
/// ExportError when the size is out of range (past libpng's limit too), a write fails or
/// `paintStrip` throws.
void writePngStrips(PendingFile& out, int width, int height, double dpi,
                    const StripPainter& paintStrip);
/// The same at `path`, which the image replaces only when complete; a failure leaves nothing
/// behind.
void writePngStrips(const QString& path, int width, int height, double dpi,
                    const StripPainter& paintStrip);

}  // namespace chart
