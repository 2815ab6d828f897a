/*
 * Builds one box-plot artist from several series. Statistics are computed per series in parallel,
 * then gathered into boxes at x = 0, 1, 2… whose series labels become the x axis categories.
 */
#include "chart/plot/box_plots.h"

#include <QStringList>

#include "base/fork_join.h"
#include "chart/plot/plot_item.h"
#include "numeric/box_stats.h"

namespace chart {

namespace {
const ItemKind<PatchStyle> kBoxPlot{"a box plot", patchStyleFrom, 2.0, /*labelled=*/false};
}

BoxPlot& boxplot(CartesianAxes& ax, const std::vector<Series>& series, Options o) {
    return plotItem(ax, o, kBoxPlot, [&](const PatchStyle& style) {
        // The series are independent: their statistics are worked out on all cores at once.
        std::vector<numeric::BoxStats> stats(series.size());
        // Each task writes only its own slot of stats, so the tasks share nothing. The thread
        // count is chosen from the total number of values.
        base::forEachIndex(
            series.size(), [&](std::size_t i) { stats[i] = numeric::boxStats(series[i].values); },
            base::threadsFor(valueCount(series)));
        std::vector<BoxPlot::Box> boxes;
        QStringList names;
        for (std::size_t i = 0; i < series.size(); ++i) {
            // Outliers are moved out of these scratch statistics, which are not read again.
            numeric::BoxStats& st = stats[i];
            boxes.push_back({static_cast<double>(i),
                             {st.q1, st.median, st.q3, st.mean, st.whiskerLow, st.whiskerHigh,
                              std::move(st.outliers), st.count}});
            names << series[i].label;
        }
        ax.setCategories(AxisId::X, names);
        return std::make_unique<BoxPlot>(std::move(boxes), 0.5, style);
    });
}

}  // namespace chart
