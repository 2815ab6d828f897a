/*
 * Turns two data points into a device-pixel arrow and paints it. shapeOf maps both ends through
 * the projection and works out the shaft and a triangular head sized in points. draw and
 * deviceExtent both start from that shape, so the painted arrow and its measured extent agree.
 * arrowStyleFrom fills an ArrowStyle from options and checks the width.
 */
#include "chart/artists/arrow.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "chart/errors.h"

namespace chart {

namespace {

// The halo's band on each side of the outline, points.
constexpr double kHaloPt = 1.2;

// base is where the shaft meets the head; head holds the tip, then the two corners of its base.
struct Shape {
    QPointF tail, base, tip;  // the shaft runs from tail to base; the head from base to tip
    QPolygonF head;
};

// The arrow in device pixels; none when an end does not map to a finite point.
std::optional<Shape> shapeOf(const QPointF& from, const QPointF& to, const ArrowStyle& style,
                             const DrawContext& ctx) {
    const QPointF a = ctx.proj.map(from.x(), from.y()), b = ctx.proj.map(to.x(), to.y());
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) ||
        !std::isfinite(b.y()))
        return std::nullopt;
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    // Also rejects NaN; coincident ends give no direction to draw along.
    if (!(length > 0)) return std::nullopt;
    const QPointF along = d / length, across(-along.y(), along.x());
    // The head never runs back past the tail: at 144 dpi an 8 pt head is 16 px, so on a 10 px
    // arrow it shrinks to 10 px, base lands on tail and only the head shows.
    const double head = std::min(ctx.px(style.headLengthPt), length);
    const double half = ctx.px(style.headWidthPt) / 2;
    Shape s;
    s.tail = a;
    s.tip = b;
    s.base = b - along * head;
    s.head << b << s.base + across * half << s.base - across * half;
    return s;
}

}  // namespace

ArrowStyle arrowStyleFrom(Options& o) {
    ArrowStyle s;
    if (auto c = o.take<QColor>({opt::color, opt::c})) s.color = *c;
    if (auto w = o.take<double>({opt::linewidth, opt::lw})) {
        // Written as !(w >= 0) so that NaN is rejected too.
        if (!(*w >= 0) || !std::isfinite(*w))
            throw OptionError("linewidth must be a finite number >= 0");
        s.widthPt = *w;
    }
    if (auto h = o.take<QColor>({opt::halo})) s.halo = *h;
    return s;
}

Arrow::Arrow(QPointF from, QPointF to, ArrowStyle style)
    : m_from(from), m_to(to), m_style(std::move(style)) {}

void Arrow::draw(QPainter& p, const DrawContext& ctx) const {
    const std::optional<Shape> s = shapeOf(m_from, m_to, m_style, ctx);
    if (!s) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const double shaft = ctx.px(m_style.widthPt);
    // The halo goes under the arrow: first a round-capped shaft 2.4 pt wider, then the head
    // outlined with a 2.4 pt pen, whose outer half gives the 1.2 pt band.
    if (m_style.halo) {
        const double band = 2 * ctx.px(kHaloPt);
        p.setPen(QPen(*m_style.halo, shaft + band, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(s->tail, s->base);
        p.setPen(QPen(*m_style.halo, band, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(*m_style.halo);
        p.drawPolygon(s->head);
    }
    // Flat caps end the shaft exactly at tail and base.
    p.setPen(QPen(m_style.color, shaft, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(s->tail, s->base);
    p.setPen(Qt::NoPen);
    p.setBrush(m_style.color);
    p.drawPolygon(s->head);
    p.restore();
}

QRectF Arrow::deviceExtent(const DrawContext& ctx) const {
    const std::optional<Shape> s = shapeOf(m_from, m_to, m_style, ctx);
    if (!s) return {};
    QPolygonF all = s->head;
    all << s->tail;
    // Half the shaft width, plus the halo band when there is one, reaches beyond the outline's
    // points.
    const double grow = ctx.px(m_style.widthPt) / 2 + (m_style.halo ? ctx.px(kHaloPt) : 0.0);
    return all.boundingRect().adjusted(-grow, -grow, grow, grow);
}

}  // namespace chart
