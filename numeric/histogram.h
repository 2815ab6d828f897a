#pragma once

#include <cstdint>
#include <vector>

namespace numeric {

/// `bins + 1` ascending edges of equal width over the joint range of the finite values of all
/// series. All values equal (or none finite) still gives a usable, strictly increasing set of
/// edges around the value (or around 0..1). Throws std::invalid_argument when bins < 1.
std::vector<double> histogramEdges(const std::vector<std::vector<double>>& series, int bins = 10);

/// The lowest and highest finite value into lo and hi; false (both untouched) when there is
/// none.
bool finiteRange(const std::vector<double>& values, double& lo, double& hi);

/// Counts per bin for ascending `edges`: bins are [e[i], e[i+1]) except the last, which is closed.
/// NaN and values outside [edges.front(), edges.back()] are skipped. Fewer than two edges gives {}.
std::vector<std::int64_t> histogramCounts(const std::vector<double>& values,
                                          const std::vector<double>& edges);

/// Density heights per bin for strictly increasing `edges`, bins as in histogramCounts: the
/// count of bin i divided by (all counted values x its width), so that the bar areas add up to 1.
/// Nothing counted gives zeros. Throws std::invalid_argument for fewer than two edges or edges
/// that do not increase.
std::vector<double> densityHistogram(const std::vector<double>& values,
                                     const std::vector<double>& edges);

}  // namespace numeric
