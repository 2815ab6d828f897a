/*
 * Builds the default device path, rectangle and disc box from map() alone, and inverts a one-axis
 * scale.
 */
#include "chart/transform/projection.h"

namespace chart {

double Scale1D::inverse(double pix) const {
    const double t = pix1 != pix0 ? (pix - pix0) / (pix1 - pix0) : 0.0;
    // Works in halves as map() does: lo = -1e308, hi = 1e308 at t = 1 gives 2 × 5e307 = 1e308
    // without overflow.
    return 2.0 * (lo * 0.5 + t * (hi * 0.5 - lo * 0.5));
}

QPainterPath Projection::mapPath(const QPolygonF& data, bool closed) const {
    QPainterPath path;
    for (int i = 0; i < data.size(); ++i) {
        const QPointF d = map(data[i].x(), data[i].y());
        if (i == 0)
            path.moveTo(d);
        else
            path.lineTo(d);
    }
    if (closed && !data.isEmpty()) path.closeSubpath();
    return path;
}

QRectF Projection::mapRect(double x0, double y0, double x1, double y1) const {
    // Normalized because a flipped scale can put the first corner right of or below the second.
    return QRectF(map(x0, y0), map(x1, y1)).normalized();
}

QRectF Projection::mapDisc(QPointF centre, double radius) const {
    const QPointF a = map(centre.x() - radius, centre.y() - radius);
    const QPointF b = map(centre.x() + radius, centre.y() + radius);
    return QRectF(a, b).normalized();
}

}  // namespace chart
