/*
 * Prepares samples for drawing: value edges spread over the data, sector angles and compass
 * directions in plot radians, and the split of calm samples from the rest.
 */
#include "zephra/plot_prep.h"

#include <cmath>
#include <limits>

#include "numeric/histogram.h"
#include "zephra/errors.h"

namespace zephra {

std::vector<double> evenEdges(const std::vector<double>& var, int n) {
    if (n < 1) throw InvalidValueError(msg::kBinsCountBelowOne);
    double lo, hi;
    if (!numeric::finiteRange(var, lo, hi)) throw InvalidValueError(msg::kNoFiniteValue);

    // Every edge starts at lo, so n == 1 returns {lo} and n == 2 skips the loop and sets only the
    // last edge. Example: finite values from 2 to 10 with n = 5 give 2, 4, 6, 8, 10.
    std::vector<double> edges(static_cast<std::size_t>(n), lo);
    if (n == 1) return edges;
    const double span = hi - lo;
    for (int k = 1; k < n - 1; ++k) {
        const double t = static_cast<double>(k) / (n - 1);
        // The blend cannot overflow where the span does (values near the double limits).
        edges[static_cast<std::size_t>(k)] =
            std::isfinite(span) ? lo + k * span / (n - 1) : lo * (1.0 - t) + hi * t;
    }
    edges.back() = hi;
    return edges;
}

std::vector<double> sectorAngles(int nsector) {
    if (nsector < 1) throw InvalidValueError(msg::kNsectorBelowOne);
    std::vector<double> angles(static_cast<std::size_t>(nsector));
    for (int j = 0; j < nsector; ++j)
        angles[static_cast<std::size_t>(j)] = M_PI / 2 - j * 2 * M_PI / nsector;
    return angles;
}

double compassToPlotRad(double compassDeg) {
    // Compass 90 (east) gives 0, and compass 180 gives -pi/2.
    return M_PI / 2 - compassDeg * M_PI / 180;
}

void checkColorsLength(std::size_t colors, std::size_t nbins) {
    if (colors != nbins) throw InvalidValueError(msg::kColorsBinsLength);
}

CalmSplit removeCalms(const std::vector<double>& direction, const std::vector<double>& var,
                      double calm_limit, bool normed) {
    if (direction.size() != var.size()) throw InvalidValueError(msg::kVarDirectionLength);
    CalmSplit out;
    out.direction.reserve(var.size());
    out.var.reserve(var.size());
    for (std::size_t i = 0; i < var.size(); ++i)
        if (var[i] > calm_limit) {
            out.direction.push_back(direction[i]);
            out.var.push_back(var[i]);
        }
    // Example: values 0, 0.5, 3 and 5 with limit 0.5 keep 3 and 5; when normed, calm_count is 2 *
    // 100 / 4 = 50.
    const double calms = static_cast<double>(var.size() - out.var.size());
    out.calm_count =
        normed ? (var.empty() ? 0.0 : calms * 100 / static_cast<double>(var.size())) : calms;
    return out;
}

}  // namespace zephra
