#pragma once

#include <QSize>
#include <QString>
#include <functional>

#include "chart/export/image_format.h"
#include "chart/export/save_target.h"
#include "chart/export/vector_document.h"

class QPainter;

namespace chart {

/// Draws the whole image into a painter whose device pixels are pixels at the writer's dpi,
/// origin at the image's top-left corner.
using VectorPainter = std::function<void(QPainter& p)>;

/// Writes a vector image (`format` Svg or Pdf) of `sizePx` pixels at `dpi`, that is
/// sizePx / dpi inches, drawn by `paint`, into `out`. Throws ExportError
/// when the size or dpi is out of range, painting cannot start, a write fails or `paint` throws.
/// `doc` titles and describes the file; an SVG is written without empty groups.
void writeVector(PendingFile& out, ImageFormat format, QSize sizePx, double dpi,
                 const VectorPainter& paint, const VectorDocument& doc = {});
/// The same at `path`, which the image replaces only when complete; a failure leaves nothing
/// behind.
void writeVector(const QString& path, ImageFormat format, QSize sizePx, double dpi,
                 const VectorPainter& paint, const VectorDocument& doc = {});

}  // namespace chart
