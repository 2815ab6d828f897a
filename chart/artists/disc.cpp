/*
 * A filled disc whose device box comes from the projection's mapDisc. draw, deviceExtent and
 * overlap all start from deviceBox, which is empty for a non-positive, NaN or infinite radius or a
 * non-finite centre.
 */
#include "chart/artists/disc.h"

#include <QPainter>
#include <cmath>

#include "chart/artists/pens.h"
#include "chart/style/color.h"

namespace chart {

Disc::Disc(QPointF centre, double radius, PatchStyle style)
    : m_centre(centre), m_radius(radius), m_style(style), m_autoColor(cycleColor(0)) {}

QColor Disc::color() const {
    return m_style.face.value_or(m_autoColor);
}

// The centre's distance from the origin plus the radius, worked out even for a disc that deviceBox
// rejects.
std::optional<double> Disc::radialReach() const {
    return std::hypot(m_centre.x(), m_centre.y()) + m_radius;
}

QRectF Disc::deviceBox(const DrawContext& ctx) const {
    if (!(m_radius > 0.0) || !std::isfinite(m_radius) || !std::isfinite(m_centre.x()) ||
        !std::isfinite(m_centre.y()))
        return {};
    return ctx.proj.mapDisc(m_centre, m_radius);
}

void Disc::draw(QPainter& p, const DrawContext& ctx) const {
    const QRectF box = deviceBox(ctx);
    // Skipped when even a 2 px margin around the box misses the painted strip.
    if (box.isEmpty() || !box.adjusted(-2, -2, 2, 2).intersects(ctx.clip)) return;
    p.setBrush(withAlpha(color(), m_style.alpha));
    // An edge is stroked only when its colour is set and its width is positive.
    if (m_style.edge && m_style.edgeWidthPt > 0)
        p.setPen(makePen(withAlpha(*m_style.edge, m_style.alpha), ctx.px(m_style.edgeWidthPt),
                         m_style.dash));
    else
        p.setPen(Qt::NoPen);
    p.drawEllipse(box);
}

QRectF Disc::deviceExtent(const DrawContext& ctx) const {
    const QRectF box = deviceBox(ctx);
    if (box.isEmpty()) return {};
    // Half the stroke plus a pixel, or just a pixel for an unstroked disc.
    const double g = m_style.edge ? ctx.px(m_style.edgeWidthPt) / 2 + 1 : 1.0;
    return box.adjusted(-g, -g, g, g);
}

bool Disc::drawSwatch(QPainter& p, const QRectF& box, const DrawContext& ctx) const {
    (void)ctx;
    p.setBrush(withAlpha(color(), m_style.alpha));
    p.setPen(Qt::NoPen);
    // The swatch is an unstroked circle, 90% of the box's smaller side, centred in it.
    const double d = std::min(box.width(), box.height()) * 0.9;
    p.drawEllipse(QRectF(box.center().x() - d / 2, box.center().y() - d / 2, d, d));
    return true;
}

double Disc::overlap(const QRectF& box, const DrawContext& ctx) const {
    const QRectF r = deviceBox(ctx).intersected(box);
    // Scores 1 for touching the legend box, plus ten times the share of it covered.
    return r.isEmpty()
               ? 0.0
               : 1.0 + r.width() * r.height() / std::max(1.0, box.width() * box.height()) * 10;
}

}  // namespace chart
