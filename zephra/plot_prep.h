#pragma once

#include <cstddef>
#include <vector>

#include "numeric/linspace.h"

namespace zephra {

/// `n` evenly spaced value edges from the smallest to the largest finite value of `var`, both
/// included: min + k (max - min) / (n - 1), the last exactly max; {min} when n is 1.
/// Throws InvalidValueError when n < 1 or `var` holds no finite value.
std::vector<double> evenEdges(const std::vector<double>& var, int n);

/// The centre angle of each sector in plot radians (0 east, counter-clockwise):
/// pi/2 - j 2 pi / nsector, so sector 0 points north and the others follow clockwise.
/// Throws InvalidValueError when nsector < 1.
std::vector<double> sectorAngles(int nsector);

/// A compass direction (degrees, 0 north, clockwise) as a plot angle (radians, 0 east,
/// counter-clockwise): pi/2 - compassDeg pi/180.
double compassToPlotRad(double compassDeg);

/// The colour map evaluated at n evenly spaced points from 0 to 1, both included (the single
/// point 0 when n is 1; nothing when n < 1): value bin 0 gets the low end of the map.
/// `cmap` is any callable taking a double in [0, 1], such as a colour-map function.
template <class ColorMap>
auto colorsFromMap(const ColorMap& cmap, int n) -> std::vector<decltype(cmap(0.0))> {
    std::vector<decltype(cmap(0.0))> colors;
    if (n < 1) return colors;
    colors.reserve(static_cast<std::size_t>(n));
    for (double t : numeric::linspace(0.0, 1.0, n)) colors.push_back(cmap(t));
    return colors;
}

/// A list of colours for the value bins must hold one per bin: throws InvalidValueError
/// "colors and bins must have same length" otherwise.
void checkColorsLength(std::size_t colors, std::size_t nbins);

/// Samples with the calms taken out.
struct CalmSplit {
    std::vector<double> direction;
    std::vector<double> var;
    double calm_count = 0.0;  ///< calm samples, or their percentage of all samples when normed
};

/// Keeps the samples whose value is strictly above `calm_limit`, in order; every other sample
/// (equal to the limit, below it, or NaN) is calm. Throws InvalidValueError when the arrays
/// differ in length. With no samples at all the calm percentage is 0.
CalmSplit removeCalms(const std::vector<double>& direction, const std::vector<double>& var,
                      double calm_limit, bool normed);

}  // namespace zephra
