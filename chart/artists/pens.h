#pragma once

#include <QPen>
#include <QRectF>

#include "chart/artists/artist_cache.h"
#include "chart/style/styles.h"
#include "chart/transform/projection.h"

class QPainter;

namespace chart {

/// A pen of `widthPx` pixels with the dash pattern `dash` (patterns scale with the width).
QPen makePen(const QColor& color, double widthPx, Dash dash);

/// A key that changes whenever `proj`, `area` or `dpi` would place anything differently, with
/// `own` in its last place: artists keep device geometry per key for a save (which paints
/// many strips).
ViewKey projectionKey(const Projection& proj, const QRectF& area, double dpi, double own = 0);

/// Draws marker `m` of diameter `sizePx` at `c` with the painter's current pen and brush.
void drawMarker(QPainter& p, Marker m, QPointF c, double sizePx);

}  // namespace chart
