#pragma once

#include <optional>

#include "chart/transform/projection.h"

namespace chart {

/// The polar projection: data (theta, r), theta in radians counter-clockwise from east, goes to
/// the point (r cos theta, r sin theta) of the projected plane, and the disc r <= rmax of that
/// plane fills the ellipse of radii `radiusXPx`, `radiusYPx` around `centrePx` (a circle under
/// equal aspect). Negative radii map to the pole. Ring pieces are cut at the outer radius;
/// anything else beyond it is left to the plot area's clip at the rim.
class PolarProjection : public Projection {
public:
    /// An `rmax` that is not a positive finite number maps as 1.
    PolarProjection(QPointF centrePx, double radiusXPx, double radiusYPx, double rmax);

    QPointF map(double theta, double r) const override;
    /// A closed data rectangle becomes a ring piece (arcs at its two radii, radial sides), its
    /// radii cut to [0, rmax];
    /// any other outline joins its mapped vertices with straight segments.
    QPainterPath mapPath(const QPolygonF& data, bool closed) const override;
    /// The bounding box of the ring piece [theta0, theta1] x [r0, r1].
    QRectF mapRect(double theta0, double r0, double theta1, double r1) const override;

    /// Device point of the projected-plane point (x, y), not clamped.
    QPointF mapPlane(double x, double y) const;
    /// Device pixels per unit of the projected plane along x and y.
    double pxPerUnitX() const { return m_rx / m_rmax; }
    double pxPerUnitY() const { return m_ry / m_rmax; }
    /// Data (theta in (-pi, pi], r unclamped) of a device point; none at a degenerate mapping.
    std::optional<QPointF> inverse(QPointF device) const;

    QPointF centre() const { return m_c; }
    double radiusXPx() const { return m_rx; }
    double radiusYPx() const { return m_ry; }
    double rmax() const { return m_rmax; }

private:
    double clampR(double r) const;
    QPointF m_c;
    double m_rx, m_ry, m_rmax;
};

}  // namespace chart
