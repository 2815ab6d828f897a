/*
 * Builds bar artists for a Cartesian area. bar() turns centres and heights into explicit bar
 * rectangles through the shared plotItem path. groupedBars() checks every series against the
 * category count and puts the categories and tick rotation on the x axis. It then adds one BarSet
 * per series through takeItem and addItem, so each series gets its own automatic colour unless a
 * face colour is given.
 */
#include "chart/plot/bars.h"

#include <string>

#include "chart/errors.h"
#include "chart/plot/plot_item.h"

namespace chart {

namespace {
// Labelled, so a single bar set can carry a legend label; it draws at order 1 unless zorder is
// given.
const ItemKind<PatchStyle> kBars{"a bar", patchStyleFrom, 1.0};
// Not labelled: a label option is left in the options and rejected by takeItem, because each
// series supplies its own label.
const ItemKind<PatchStyle> kGroupedBars{"grouped bars", patchStyleFrom, 1.0, /*labelled=*/false};
}  // namespace

BarSet& bar(CartesianAxes& ax, const std::vector<double>& x, const std::vector<double>& heights,
            double width, Options o) {
    if (x.size() != heights.size()) throw OptionError("x and heights must have the same length");
    return plotItem(ax, o, kBars, [&](const PatchStyle& style) {
        std::vector<BarSet::Bar> bars;
        bars.reserve(x.size());
        for (std::size_t i = 0; i < x.size(); ++i)
            bars.push_back({x[i] - width / 2, x[i] + width / 2, 0.0, heights[i]});
        return std::make_unique<BarSet>(std::move(bars), style);
    });
}

std::vector<BarSet*> groupedBars(CartesianAxes& ax, const QStringList& categories,
                                 std::vector<Series> series, double labelRotationDeg, Options o) {
    return groupedBars(ax, categoryList(std::vector<QString>(categories.begin(), categories.end())),
                       std::move(series), labelRotationDeg, std::move(o));
}

std::vector<BarSet*> groupedBars(CartesianAxes& ax, std::shared_ptr<const CategoryNames> categories,
                                 std::vector<Series> series, double labelRotationDeg, Options o) {
    // A null source becomes an empty list, so the size check below then passes only for series
    // with no values.
    if (!categories) categories = categoryList({});
    // Options are taken and checked once and shared by every series; only the label changes per
    // series.
    ItemSpec<PatchStyle> taken = takeItem(o, kGroupedBars);
    for (const Series& s : series)
        if (s.values.size() != categories->size())
            throw OptionError("Series '" + s.label.toStdString() + "' has " +
                              std::to_string(s.values.size()) + " values for " +
                              std::to_string(categories->size()) + " categories");
    ax.setCategories(AxisId::X, std::move(categories));
    ax.setTickRotation(AxisId::X, labelRotationDeg);
    std::vector<BarSet*> out;
    const double groupWidth = 0.8;
    // Three series share the 0.8 group: w is about 0.267, and series 1 starts that far right of
    // the group's left edge.
    const double w = series.empty() ? groupWidth : groupWidth / static_cast<double>(series.size());
    for (std::size_t j = 0; j < series.size(); ++j) {
        // Bar c spans c - groupWidth / 2 + j * w to that plus w: held as the heights alone.
        BarSet::CategoryBars bars;
        bars.half = groupWidth / 2;
        bars.offset = static_cast<double>(j) * w;
        bars.width = w;
        // Moving out of the by-value parameter leaves that series' values empty from here on.
        bars.heights = std::move(series[j].values);
        taken.label = series[j].label;
        out.push_back(&addItem(ax, std::make_unique<BarSet>(std::move(bars), taken.style), taken));
    }
    return out;
}

}  // namespace chart
