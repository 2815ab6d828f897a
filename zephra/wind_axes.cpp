/*
 * A Cartesian plot area for the distribution plot of one variable. from_ax() returns the given
 * area or makes one in a figure. pdf() works out the class edges, draws density bars and then the
 * fitted Weibull curve. zppdf() chains these two calls.
 */
#include "zephra/wind_axes.h"

#include "chart/plot/bars.h"
#include "chart/plot/lines.h"
#include "zephra/constants.h"
#include "zephra/distribution.h"

namespace zephra {

WindAxes::WindAxes(int rows, int cols, int index, Options options)
    : chart::CartesianAxes(chart::subplotRect(rows, cols, index)) {
    // The area accepts no options, so any option given here throws.
    options.expectEmpty("a distribution plot area");
}

std::shared_ptr<WindAxes> WindAxes::from_ax(std::shared_ptr<WindAxes> ax,
                                            std::shared_ptr<chart::Figure> fig, Options options) {
    if (ax) return ax;
    if (!fig) fig = chart::newFigure(FIGSIZE_DEFAULT[0], FIGSIZE_DEFAULT[1], DPI_DEFAULT);
    WindAxes& made = fig->addAxes<WindAxes>(1, 1, 1, std::move(options));
    // Aliasing constructor: the pointer shares the figure's ownership but points at the area the
    // figure holds, so the area lives as long as the figure.
    return std::shared_ptr<WindAxes>(std::move(fig), &made);
}

std::pair<WindAxes*, PdfParams> WindAxes::pdf(const std::vector<double>& var, const PdfBins& bins,
                                              int Nx, const QString& bar_color,
                                              const QString& plot_color, int Nbins,
                                              Options /*options: ignored*/) {
    // Edges given explicitly come first, then a class count, then Nbins default edges.
    const std::vector<double> edges = bins.edges()   ? *bins.edges()
                                      : bins.count() ? pdfCountEdges(var, *bins.count())
                                                     : pdfDefaultEdges(var, Nbins);
    const DensityBars bars = densityBars(var, edges);
    // The bars are added before the fit runs, which is why a failed fit still leaves them drawn.
    chart::bar(*this, bars.centres, bars.heights, bars.width, {{chart::opt::color, bar_color}});

    // The fit takes every value, also those outside the classes.
    FittedCurve curve = fittedCurve(var, edges.back(), Nx);
    chart::plot(*this, std::move(curve.x), std::move(curve.y), {{chart::opt::color, plot_color}});
    return {this, curve.params};
}

std::pair<std::shared_ptr<WindAxes>, PdfParams> zppdf(
    const std::vector<double>& var, const PdfBins& bins, int Nx, const QString& bar_color,
    const QString& plot_color, int Nbins, std::shared_ptr<WindAxes> ax,
    std::optional<double> /*rmax: ignored*/, Options options) {
    // Only `ax` is passed, so a missing area gets a new default figure and no options.
    std::shared_ptr<WindAxes> area = WindAxes::from_ax(std::move(ax));
    const PdfParams params =
        area->pdf(var, bins, Nx, bar_color, plot_color, Nbins, std::move(options)).second;
    return {std::move(area), params};
}

}  // namespace zephra
