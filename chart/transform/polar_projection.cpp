#include "chart/transform/polar_projection.h"

#include <algorithm>
#include <cmath>

namespace chart {

namespace {
constexpr double kRadToDeg = 180.0 / M_PI;
}

PolarProjection::PolarProjection(QPointF centrePx, double radiusXPx, double radiusYPx, double rmax,
                                 double thetaOffsetRad, ThetaDirection direction)
    : m_c(centrePx),
      m_rx(radiusXPx),
      m_ry(radiusYPx),
      m_rmax(std::isfinite(rmax) && rmax > 0.0 ? rmax : 1.0),
      m_offset(std::isfinite(thetaOffsetRad) ? thetaOffsetRad : 0.0),
      m_dir(direction == ThetaDirection::Clockwise ? -1.0 : 1.0) {}

double PolarProjection::clampR(double r) const {
    // NaN passes through so that gaps stay gaps.
    return r < 0.0 ? 0.0 : (r > m_rmax ? m_rmax : r);
}

QPointF PolarProjection::map(double theta, double r) const {
    r = r < 0.0 ? 0.0 : r;
    const double a = screenAngle(theta);
    return screenPlane(r * std::cos(a), r * std::sin(a));
}

QPointF PolarProjection::mapPlane(double x, double y) const {
    if (turned()) {
        // The plane point (x, y) lies at theta = atan2(y, x): turned and mirrored with theta.
        const double c = std::cos(m_offset), s = std::sin(m_offset);
        const double my = m_dir * y;
        return screenPlane(c * x - s * my, s * x + c * my);
    }
    return screenPlane(x, y);
}

QRectF PolarProjection::mapDisc(QPointF centre, double radius) const {
    const QPointF c = mapPlane(centre.x(), centre.y());
    const double rx = radius * pxPerUnitX(), ry = radius * pxPerUnitY();
    return QRectF(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
}

QPointF PolarProjection::screenPlane(double x, double y) const {
    return {m_c.x() + x * pxPerUnitX(), m_c.y() - y * pxPerUnitY()};
}

namespace {

// A closed outline of four corners whose edges alternate between one radius and one angle:
// the data rectangle of a bar or wedge.
bool isDataRectangle(const QPolygonF& d) {
    if (d.size() != 4) return false;
    const bool rFirst = d[0].y() == d[1].y() && d[1].x() == d[2].x() && d[2].y() == d[3].y() &&
                        d[3].x() == d[0].x();
    const bool thetaFirst = d[0].x() == d[1].x() && d[1].y() == d[2].y() && d[2].x() == d[3].x() &&
                            d[3].y() == d[0].y();
    return rFirst || thetaFirst;
}

}  // namespace

QPainterPath PolarProjection::mapPath(const QPolygonF& data, bool closed) const {
    // Polylines and general polygons join their vertices straight, like a line through the same
    // points; only a data rectangle becomes a ring piece with arcs.
    if (!closed || !isDataRectangle(data)) return Projection::mapPath(data, closed);
    // The radii are cut at the outer radius, so a piece reaching past it ends in an arc on the rim.
    QPainterPath path;
    path.moveTo(map(data[0].x(), clampR(data[0].y())));
    for (int i = 0; i < 4; ++i) {
        const QPointF a = data[i];
        const QPointF b = data[(i + 1) % 4];
        const double ra = clampR(a.y()), rb = clampR(b.y());
        const double sweep = b.x() - a.x();
        if (ra == rb && ra > 0.0 && sweep != 0.0 && std::isfinite(sweep)) {
            // Qt's positive angles turn counter-clockwise on screen, as theta does.
            const QRectF ellipse(m_c.x() - ra * pxPerUnitX(), m_c.y() - ra * pxPerUnitY(),
                                 2 * ra * pxPerUnitX(), 2 * ra * pxPerUnitY());
            path.arcTo(ellipse, screenAngle(a.x()) * kRadToDeg,
                       std::clamp(m_dir * sweep * kRadToDeg, -360.0, 360.0));
        } else if (i < 3) {
            path.lineTo(map(b.x(), rb));
        }
    }
    path.closeSubpath();
    return path;
}

QRectF PolarProjection::mapRect(double theta0, double r0, double theta1, double r1) const {
    const QPolygonF ring(
        {QPointF(theta0, r0), QPointF(theta1, r0), QPointF(theta1, r1), QPointF(theta0, r1)});
    return mapPath(ring, true).boundingRect();
}

std::optional<QPointF> PolarProjection::inverse(QPointF device) const {
    if (!(m_rx > 0.0) || !(m_ry > 0.0)) return std::nullopt;
    const double x = (device.x() - m_c.x()) / pxPerUnitX();
    const double y = (m_c.y() - device.y()) / pxPerUnitY();
    const double screen = std::atan2(y, x);
    if (!turned()) return QPointF(screen, std::hypot(x, y));
    double theta = std::remainder(m_dir * (screen - m_offset), 2 * M_PI);
    if (theta <= -M_PI) theta += 2 * M_PI;
    return QPointF(theta, std::hypot(x, y));
}

}  // namespace chart
