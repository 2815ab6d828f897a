/*
 * Places one text either at a data point or at a fraction of the plot area, and lays it out with
 * the theme's font at the context's dpi. draw and deviceExtent compute the same anchor and layout,
 * so the extent they report matches the text that is painted.
 */
#include "chart/artists/text_artist.h"

#include <QPainter>
#include <cmath>

#include "chart/text/text_layout.h"

namespace chart {

TextArtist::TextArtist(double x, double y, QString text, TextStyle style, Coords coords)
    : m_x(x), m_y(y), m_text(std::move(text)), m_style(style), m_coords(coords) {
    // Text is not clipped to the plot area, so a label anchored at its edge stays whole.
    clipToArea = false;
}

QPointF TextArtist::anchor(const DrawContext& ctx) const {
    // The fraction y counts upward from the bottom: (0.5, 1) is the centre of the area's top edge.
    if (m_coords == Coords::AxesFraction)
        return {ctx.area.left() + m_x * ctx.area.width(),
                ctx.area.bottom() - m_y * ctx.area.height()};
    return ctx.proj.map(m_x, m_y);
}

double TextArtist::sizePt(const DrawContext& ctx) const {
    return m_style.sizePt.value_or(ctx.theme.tickLabelSizePt);
}

void TextArtist::draw(QPainter& p, const DrawContext& ctx) const {
    const QPointF a = anchor(ctx);
    if (!std::isfinite(a.x()) || !std::isfinite(a.y())) return;
    const TextLayout t(m_text, sizePt(ctx), m_style.weight.value_or(ctx.theme.weight),
                       ctx.theme.fontFamily, ctx.dpi);
    // The text is painted only when its laid-out box meets the clip.
    if (t.extent(a, m_style).intersects(ctx.clip)) t.draw(p, a, m_style);
}

QRectF TextArtist::deviceExtent(const DrawContext& ctx) const {
    const QPointF a = anchor(ctx);
    // Anchors beyond 1e7 pixels give an empty extent, which artistsExtent skips, so a far-off
    // label cannot stretch the extent.
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || std::abs(a.x()) > 1e7 ||
        std::abs(a.y()) > 1e7)
        return {};
    const TextLayout t(m_text, sizePt(ctx), m_style.weight.value_or(ctx.theme.weight),
                       ctx.theme.fontFamily, ctx.dpi);
    return t.extent(a, m_style);
}

}  // namespace chart
