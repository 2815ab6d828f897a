#include "chart/plot/histograms.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "base/fork_join.h"
#include "chart/errors.h"
#include "chart/plot/plot_item.h"
#include "numeric/histogram.h"

namespace chart {

namespace {
const ItemKind<PatchStyle> kHistogram{"a histogram", patchStyleFrom, 1.0, /*labelled=*/false};

// When every value is the same, the bins around it get one more of the same width if that
// puts the value in the middle of a bin rather than on an edge.
std::vector<double> centredOnSingleValue(std::vector<double> edges,
                                         const std::vector<Series>& series) {
    std::optional<double> only;
    for (const Series& s : series)
        for (double v : s.values) {
            if (!std::isfinite(v)) continue;
            if (only && *only != v) return edges;
            only = v;
        }
    const std::size_t bins = edges.size() - 1;
    if (!only || bins % 2 == 1) return edges;
    const double w = (edges.back() - edges.front()) / static_cast<double>(bins);
    const double lo = *only - w * static_cast<double>(bins + 1) / 2.0;
    if (!std::isfinite(w) || !std::isfinite(lo) || !(w > 0)) return edges;
    std::vector<double> out(bins + 2);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = lo + w * static_cast<double>(i);
    return out;
}
}  // namespace

std::vector<BarSet*> hist(CartesianAxes& ax, const std::vector<Series>& series, int bins,
                          Options o) {
    if (bins < 1) throw OptionError("A histogram needs at least one bin");
    ItemSpec<PatchStyle> taken = takeItem(o, kHistogram);
    // The edges depend on the joint finite range alone: each series stands in by its extremes.
    // The series are independent: their extremes and counts are worked out on all cores.
    const unsigned threads = base::threadsFor(valueCount(series));
    std::vector<std::vector<double>> ranges(series.size());
    base::forEachIndex(
        series.size(),
        [&](std::size_t i) {
            double lo, hi;
            if (numeric::finiteRange(series[i].values, lo, hi)) ranges[i] = {lo, hi};
        },
        threads);
    std::vector<std::vector<double>> extremes;
    for (auto& r : ranges)
        if (!r.empty()) extremes.push_back(std::move(r));
    const std::vector<double> edges =
        centredOnSingleValue(numeric::histogramEdges(extremes, bins), series);
    std::vector<std::vector<std::int64_t>> allCounts(series.size());
    base::forEachIndex(
        series.size(),
        [&](std::size_t i) { allCounts[i] = numeric::histogramCounts(series[i].values, edges); },
        threads);
    std::vector<BarSet*> out;
    for (std::size_t k = 0; k < series.size(); ++k) {
        const Series& s = series[k];
        const auto& counts = allCounts[k];
        std::vector<BarSet::Bar> bars;
        for (std::size_t i = 0; i < counts.size() && i + 1 < edges.size(); ++i)
            bars.push_back({edges[i], edges[i + 1], 0.0, static_cast<double>(counts[i])});
        taken.label = s.label;
        out.push_back(&addItem(ax, std::make_unique<BarSet>(std::move(bars), taken.style), taken));
    }
    return out;
}

}  // namespace chart
