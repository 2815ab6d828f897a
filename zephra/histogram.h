#pragma once

#include <vector>

namespace zephra {

/// The sector histogram of a wind rose: sector j of nsector is centred on j * 360 / nsector
/// compass degrees (0 north, clockwise), value bin i holds bins[i] <= v < bins[i + 1], the last
/// one reaching to +infinity inclusive.
struct SectorHistogram {
    std::vector<double> dir;                 ///< nsector sector start directions, degrees
    std::vector<double> bins;                ///< nbins + 1 value edges, the last +infinity
    std::vector<std::vector<double>> table;  ///< nbins rows (value bins) x nsector columns

    bool empty() const { return dir.empty() && bins.empty() && table.empty(); }
};

/// Counts the samples (direction[k] in compass degrees, var[k]) into value bins by sectors.
/// Sector 0 holds [0, w/2) and [360 - w/2, 360 + w/2] (w = 360 / nsector); samples outside
/// every sector or below bins[0], and NaN, are not counted. `normed` gives percentages of the
/// counted samples (all 0 when nothing is counted); `blowto` counts every sample under the
/// opposite direction (on a copy). Throws InvalidValueError when the arrays differ in length,
/// nsector < 1, or `bins` is empty, decreasing or holds NaN.
SectorHistogram histogram(const std::vector<double>& direction, const std::vector<double>& var,
                          const std::vector<double>& bins, int nsector, bool normed = false,
                          bool blowto = false);

/// The checks of histogram() alone: throws InvalidValueError as it does.
void checkHistogramArguments(const std::vector<double>& direction, const std::vector<double>& var,
                             const std::vector<double>& bins, int nsector);
/// The checks of histogram() on the edges and sectors: InvalidValueError for nsector < 1 or
/// `bins` empty, decreasing or holding NaN.
void checkBinning(const std::vector<double>& bins, int nsector);

/// The direction edges of the count, nsector + 2 of them: 0, then -w/2 + k w (w = 360 /
/// nsector) for k = 1 .. nsector + 1; the last bin, from 360 - w/2, is north again.
std::vector<double> directionCountEdges(int nsector);

}  // namespace zephra
