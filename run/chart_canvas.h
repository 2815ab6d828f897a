#pragma once

#include <memory>

#include "chart/axes/cartesian_axes.h"
#include "chart/figure.h"

namespace run {

/// Bold default text for every chart of the process (start-up, and again before each
/// drawing).
void set_bold_chart_defaults();

/// The one figure with one Cartesian plot area that the six Cartesian kinds draw into.
/// Created once at start-up, after the window; serves one run at a time. Never shown.
struct ChartCanvas {
    ChartCanvas();

    std::shared_ptr<chart::Figure> fig;
    chart::CartesianAxes* ax = nullptr;  // owned by fig
};

}  // namespace run
