#pragma once

#include <optional>

#include "chart/transform/projection.h"

namespace chart {

/// Which way theta grows on screen.
enum class ThetaDirection { CounterClockwise, Clockwise };

/// The polar projection: data (theta, r), theta in radians, goes to the point
/// (r cos theta, r sin theta) of the projected plane, and the disc r <= rmax of that plane fills
/// the ellipse of radii `radiusXPx`, `radiusYPx` around `centrePx` (a circle under equal
/// aspect). By default theta 0 points east and theta grows counter-clockwise; an offset turns
/// theta 0 counter-clockwise from east, and a clockwise direction mirrors the plane (the
/// projected plane turns and mirrors with it). Negative radii map to the pole. Ring pieces are
/// cut at the outer radius; anything else beyond it is left to the plot area's clip at the rim.
class PolarProjection : public Projection {
public:
    /// An `rmax` that is not a positive finite number maps as 1; a non-finite offset as 0.
    PolarProjection(QPointF centrePx, double radiusXPx, double radiusYPx, double rmax,
                    double thetaOffsetRad = 0.0,
                    ThetaDirection direction = ThetaDirection::CounterClockwise);

    QPointF map(double theta, double r) const override;
    /// A closed data rectangle becomes a ring piece (arcs at its two radii, radial sides), its
    /// radii cut to [0, rmax];
    /// any other outline joins its mapped vertices with straight segments.
    QPainterPath mapPath(const QPolygonF& data, bool closed) const override;
    /// The bounding box of the ring piece [theta0, theta1] x [r0, r1].
    QRectF mapRect(double theta0, double r0, double theta1, double r1) const override;
    /// The disc's centre and radius are in the projected plane: a disc of radius R at the
    /// origin covers exactly r <= R.
    QRectF mapDisc(QPointF centre, double radius) const override;

    /// Device point of the projected-plane point (x, y), not clamped.
    QPointF mapPlane(double x, double y) const;
    /// Device pixels per unit of the projected plane along x and y.
    double pxPerUnitX() const { return m_rx / m_rmax; }
    double pxPerUnitY() const { return m_ry / m_rmax; }
    /// Data (theta in (-pi, pi], r unclamped) of a device point; none at a degenerate mapping.
    std::optional<QPointF> inverse(QPointF device) const;

    /// The angle on screen (radians counter-clockwise from east) at which data angle `theta`
    /// is drawn.
    double screenAngle(double theta) const { return m_offset + m_dir * theta; }

    QPointF centre() const { return m_c; }
    double radiusXPx() const { return m_rx; }
    double radiusYPx() const { return m_ry; }
    double rmax() const { return m_rmax; }
    double thetaOffsetRad() const { return m_offset; }
    ThetaDirection direction() const {
        return m_dir > 0 ? ThetaDirection::CounterClockwise : ThetaDirection::Clockwise;
    }

private:
    double clampR(double r) const;
    // Device point of (x east, y north) units from the centre.
    QPointF screenPlane(double x, double y) const;
    bool turned() const { return m_offset != 0.0 || m_dir < 0; }
    QPointF m_c;
    double m_rx, m_ry, m_rmax;
    double m_offset;  // radians counter-clockwise from east where theta 0 points
    double m_dir;     // +1 counter-clockwise, -1 clockwise
};

}  // namespace chart
