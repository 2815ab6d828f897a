#pragma once

#include <QPen>

#include "chart/style/styles.h"

class QPainter;

namespace chart {

/// A pen of `widthPx` pixels with the dash pattern `dash` (patterns scale with the width).
QPen makePen(const QColor& color, double widthPx, Dash dash);

/// Draws marker `m` of diameter `sizePx` at `c` with the painter's current pen and brush.
void drawMarker(QPainter& p, Marker m, QPointF c, double sizePx);

}  // namespace chart
