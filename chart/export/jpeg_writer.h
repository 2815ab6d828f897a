#pragma once

#include <QString>

#include "chart/export/save_target.h"
#include "chart/export/strips.h"

namespace chart {

/// libjpeg-turbo's largest side, pixels.
inline constexpr int kMaxJpegSide = 65500;

/// Writes a `width` x `height` JPEG into `out` from strips painted by `paintStrip` into one
/// reused buffer, with the JFIF density `dpi`. Throws ExportError when the
/// size is out of range, a write fails or `paintStrip` throws.
void writeJpegStrips(PendingFile& out, int width, int height, double dpi, int quality,
                     const StripPainter& paintStrip);
/// The same at `path`, which the image replaces only when complete; a failure leaves nothing
/// behind.
void writeJpegStrips(const QString& path, int width, int height, double dpi, int quality,
                     const StripPainter& paintStrip);

}  // namespace chart
