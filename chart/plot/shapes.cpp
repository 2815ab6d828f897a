/*
 * Makes Cartesian rectangles, polygons and texts, each through plotItem with its own kind.
 */
#include "chart/plot/shapes.h"

#include "chart/plot/plot_item.h"

namespace chart {

namespace {
// Texts take no label and draw at order 3, above the default orders used here for patches (1) and
// lines (2).
const ItemKind<TextStyle> kText{"a text", textStyleFrom, 3.0, /*labelled=*/false};
}

Rectangle& rectangle(CartesianAxes& ax, double x, double y, double width, double height,
                     Options o) {
    return plotItem(ax, o, kRectangleItem, [&](const PatchStyle& style) {
        return std::make_unique<Rectangle>(x, y, width, height, style);
    });
}

Polygon& fill(CartesianAxes& ax, const QPolygonF& points, Options o) {
    return plotItem(ax, o, kPolygonItem, [&](const PatchStyle& style) {
        // points is copied into the polygon, since it is taken by const reference.
        return std::make_unique<Polygon>(points, style);
    });
}

TextArtist& text(CartesianAxes& ax, double x, double y, const QString& str, Options o,
                 Coords coords) {
    return plotItem(ax, o, kText, [&](const TextStyle& style) {
        return std::make_unique<TextArtist>(x, y, str, style, coords);
    });
}

}  // namespace chart
