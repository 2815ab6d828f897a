#include "chart/plot/histograms.h"

#include "chart/errors.h"
#include "chart/plot/plot_item.h"
#include "numeric/histogram.h"

namespace chart {

namespace {
const ItemKind<PatchStyle> kHistogram{"a histogram", patchStyleFrom, 1.0, /*labelled=*/false};
}

std::vector<BarSet*> hist(CartesianAxes& ax, const std::vector<Series>& series, int bins,
                          Options o) {
    if (bins < 1) throw OptionError("A histogram needs at least one bin");
    ItemSpec<PatchStyle> spec = takeItem(o, kHistogram);
    std::vector<std::vector<double>> values;
    for (const Series& s : series) values.push_back(s.values);
    const std::vector<double> edges = numeric::histogramEdges(values, bins);
    std::vector<BarSet*> out;
    for (const Series& s : series) {
        const auto counts = numeric::histogramCounts(s.values, edges);
        std::vector<BarSet::Bar> bars;
        for (std::size_t i = 0; i < counts.size() && i + 1 < edges.size(); ++i)
            bars.push_back({edges[i], edges[i + 1], 0.0, static_cast<double>(counts[i])});
        spec.label = s.label;
        out.push_back(&addItem(ax, std::make_unique<BarSet>(std::move(bars), spec.style), spec));
    }
    return out;
}

}  // namespace chart
