#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/axes/axes.h"
#include "table/table.h"
#include "zephra/constants.h"
#include "zephra/options.h"
#include "zephra/wind_axes.h"
#include "zephra/zephra_axes.h"

namespace zephra {

/// What a one-call plot drew on: the plot area, and for the kind "pdf" the fitted parameters.
/// `ax` shares the ownership of a figure the call made; an area given as the option `ax` stays
/// the caller's, and `ax` then only points to it.
struct ZephraPlot {
    std::shared_ptr<chart::Axes> ax;
    std::optional<PdfParams> params;

    /// `ax` as the wind-rose area it is for every kind but "pdf" (null for "pdf").
    std::shared_ptr<ZephraAxes> rose() const { return std::dynamic_pointer_cast<ZephraAxes>(ax); }
    /// `ax` as the distribution plot area of the kind "pdf" (null otherwise).
    std::shared_ptr<WindAxes> windAxes() const { return std::dynamic_pointer_cast<WindAxes>(ax); }
};

/// The drawing of one plot kind: samples, the outer radius `rmax`, and the options. The option
/// `ax` (a plot area, which the caller keeps) draws onto that area instead of a new one.
using KindFunction = ZephraPlot (*)(const std::vector<double>& direction,
                                    const std::vector<double>& var, std::optional<double> rmax,
                                    Options options);

/// A row of D_KIND_PLOT.
struct KindPlot {
    const char* kind;
    KindFunction plot;
};

/// The plot kinds and their drawings, in this order: "contour" (zpcontour), "contourf"
/// (zpcontourf), "box" (zpbox), "bar" (zpbar), "pdf" (zppdf: only the values are plotted;
/// options bins, Nx, bar_color, plot_color, Nbins; others are ignored) and "scatter"
/// (zpscatter).
extern const std::array<KindPlot, 6> D_KIND_PLOT;

/// The chart of `kind` (of D_KIND_PLOT, compared exactly) in one call: clean() first with
/// `clean_flag`, the kind's function with `rmax` and the options, set_legend() but for "pdf".
/// Throws GeneralError for the kind, then the cleaning's errors, then NotImplementedError for `by`.
ZephraPlot plot_zephra_np(const std::vector<double>& direction, const std::vector<double>& var,
                          const std::string& kind = "contour", bool clean_flag = true,
                          const std::optional<std::string>& by = {},
                          std::optional<double> rmax = {}, Options options = {});

/// plot_zephra_np with the column `var_name` of `df` as the values and `direction_name` as
/// the directions (the table itself is not cleaned). A missing column fails in the table
/// (table::ColumnError) before anything is drawn; a column that does not hold numbers is
/// an InvalidValueError.
ZephraPlot plot_zephra_df(const table::Table& df, const std::string& kind = "contour",
                          const std::string& var_name = VAR_DEFAULT,
                          const std::string& direction_name = DIR_DEFAULT,
                          const std::optional<std::string>& by = {},
                          std::optional<double> rmax = {}, Options options = {});

/// The first argument of plot_zephra: a table, or the directions. Refers to the argument, so
/// it lives as long as the call.
class DirectionsOrTable {
public:
    DirectionsOrTable(const table::Table& df) : m_table(&df) {}
    DirectionsOrTable(const std::vector<double>& direction) : m_direction(&direction) {}

    const table::Table* table() const { return m_table; }
    const std::vector<double>* direction() const { return m_direction; }

private:
    const table::Table* m_table = nullptr;
    const std::vector<double>* m_direction = nullptr;
};

/// plot_zephra_df on a table when `var` is absent, plot_zephra_np on the directions and `var`
/// otherwise. InvalidValueError when a table comes with `var`, or directions without it.
ZephraPlot plot_zephra(DirectionsOrTable direction_or_df,
                       const std::optional<std::vector<double>>& var = {},
                       const std::string& kind = "contour",
                       const std::string& var_name = VAR_DEFAULT,
                       const std::string& direction_name = DIR_DEFAULT,
                       const std::optional<std::string>& by = {}, std::optional<double> rmax = {},
                       Options options = {});

}  // namespace zephra
