#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>

namespace chart {

/// A linear map of one data interval onto a pixel interval. Safe for any finite limits,
/// including ranges near +-1e308 (no overflow in the span).
struct Scale1D {
    double lo = 0.0, hi = 1.0;      ///< data interval (lo > hi flips the axis)
    double pix0 = 0.0, pix1 = 1.0;  ///< pixels where lo and hi land

    /// Halves first so that spans such as 1e308 - (-1e308) never overflow. Inline: lines
    /// map every one of their points through it.
    double map(double v) const {
        const double span = hi * 0.5 - lo * 0.5;
        const double t = span != 0.0 ? (v * 0.5 - lo * 0.5) / span : 0.5;
        return pix0 + t * (pix1 - pix0);
    }
    double inverse(double pix) const;
};

/// The scales of a projection that maps x and y each on its own, linearly.
struct AxisScales {
    Scale1D x, y;
};

/// Maps data coordinates of one plot area to device pixels. Artists draw only through it.
class Projection {
public:
    virtual ~Projection() = default;
    /// Device point of a data point; a non-finite input gives a non-finite output.
    virtual QPointF map(double x, double y) const = 0;
    /// Device path of a data outline. The default joins the mapped vertices with straight
    /// segments; a projection whose straight data edges are curves on screen overrides it.
    virtual QPainterPath mapPath(const QPolygonF& data, bool closed) const;
    /// Device rectangle of the data rectangle [x0,x1] x [y0,y1] when the projection keeps
    /// rectangles rectangular; the default maps the two corners.
    virtual QRectF mapRect(double x0, double y0, double x1, double y1) const;
    /// Device box of the disc of `radius` around `centre`. The default maps two opposite
    /// corners of its square; a projection that draws in a plane of its own (polar) takes the
    /// centre and radius in that plane.
    virtual QRectF mapDisc(QPointF centre, double radius) const;
    /// The x and y scales when device x depends on data x alone and device y on data y alone,
    /// both linearly; none otherwise. Work done per pixel column or row (lines, bars) can then
    /// map one coordinate at a time. Valid as long as the projection.
    virtual const AxisScales* axisScales() const { return nullptr; }
};

/// The Cartesian projection: independent linear x and y scales.
class CartesianProjection : public Projection {
public:
    CartesianProjection(Scale1D x, Scale1D y) : m_scales{x, y} {}
    QPointF map(double x, double y) const override {
        return {m_scales.x.map(x), m_scales.y.map(y)};
    }
    const AxisScales* axisScales() const override { return &m_scales; }
    const Scale1D& xScale() const { return m_scales.x; }
    const Scale1D& yScale() const { return m_scales.y; }

private:
    AxisScales m_scales;
};

}  // namespace chart
