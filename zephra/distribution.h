#pragma once

#include <array>
#include <vector>

namespace zephra {

/// Default class edges of the distribution plot: `Nbins` evenly spaced edges from 0 to the
/// largest finite value, both included. Throws InvalidValueError when `var` holds no finite
/// value, std::invalid_argument when Nbins < 1.
std::vector<double> pdfDefaultEdges(const std::vector<double>& var, int Nbins);

/// Class edges for a whole number of classes: `n` classes of equal width from the smallest to
/// the largest finite value (one unit wide around the value when all are equal).
std::vector<double> pdfCountEdges(const std::vector<double>& var, int n);

/// The bars of the distribution plot.
struct DensityBars {
    std::vector<double> centres;  ///< (e[i] + e[i+1]) / 2
    std::vector<double> heights;  ///< densities: the bar areas add up to 1
    double width = 0.0;           ///< 0.7 x the first class, the same for every bar
};

/// Density histogram of `var` over increasing `edges` (last class closed, values outside not
/// counted). Throws std::invalid_argument for fewer than two edges or edges that do not
/// increase.
DensityBars densityBars(const std::vector<double>& var, const std::vector<double>& edges);

/// The fitted Weibull density over [0, xmax].
struct FittedCurve {
    std::array<double, 4> params{};  ///< (1, k, 0, lambda): exponentiated Weibull, a = 1, loc 0
    std::vector<double> x;           ///< Nx points from 0 to xmax, both included
    std::vector<double> y;           ///< the fitted density at x (+infinity at 0 when k < 1)
};

/// Fits a Weibull distribution to every value of `var` by maximum likelihood and samples its
/// density. Throws std::domain_error when the fit has no estimate (no values, a value that is
/// not positive and finite, all values equal), std::invalid_argument when Nx < 1.
FittedCurve fittedCurve(const std::vector<double>& var, double xmax, int Nx);

}  // namespace zephra
