#pragma once

#include <QPolygonF>
#include <QString>

#include "chart/artists/patches.h"
#include "chart/artists/text_artist.h"
#include "chart/axes/cartesian_axes.h"
#include "chart/style/options.h"

namespace chart {

/// The data rectangle from (x, y) spanning width and height. Options: facecolor/color,
/// edgecolor, linewidth, linestyle, alpha, label, zorder; an unset face takes the next cycle
/// colour.
Rectangle& rectangle(CartesianAxes& ax, double x, double y, double width, double height,
                     Options o = {});
/// A filled data polygon; options as rectangle().
Polygon& fill(CartesianAxes& ax, const QPolygonF& points, Options o = {});
/// A text at (x, y). Options: fontsize, fontweight, color, rotation, ha, va, zorder.
TextArtist& text(CartesianAxes& ax, double x, double y, const QString& text, Options o = {},
                 Coords coords = Coords::Data);

}  // namespace chart
