/*
 * Builds the pens, cache keys and marker shapes that the artists share. makePen turns a colour,
 * pixel width and dash choice into a QPen. projectionKey condenses a view into a fixed-size key by
 * recording where the projection sends a few probe points. drawMarker paints one marker with
 * whatever pen and brush the caller has already set.
 */
#include "chart/artists/pens.h"

#include <QPainter>
#include <algorithm>
#include <iterator>
#include <tuple>

namespace chart {

QPen makePen(const QColor& color, double widthPx, Dash dash) {
    QPen pen(color, std::max(widthPx, 0.0));
    pen.setJoinStyle(Qt::RoundJoin);
    // Round caps on solid lines make the seams between stroked chunks look like joins.
    pen.setCapStyle(dash == Dash::Solid ? Qt::RoundCap : Qt::FlatCap);
    // Qt counts dash lengths in multiples of the pen width, so these patterns scale with the line:
    // a 2 px Dashed pen gives 7.4 px dashes and 3.2 px gaps.
    switch (dash) {
        case Dash::Dashed:
            pen.setDashPattern({3.7, 1.6});
            break;
        case Dash::DashDot:
            pen.setDashPattern({6.4, 1.6, 1.0, 1.6});
            break;
        case Dash::Dotted:
            pen.setDashPattern({1.0, 1.65});
            break;
        case Dash::None:
            pen.setStyle(Qt::NoPen);
            break;
        case Dash::Solid:
            break;
    }
    // This also catches NaN, which passes through std::max unchanged and fails every comparison.
    if (!(widthPx > 0)) pen.setStyle(Qt::NoPen);
    return pen;
}

ViewKey projectionKey(const Projection& proj, const QRectF& area, double dpi, double own) {
    // The layout is area (4 values) and dpi at indices 0 to 4, then x and y for each of the six
    // probes at indices 5 to 16, then `own` at 17.
    ViewKey key{area.x(), area.y(), area.width(), area.height(), dpi};
    // The far and fractional probes help tell apart projections that agree near the origin.
    static const double probes[][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {-3.5, 7.25}, {1e6, -1e6}};
    std::size_t at = 5;
    for (const auto& pr : probes) {
        const QPointF q = proj.map(pr[0], pr[1]);
        key[at++] = q.x();
        key[at++] = q.y();
    }
    key[at] = own;
    static_assert(std::tuple_size_v<ViewKey> == 5 + 2 * std::size(probes) + 1);
    return key;
}

void drawMarker(QPainter& p, Marker m, QPointF c, double sizePx) {
    // r is the half-size, so Square spans sizePx while Point is drawn at a quarter of the
    // diameter.
    const double r = sizePx / 2.0;
    switch (m) {
        case Marker::None:
            return;
        case Marker::Circle:
            p.drawEllipse(c, r, r);
            return;
        case Marker::Point:
            p.drawEllipse(c, r * 0.5, r * 0.5);
            return;
        case Marker::Square:
            p.drawRect(QRectF(c.x() - r, c.y() - r, sizePx, sizePx));
            return;
        case Marker::Diamond: {
            const QPointF pts[4] = {
                {c.x(), c.y() - r}, {c.x() + r, c.y()}, {c.x(), c.y() + r}, {c.x() - r, c.y()}};
            p.drawPolygon(pts, 4);
            return;
        }
        case Marker::TriangleUp:
        case Marker::TriangleDown: {
            // Device y grows downward, so s = 1 puts the apex at c.y() - r, above the centre, for
            // TriangleUp.
            const double s = m == Marker::TriangleUp ? 1.0 : -1.0;
            const QPointF pts[3] = {
                {c.x(), c.y() - s * r}, {c.x() + r, c.y() + s * r}, {c.x() - r, c.y() + s * r}};
            p.drawPolygon(pts, 3);
            return;
        }
        case Marker::Plus:
            p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
            p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
            return;
        case Marker::Cross:
            p.drawLine(QPointF(c.x() - r, c.y() - r), QPointF(c.x() + r, c.y() + r));
            p.drawLine(QPointF(c.x() - r, c.y() + r), QPointF(c.x() + r, c.y() - r));
            return;
    }
}

}  // namespace chart
