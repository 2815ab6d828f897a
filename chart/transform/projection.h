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
};

/// The Cartesian projection: independent linear x and y scales.
class CartesianProjection : public Projection {
public:
    CartesianProjection(Scale1D x, Scale1D y) : m_x(x), m_y(y) {}
    QPointF map(double x, double y) const override { return {m_x.map(x), m_y.map(y)}; }
    const Scale1D& xScale() const { return m_x; }
    const Scale1D& yScale() const { return m_y; }

private:
    Scale1D m_x, m_y;
};

}  // namespace chart
