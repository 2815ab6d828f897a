#pragma once

#include "chart/artists/artist.h"

namespace chart {

/// A filled disc. In a polar area the centre and radius are in the projected plane (so a disc
/// of radius R at the origin covers exactly r <= R); elsewhere they are data coordinates.
class Disc : public Artist {
public:
    Disc(QPointF centre, double radius, PatchStyle style);

    void draw(QPainter& p, const DrawContext& ctx) const override;
    QRectF deviceExtent(const DrawContext& ctx) const override;
    bool drawSwatch(QPainter& p, const QRectF& box, const DrawContext& ctx) const override;
    double overlap(const QRectF& box, const DrawContext& ctx) const override;
    QColor color() const override;
    /// The distance of the far edge from the origin of the plane.
    std::optional<double> radialReach() const override;

    QPointF centre() const { return m_centre; }
    double radius() const { return m_radius; }
    const PatchStyle& style() const { return m_style; }
    /// Fills the automatic face colour (series cycle) used when the style sets none.
    void setAutoColor(const QColor& c) { m_autoColor = c; }

private:
    /// The device ellipse box; empty when the disc draws nothing.
    QRectF deviceBox(const DrawContext& ctx) const;
    QPointF m_centre;
    double m_radius;
    PatchStyle m_style;
    QColor m_autoColor;
};

}  // namespace chart
