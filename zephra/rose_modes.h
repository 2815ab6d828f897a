#pragma once

#include <array>
#include <vector>

#include "zephra/options.h"
#include "zephra/zephra_axes.h"

namespace zephra {

// The drawing modes of a wind rose, each a free function over a wind-rose plot area: it runs
// the area's shared steps (_init_plot, _calm_circle, then _update and _mark_resultant) around
// the items it adds. The area's methods of the same names call these; errors are theirs.

/// Stacked wedges (ZephraAxes::bar).
void bar(ZephraAxes& ax, const std::vector<double>& direction, const std::vector<double>& var,
         Options options = {});
/// Boxes growing with the value bin (ZephraAxes::box).
void box(ZephraAxes& ax, const std::vector<double>& direction, const std::vector<double>& var,
         Options options = {});
/// One closed line per value bin (ZephraAxes::contour).
void contour(ZephraAxes& ax, const std::vector<double>& direction, const std::vector<double>& var,
             Options options = {});
/// Filled bands per value bin (ZephraAxes::contourf).
void contourf(ZephraAxes& ax, const std::vector<double>& direction, const std::vector<double>& var,
              Options options = {});

/// A drawing mode: the area, the samples and the options.
using RoseMode = void (*)(ZephraAxes& ax, const std::vector<double>& direction,
                          const std::vector<double>& var, Options options);

/// A mode and its name.
struct NamedRoseMode {
    const char* name;
    RoseMode draw;
};

/// The modes by name, in this order: "contour", "contourf", "box", "bar".
extern const std::array<NamedRoseMode, 4> ROSE_MODES;

}  // namespace zephra
