#pragma once

#include <vector>

#include "chart/artists/patches.h"
#include "chart/axes/cartesian_axes.h"
#include "chart/plot/series.h"
#include "chart/style/options.h"

namespace chart {

/// Overlaid histograms over common edges (`bins` equal bins over the joint finite range), one
/// per series in its own cycle colour, named by its label. Options apply to all (alpha, patch
/// options, zorder). Throws OptionError for fewer than one bin.
std::vector<BarSet*> hist(CartesianAxes& ax, const std::vector<Series>& series, int bins = 10,
                          Options o = {});

}  // namespace chart
