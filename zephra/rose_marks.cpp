/*
 * Lays out and draws two polar marks whose geometry depends on the area's outer radius at draw
 * time. CalmLabel searches for a text layout that fits the calm disc. RimArrow builds a radial
 * arrow from its stored angle and start radius. Both draw and deviceExtent go through the same
 * helper (fit or arrowFor), so the reported extent always matches what is painted.
 */
#include "zephra/rose_marks.h"

#include <QStringList>
#include <cmath>
#include <optional>

#include "chart/text/text_layout.h"
#include "chart/transform/polar_projection.h"

namespace zephra {

namespace {

// Sizes are tried from sizePt downward in 0.5-point steps, stopping at this floor.
constexpr double kSmallestPt = 6.0;
constexpr double kSizeStepPt = 0.5;

// The outer radius of the area being drawn; 1 when the projection is not polar.
double outerRadius(const chart::DrawContext& ctx) {
    const auto* polar = dynamic_cast<const chart::PolarProjection*>(&ctx.proj);
    return polar ? polar->rmax() : 1.0;
}

}  // namespace

struct CalmLabel::Fit {
    std::optional<chart::TextLayout> layout;
    QPointF centre;
};

CalmLabel::CalmLabel(double radius, QString text, double sizePt)
    : m_radius(radius), m_text(std::move(text)), m_sizePt(sizePt) {
    clipToArea = false;
}

CalmLabel::Fit CalmLabel::fit(const chart::DrawContext& ctx) const {
    Fit f;
    const auto* polar = dynamic_cast<const chart::PolarProjection*>(&ctx.proj);
    if (!polar || !(m_radius > 0)) return f;
    f.centre = polar->centre();
    // The disc radius is capped at the area's rmax, so a disc larger than the area is fitted to
    // the rim instead.
    const double radiusPx = std::min(m_radius, polar->rmax()) * polar->pxPerUnitX();
    // The split form is only added when a blank follows at least one character, so "Calm 12.5 %"
    // also tries "Calm" over "12.5 %".
    const int blank = m_text.indexOf(QLatin1Char(' '));
    QStringList forms{m_text};
    if (blank > 0) forms << m_text.left(blank) + QLatin1Char('\n') + m_text.mid(blank + 1);
    // The 1e-9 slack keeps 6 pt reachable despite rounding: from 10 pt this tries nine sizes, the
    // one-line form before the split one at each.
    for (double pt = m_sizePt; pt >= kSmallestPt - 1e-9; pt -= kSizeStepPt)
        for (const QString& form : forms) {
            chart::TextLayout t(form, pt, ctx.theme.weight, ctx.theme.fontFamily, ctx.dpi);
            // The text's box, a little inside the disc.
            if (std::hypot(t.width() / 2, t.height() / 2) <= 0.9 * radiusPx) {
                f.layout = std::move(t);
                return f;
            }
        }
    return f;
}

void CalmLabel::draw(QPainter& p, const chart::DrawContext& ctx) const {
    const Fit f = fit(ctx);
    if (!f.layout) return;
    chart::TextStyle s;
    s.color = ctx.theme.textColor;
    s.valign = chart::VAlign::Center;
    f.layout->draw(p, f.centre, s);
}

QRectF CalmLabel::deviceExtent(const chart::DrawContext& ctx) const {
    const Fit f = fit(ctx);
    if (!f.layout) return {};
    chart::TextStyle s;
    s.valign = chart::VAlign::Center;
    return f.layout->extent(f.centre, s);
}

RimArrow::RimArrow(double theta, double r0, double share, chart::ArrowStyle style)
    : m_theta(theta), m_r0(r0), m_share(share), m_style(std::move(style)) {}

chart::Arrow RimArrow::arrowFor(const chart::DrawContext& ctx) const {
    // Both ends share m_theta, so the arrow runs along one ray, and its tip moves with the outer
    // radius read from the context.
    return chart::Arrow(QPointF(m_theta, m_r0), QPointF(m_theta, m_share * outerRadius(ctx)),
                        m_style);
}

void RimArrow::draw(QPainter& p, const chart::DrawContext& ctx) const {
    arrowFor(ctx).draw(p, ctx);
}

QRectF RimArrow::deviceExtent(const chart::DrawContext& ctx) const {
    return arrowFor(ctx).deviceExtent(ctx);
}

}  // namespace zephra
