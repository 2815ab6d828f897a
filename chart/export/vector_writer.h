#pragma once

#include <QSize>
#include <QString>
#include <functional>

#include "chart/export/image_format.h"
#include "chart/export/vector_document.h"

class QPainter;

namespace chart {

/// Draws the whole image into a painter whose device pixels are pixels at the writer's dpi,
/// origin at the image's top-left corner.
using VectorPainter = std::function<void(QPainter& p)>;

/// Writes a vector image (`format` Svg or Pdf) of `sizePx` pixels at `dpi`, that is
/// sizePx / dpi inches, drawn by `paint`. Written like the raster writers: to a temporary
/// renamed over `path` only when complete. Throws ExportError (and leaves no file and no
/// temporary) when the size or dpi is out of range, the folder is not writable, painting
/// cannot start, a write fails or `paint` throws.
/// `doc` titles and describes the file; an SVG is written without empty groups.
void writeVector(const QString& path, ImageFormat format, QSize sizePx, double dpi,
                 const VectorPainter& paint, const VectorDocument& doc = {});

}  // namespace chart
