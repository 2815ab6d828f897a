/*
 * Computes the parts of the distribution plot: class edges from the value range or a count,
 * density bars over those edges, and a Weibull density curve fitted to the values.
 */
#include "zephra/distribution.h"

#include <cmath>
#include <limits>

#include "numeric/histogram.h"
#include "numeric/linspace.h"
#include "numeric/weibull.h"
#include "zephra/errors.h"

namespace zephra {

std::vector<double> pdfDefaultEdges(const std::vector<double>& var, int Nbins) {
    // The maximum starts at -infinity, so any finite value replaces it and NaN or infinite values
    // are skipped. For {NaN, 3, 7} with Nbins 8, hi is 7 and the edges run 0, 1, …, 7.
    double hi = -std::numeric_limits<double>::infinity();
    for (double v : var)
        if (std::isfinite(v)) hi = std::max(hi, v);
    if (std::isinf(hi)) throw InvalidValueError(msg::kNoFiniteValue);
    return numeric::linspace(0.0, hi, Nbins);
}

std::vector<double> pdfCountEdges(const std::vector<double>& var, int n) {
    return numeric::histogramEdges({var}, n);
}

DensityBars densityBars(const std::vector<double>& var, const std::vector<double>& edges) {
    DensityBars bars;
    bars.heights = numeric::densityHistogram(var, edges);
    // The histogram has already checked for at least two edges, so edges[1] exists. For edges {0,
    // 2, 4}, the width is 1.4 and the centres are 1 and 3.
    bars.width = 0.7 * (edges[1] - edges[0]);
    for (std::size_t i = 0; i + 1 < edges.size(); ++i)
        bars.centres.push_back((edges[i] + edges[i + 1]) / 2);
    return bars;
}

FittedCurve fittedCurve(const std::vector<double>& var, double xmax, int Nx) {
    const auto fit = numeric::weibullFit(var);
    FittedCurve curve;
    curve.params = {1.0, fit.shape, 0.0, fit.scale};
    curve.x = numeric::linspace(0.0, xmax, Nx);
    curve.y = numeric::weibullPdf(curve.x, fit);
    return curve;
}

}  // namespace zephra
