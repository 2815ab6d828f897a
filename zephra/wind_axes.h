#pragma once

#include <QString>
#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "chart/axes/cartesian_axes.h"
#include "chart/figure.h"
#include "zephra/options.h"

namespace zephra {

/// The fitted parameters of the distribution plot: an exponentiated Weibull distribution with
/// (first shape a, shape k, location, scale lambda) = (1, k, 0, lambda); a and the location are
/// held fixed, so it is the two-parameter Weibull distribution of shape k and scale lambda.
using PdfParams = std::array<double, 4>;

/// Defaults of the distribution plot: curve points, default edges, bar and curve colours.
inline constexpr int kPdfNx = 100;
inline constexpr int kPdfNbins = 10;
inline constexpr const char* kPdfBarColor = "b";
inline constexpr const char* kPdfPlotColor = "g";

/// The class edges of the distribution plot: absent (Nbins edges from 0 to the largest value),
/// a whole number of equal classes over the values, or the edges themselves.
///
///     ax->pdf(speed);            // Nbins edges from 0
///     ax->pdf(speed, 4);         // 4 classes from the smallest to the largest value
///     ax->pdf(speed, {0, 2, 5, 10});
class PdfBins {
public:
    PdfBins() = default;
    PdfBins(int count) : m_count(count) {}
    PdfBins(std::vector<double> edges) : m_edges(std::move(edges)) {}
    PdfBins(std::initializer_list<double> edges) : m_edges(edges) {}

    const std::optional<int>& count() const { return m_count; }
    const std::optional<std::vector<double>>& edges() const { return m_edges; }

private:
    std::optional<int> m_count;
    std::optional<std::vector<double>> m_edges;
};

/// The library's Cartesian plot area, for the distribution plot of one variable: a density
/// histogram of the values with the density of a Weibull distribution fitted to them. It holds
/// nothing of its own; what it draws lives in the base.
class WindAxes : public chart::CartesianAxes {
public:
    /// An area in cell `index` (from 1, row by row) of a rows x cols grid over the figure.
    /// Throws chart::OptionError for a grid or cell out of range, and for any option (the
    /// area takes none).
    explicit WindAxes(int rows = 1, int cols = 1, int index = 1, Options options = {});

    /// `ax` unchanged when given. Otherwise a new area filling the single cell of a 1 x 1 grid
    /// of `fig`, or of a new figure of FIGSIZE_DEFAULT inches at DPI_DEFAULT with the chart
    /// layer's default colours, which becomes the current figure. The returned pointer shares
    /// the ownership of the figure.
    static std::shared_ptr<WindAxes> from_ax(std::shared_ptr<WindAxes> ax = {},
                                             std::shared_ptr<chart::Figure> fig = {},
                                             Options options = {});

    /// Adds the density bars of `var` over `bins` (densityBars()) in `bar_color` and the Weibull
    /// density fitted to every value (fittedCurve()) in `plot_color`; returns this area and the
    /// fit. Throws as the edges and those two do; a failed fit leaves the bars drawn. `options`
    /// are ignored.
    std::pair<WindAxes*, PdfParams> pdf(const std::vector<double>& var, const PdfBins& bins = {},
                                        int Nx = kPdfNx, const QString& bar_color = kPdfBarColor,
                                        const QString& plot_color = kPdfPlotColor,
                                        int Nbins = kPdfNbins, Options options = {});
};

/// The distribution plot in one call: WindAxes::from_ax(ax) (a new 8 x 8 inch figure when
/// `ax` is absent), then pdf() with the other arguments. `rmax` is accepted and ignored, as
/// are `options`. No legend is made.
std::pair<std::shared_ptr<WindAxes>, PdfParams> zppdf(
    const std::vector<double>& var, const PdfBins& bins = {}, int Nx = kPdfNx,
    const QString& bar_color = kPdfBarColor, const QString& plot_color = kPdfPlotColor,
    int Nbins = kPdfNbins, std::shared_ptr<WindAxes> ax = {}, std::optional<double> rmax = {},
    Options options = {});

}  // namespace zephra
