/*
 * Paints and measures a plot area that has no axes of its own. draw() and deviceExtent() build the
 * same drawing context from a unit projection that maps 0..1 onto the plot box. Because they share
 * it, the artists, the legend (placed from drawOrder()) and the title (wrapped to the box width,
 * raised by the theme's title pad) land where they were measured.
 */
#include "chart/axes/blank_axes.h"

#include <QPainter>

namespace chart {

namespace {

CartesianProjection unitProjection(const QRectF& box) {
    // The y scale maps 0 to the box's bottom and 1 to its top, since device y runs down: with a
    // box from 100 to 300 px, y = 0.25 lands at 250.
    return CartesianProjection(Scale1D{0.0, 1.0, box.left(), box.right()},
                               Scale1D{0.0, 1.0, box.bottom(), box.top()});
}

}  // namespace

void BlankAxes::draw(QPainter& p, const FigureContext& fig) const {
    const QRectF box = plotBox(fig.sizePx);
    const CartesianProjection proj = unitProjection(box);
    const DrawContext ctx{proj, box, fig.dpi, fig.theme, fig.clip, fig.cache};
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    drawArtists(p, ctx);
    if (const Legend* legend = currentLegend()) legend->draw(p, ctx, drawOrder());
    if (const auto title = placeTitle(ctx, box, ctx.px(fig.theme.titlePadPt), box.width()))
        title->draw(p);
    p.restore();
}

QRectF BlankAxes::deviceExtent(const FigureContext& fig) const {
    const QRectF box = plotBox(fig.sizePx);
    const CartesianProjection proj = unitProjection(box);
    const DrawContext ctx{proj, box, fig.dpi, fig.theme, fig.clip, fig.cache};
    QRectF extent = artistsExtent(ctx);
    const auto unite = [&extent](const QRectF& r) {
        // Empty boxes are skipped, and a null extent (no artist reached) takes the first real box
        // whole.
        if (!r.isEmpty()) extent = extent.isNull() ? r : extent.united(r);
    };
    if (const Legend* legend = currentLegend()) unite(legend->box(ctx, drawOrder()));
    if (const auto title = placeTitle(ctx, box, ctx.px(fig.theme.titlePadPt), box.width()))
        unite(title->box);
    return extent;
}

}  // namespace chart
