#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/artists/patches.h"
#include "chart/axes/blank_axes.h"
#include "chart/figure.h"
#include "zephra/options.h"
#include "zephra/periods.h"
#include "zephra/zephra_axes.h"

namespace zephra {

/// How a grid of roses is drawn.
struct GridPlan {
    std::string kind = "bar";  ///< "bar", "box", "contour" or "contourf"
    /// Given to every rose's area (ZephraAxes options: rmax, theta_labels, ring_steps, ...).
    Options area;
    /// Given to every drawing (bins, nsector, normed, calm_limit, cmap, ...). Value edges that
    /// are not given as a list are spread over the values of all groups, so that the roses
    /// share their classes.
    Options drawing;
    /// The shared legend (legend() options: title, decimal_places, units, calm_entry, ...;
    /// `loc` is "outside right" of the grid unless given).
    Options legend;
    QString title;       ///< above the grid; empty for none
    QString footnote;    ///< under the grid (label notation); empty for none
    int columns = 0;     ///< 0: chosen from the number of groups (2 for 4, 4 for 12, 6 for 24)
    double panelIn = 0;  ///< side of a rose's cell, inches; 0: 4, less for more than 4 columns
};

/// The blank area that holds a grid's title, footnote and shared legend, and the legend's
/// swatches.
class GridFrame : public chart::BlankAxes {
public:
    using chart::BlankAxes::BlankAxes;
    std::vector<std::unique_ptr<chart::Rectangle>> handles;
};

/// A grid of roses on one figure.
struct ZephraGrid {
    std::shared_ptr<chart::Figure> figure;
    std::vector<std::shared_ptr<ZephraAxes>> roses;  ///< one per group, in order
    GridFrame* frame = nullptr;                      ///< owned by the figure
};

/// One rose per group ("DJF (n = 2160)") on a new current figure, all on one radial scale, with
/// one legend beside them; the groups' samples move into the roses. Throws InvalidValueError
/// without a group, GeneralError for an unknown kind, and what the drawing throws.
ZephraGrid plot_zephra_grid(std::vector<RoseGroup> groups, GridPlan plan = {});

}  // namespace zephra
