#include "numeric/histogram.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace numeric {

std::vector<double> histogramEdges(const std::vector<std::vector<double>>& series, int bins)
{
    if (bins < 1)
        throw std::invalid_argument("a histogram needs at least one bin");

    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (const auto& s : series)
        for (double v : s)
            if (std::isfinite(v)) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }

    if (lo > hi) {  // no finite value at all
        lo = 0.0;
        hi = 1.0;
    } else if (lo == hi) {
        // One bin of width 1 around the value, widened where +-0.5 would vanish in rounding.
        const double max = std::numeric_limits<double>::max();
        const double half = std::max(0.5, std::abs(lo) * 1e-9);
        lo = std::max(-max, lo - half);
        hi = std::min(max, hi + half);
    }

    // lo*(1-t) + hi*t cannot overflow even when hi - lo does (e.g. -1e308 .. 1e308).
    std::vector<double> edges(static_cast<std::size_t>(bins) + 1);
    for (int i = 0; i <= bins; ++i) {
        const double t = static_cast<double>(i) / bins;
        edges[static_cast<std::size_t>(i)] = lo * (1.0 - t) + hi * t;
    }
    edges.front() = lo;
    edges.back() = hi;
    return edges;
}

std::vector<std::int64_t> histogramCounts(const std::vector<double>& values,
                                          const std::vector<double>& edges)
{
    if (edges.size() < 2)
        return {};
    const std::size_t bins = edges.size() - 1;
    std::vector<std::int64_t> counts(bins, 0);
    const double lo = edges.front();
    const double hi = edges.back();
    for (double v : values) {
        if (!(v >= lo && v <= hi))  // also drops NaN
            continue;
        if (v == hi) {
            ++counts[bins - 1];
            continue;
        }
        // First edge greater than v; v lies in the bin just before it.
        const auto it = std::upper_bound(edges.begin(), edges.end(), v);
        ++counts[static_cast<std::size_t>(it - edges.begin()) - 1];
    }
    return counts;
}

}  // namespace numeric
