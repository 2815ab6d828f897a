#pragma once

#include <vector>

#include "chart/artists/line.h"
#include "chart/axes/cartesian_axes.h"
#include "chart/style/options.h"

namespace chart {

/// A line and/or markers through (x[i], y[i]); x and y must have the same length (else
/// OptionError). Options: color, linewidth, linestyle, marker, markersize, marker colours,
/// alpha, label, zorder. An unset colour takes the next colour of the series cycle.
Line2D& plot(CartesianAxes& ax, std::vector<double> x, std::vector<double> y, Options o = {});
/// The same with values held, not copied: many series can share one x.
Line2D& plotShared(CartesianAxes& ax, Line2D::Values x, Line2D::Values y, Options o = {});

/// Markers only, one per finite (x, y) pair: circle "o" by default; options as plot() plus
/// "s" (marker area, points squared).
Line2D& scatter(CartesianAxes& ax, std::vector<double> x, std::vector<double> y, Options o = {});

}  // namespace chart
