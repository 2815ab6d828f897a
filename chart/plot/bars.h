#pragma once

#include <QStringList>
#include <memory>
#include <vector>

#include "chart/artists/patches.h"
#include "chart/axes/cartesian_axes.h"
#include "chart/plot/series.h"
#include "chart/style/options.h"

namespace chart {

/// Bars centred at x with one width (data units), from 0 to height. Options: patch options,
/// label, zorder. Throws OptionError when x and heights differ in length.
BarSet& bar(CartesianAxes& ax, const std::vector<double>& x, const std::vector<double>& heights,
            double width, Options o = {});

/// Grouped vertical bars: one group per category (in order, labelled on the x axis, label
/// rotation in degrees), one bar per series in its own cycle colour, named by its label.
/// NaN values leave a gap. Options apply to every series (patch options, zorder). The bars
/// keep the series' values (moved in when the series are given as a temporary).
std::vector<BarSet*> groupedBars(CartesianAxes& ax, const QStringList& categories,
                                 std::vector<Series> series, double labelRotationDeg = 0.0,
                                 Options o = {});
/// The same with category names made on demand (a null source counts as none).
std::vector<BarSet*> groupedBars(CartesianAxes& ax, std::shared_ptr<const CategoryNames> categories,
                                 std::vector<Series> series, double labelRotationDeg = 0.0,
                                 Options o = {});

}  // namespace chart
