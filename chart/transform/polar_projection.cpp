#include "chart/transform/polar_projection.h"

#include <algorithm>
#include <cmath>

namespace chart {

namespace {
constexpr double kRadToDeg = 180.0 / M_PI;
}

PolarProjection::PolarProjection(QPointF centrePx, double radiusXPx, double radiusYPx, double rmax)
    : m_c(centrePx), m_rx(radiusXPx), m_ry(radiusYPx),
      m_rmax(std::isfinite(rmax) && rmax > 0.0 ? rmax : 1.0)
{
}

double PolarProjection::clampR(double r) const
{
    // NaN passes through so that gaps stay gaps.
    return r < 0.0 ? 0.0 : (r > m_rmax ? m_rmax : r);
}

QPointF PolarProjection::map(double theta, double r) const
{
    r = clampR(r);
    return mapPlane(r * std::cos(theta), r * std::sin(theta));
}

QPointF PolarProjection::mapPlane(double x, double y) const
{
    return {m_c.x() + x * pxPerUnitX(), m_c.y() - y * pxPerUnitY()};
}

QPainterPath PolarProjection::mapPath(const QPolygonF& data, bool closed) const
{
    QPainterPath path;
    const int n = data.size();
    if (n == 0)
        return path;
    path.moveTo(map(data[0].x(), data[0].y()));
    const int edges = closed ? n : n - 1;
    for (int i = 0; i < edges; ++i) {
        const QPointF a = data[i];
        const QPointF b = data[(i + 1) % n];
        const double ra = clampR(a.y()), rb = clampR(b.y());
        const double sweep = b.x() - a.x();
        if (ra == rb && ra > 0.0 && sweep != 0.0 && std::isfinite(sweep)) {
            // Along the circle r = ra; screen y points down, so the ellipse rect is y-flipped
            // already by Qt's convention that positive angles turn counter-clockwise on screen.
            const QRectF ellipse(m_c.x() - ra * pxPerUnitX(), m_c.y() - ra * pxPerUnitY(),
                                 2 * ra * pxPerUnitX(), 2 * ra * pxPerUnitY());
            const double sweepDeg = std::clamp(sweep * kRadToDeg, -360.0, 360.0);
            path.arcTo(ellipse, a.x() * kRadToDeg, sweepDeg);
        } else if (i + 1 < n) {
            path.lineTo(map(b.x(), b.y()));
        }
    }
    if (closed)
        path.closeSubpath();
    return path;
}

QRectF PolarProjection::mapRect(double theta0, double r0, double theta1, double r1) const
{
    const QPolygonF ring({QPointF(theta0, r0), QPointF(theta1, r0), QPointF(theta1, r1),
                          QPointF(theta0, r1)});
    return mapPath(ring, true).boundingRect();
}

std::optional<QPointF> PolarProjection::inverse(QPointF device) const
{
    if (!(m_rx > 0.0) || !(m_ry > 0.0))
        return std::nullopt;
    const double x = (device.x() - m_c.x()) / pxPerUnitX();
    const double y = (m_c.y() - device.y()) / pxPerUnitY();
    return QPointF(std::atan2(y, x), std::hypot(x, y));
}

}  // namespace chart
