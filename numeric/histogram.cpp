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

bool finiteRange(const std::vector<double>& values, double& lo, double& hi) {
    // Four lanes at once: the comparisons of one lane wait on each other, the lanes do not.
    // NaN fails every comparison and so takes no part; infinities are sorted out afterwards.
    const double inf = std::numeric_limits<double>::infinity();
    double l[4] = {inf, inf, inf, inf}, h[4] = {-inf, -inf, -inf, -inf};
    const double* v = values.data();
    const std::size_t n = values.size();
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        for (int k = 0; k < 4; ++k) {
            l[k] = v[i + k] < l[k] ? v[i + k] : l[k];
            h[k] = v[i + k] > h[k] ? v[i + k] : h[k];
        }
    }
    for (; i < n; ++i) {
        l[0] = v[i] < l[0] ? v[i] : l[0];
        h[0] = v[i] > h[0] ? v[i] : h[0];
    }
    double a = std::min(std::min(l[0], l[1]), std::min(l[2], l[3]));
    double b = std::max(std::max(h[0], h[1]), std::max(h[2], h[3]));
    if (!std::isfinite(a) || !std::isfinite(b)) {
        a = inf;
        b = -inf;
        for (double x : values) {
            if (!std::isfinite(x)) continue;
            a = std::min(a, x);
            b = std::max(b, x);
        }
    }
    if (!(a <= b)) return false;
    lo = a;
    hi = b;
    return true;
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

    // The estimate is only a start (the edges decide), so a product may stand for the quotient.
    const double perWidth = 1.0 / width;
    const bool multiply = uniform && std::isfinite(perWidth);
    // Four sets of counters taken in turn: a run of values in one bin does not make each
    // increment wait for the one before.
    constexpr std::size_t kLanes = 4;
    std::vector<std::int64_t> lanes(kLanes * bins, 0);
    std::size_t lane = 0;
    for (double v : values) {
        if (!(v >= lo && v <= hi))  // also drops NaN
            continue;
        std::size_t bin;
        if (v == hi) {
            bin = bins - 1;
        } else if (uniform) {
            const double at = multiply ? (v - lo) * perWidth : (v - lo) / width;
            bin = std::min(bins - 1, static_cast<std::size_t>(at));
            // lo <= v < hi, the first and the last edge: both walks stop inside the edges.
            while (v < edges[bin]) --bin;
            while (v >= edges[bin + 1]) ++bin;
        } else {
            // First edge greater than v; v lies in the bin just before it.
            const auto it = std::upper_bound(edges.begin(), edges.end(), v);
            bin = static_cast<std::size_t>(it - edges.begin()) - 1;
        }
        ++lanes[lane * bins + bin];
        lane = (lane + 1) % kLanes;
    }
    for (std::size_t l = 0; l < kLanes; ++l)
        for (std::size_t b = 0; b < bins; ++b) counts[b] += lanes[l * bins + b];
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
