#include "numeric/histogram.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace numeric {

std::vector<double> histogramEdges(const std::vector<std::vector<double>>& series, int bins) {
    if (bins < 1) throw std::invalid_argument("a histogram needs at least one bin");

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
                                          const std::vector<double>& edges) {
    if (edges.size() < 2) return {};
    const std::size_t bins = edges.size() - 1;
    std::vector<std::int64_t> counts(bins, 0);
    const double lo = edges.front();
    const double hi = edges.back();

    // Equal-width edges (the usual case) let the bin be computed, then checked against the
    // edges themselves so that rounding never moves a value across an edge.
    const double width = (hi - lo) / static_cast<double>(bins);
    bool uniform = width > 0.0 && std::isfinite(width);
    for (std::size_t i = 1; uniform && i < bins; ++i)
        uniform = std::abs(edges[i] - (lo + width * static_cast<double>(i))) <= width * 1e-6;

    for (double v : values) {
        if (!(v >= lo && v <= hi))  // also drops NaN
            continue;
        std::size_t bin;
        if (v == hi) {
            bin = bins - 1;
        } else if (uniform) {
            bin = std::min(bins - 1, static_cast<std::size_t>((v - lo) / width));
            while (bin > 0 && v < edges[bin]) --bin;
            while (bin + 1 < bins && v >= edges[bin + 1]) ++bin;
        } else {
            // First edge greater than v; v lies in the bin just before it.
            const auto it = std::upper_bound(edges.begin(), edges.end(), v);
            bin = static_cast<std::size_t>(it - edges.begin()) - 1;
        }
        ++counts[bin];
    }
    return counts;
}

std::vector<double> densityHistogram(const std::vector<double>& values,
                                     const std::vector<double>& edges) {
    if (edges.size() < 2)
        throw std::invalid_argument("a density histogram needs at least two edges");
    for (std::size_t i = 1; i < edges.size(); ++i)
        if (!(edges[i - 1] < edges[i]))
            throw std::invalid_argument("density histogram edges must increase");
    const auto counts = histogramCounts(values, edges);
    std::int64_t total = 0;
    for (auto c : counts) total += c;
    std::vector<double> heights(counts.size(), 0.0);
    if (total == 0) return heights;
    for (std::size_t i = 0; i < counts.size(); ++i)
        heights[i] = static_cast<double>(counts[i]) /
                     (static_cast<double>(total) * (edges[i + 1] - edges[i]));
    return heights;
}

}  // namespace numeric
