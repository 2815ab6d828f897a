#pragma once

#include <vector>

#include "chart/artists/box_plot.h"
#include "chart/axes/cartesian_axes.h"
#include "chart/plot/series.h"
#include "chart/style/options.h"

namespace chart {

/// One box per series at x = 0..n-1, labelled with the series names on the x axis (quartiles
/// by linear interpolation, whiskers to the furthest value within 1.5 IQR, mean marked,
/// outliers as single points; NaN skipped). Options: patch options of the boxes, zorder.
BoxPlot& boxplot(CartesianAxes& ax, const std::vector<Series>& series, Options o = {});

}  // namespace chart
