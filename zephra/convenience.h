#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/axes/axes.h"
#include "chart/figure.h"
#include "zephra/options.h"
#include "zephra/wind_axes.h"
#include "zephra/zephra_axes.h"

namespace zephra {

/// Makes a plot area of the library from a type text, written in any mix of capitals and
/// small letters: "zephraaxes" (ZephraAxes) or "windaxes" (WindAxes).
class WindAxesFactory {
public:
    /// The type texts, in lower case: "zephraaxes", "windaxes".
    static const std::vector<std::string>& keys();

    /// `ax` as it is when given; else a new area of the class of `typ` (in any case) by its
    /// from_ax, the further arguments filling its parameters after `ax`. NotImplementedError for
    /// another type text, InvalidArgumentError for rmax, theta_labels or rect of a WindAxes.
    static std::shared_ptr<chart::Axes> create(const std::string& typ,
                                               std::shared_ptr<chart::Axes> ax = {},
                                               std::shared_ptr<chart::Figure> fig = {},
                                               std::optional<double> rmax = {},
                                               std::optional<QStringList> theta_labels = {},
                                               std::optional<QRectF> rect = {},
                                               Options options = {});
};

/// One wind rose in one call, for each drawing mode: ZephraAxes::from_ax(ax, rmax) (a new
/// 8 x 8 inch figure and area with that rmax when `ax` is absent; a given area is used as it
/// is, rmax not applied), the mode with `direction`, `var` and every option, then set_legend().
/// Returns the area drawn on. Errors are those of the mode and of the legend.
std::shared_ptr<ZephraAxes> zpcontour(const std::vector<double>& direction,
                                      const std::vector<double>& var,
                                      std::shared_ptr<ZephraAxes> ax = {},
                                      std::optional<double> rmax = {}, Options options = {});
std::shared_ptr<ZephraAxes> zpcontourf(const std::vector<double>& direction,
                                       const std::vector<double>& var,
                                       std::shared_ptr<ZephraAxes> ax = {},
                                       std::optional<double> rmax = {}, Options options = {});
std::shared_ptr<ZephraAxes> zpbox(const std::vector<double>& direction,
                                  const std::vector<double>& var,
                                  std::shared_ptr<ZephraAxes> ax = {},
                                  std::optional<double> rmax = {}, Options options = {});
std::shared_ptr<ZephraAxes> zpbar(const std::vector<double>& direction,
                                  const std::vector<double>& var,
                                  std::shared_ptr<ZephraAxes> ax = {},
                                  std::optional<double> rmax = {}, Options options = {});

/// One marker per sample on a compass: direction d (compass degrees) at the plot angle
/// pi/2 - d pi/180, at the radius of its value, with `options` as marker settings (marker,
/// s, color, alpha, ...). No wind-rose step runs: patches_list, _info and calm_count stay,
/// and the outer radius and rings are the chart layer's automatic ones. Returns the area.
std::shared_ptr<ZephraAxes> zpscatter(const std::vector<double>& direction,
                                      const std::vector<double>& var,
                                      std::shared_ptr<ZephraAxes> ax = {},
                                      std::optional<double> rmax = {}, Options options = {});

}  // namespace zephra
