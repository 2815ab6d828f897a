#include "chart/ticks/tick_layout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace chart {

bool labelsOverlap(const std::vector<double>& centers, const std::vector<double>& widths,
                   double gap)
{
    const std::size_t n = std::min(centers.size(), widths.size());
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return centers[a] < centers[b]; });
    for (std::size_t k = 1; k < n; ++k) {
        const std::size_t a = order[k - 1], b = order[k];
        if (widths[a] <= 0.0 || widths[b] <= 0.0)  // an empty label cannot collide
            continue;
        if (centers[b] - centers[a] < (widths[a] + widths[b]) / 2 + gap)
            return true;
    }
    return false;
}

TickSet layoutTicks(const Locator& locator, const Formatter& formatter, Interval view,
                    double axisLengthIn, const std::function<double(const QString&)>& labelWidthIn,
                    double gapIn, double minSpacingIn)
{
    const double span = view.hi - view.lo;
    double spacing = minSpacingIn > 0.0 ? minSpacingIn : kDefaultTickSpacingIn;
    TickSet s;
    // Each round widens the spacing by at least a quarter, so the loop ends long before 60
    // rounds; from one interval on the axis nothing changes any more.
    for (int round = 0; round < 60; ++round) {
        s.major = locator.ticks(view, axisLengthIn, spacing);
        s.labels = formatter.labels(s.major);
        if (s.major.size() < 2 || !(std::abs(span) > 0.0) || !std::isfinite(span))
            break;
        std::vector<double> centers, widths;
        double widest = 0.0;
        for (std::size_t i = 0; i < s.major.size(); ++i) {
            centers.push_back((s.major[i] - view.lo) / span * axisLengthIn);
            widths.push_back(labelWidthIn(s.labels[i]));
            widest = std::max(widest, widths.back());
        }
        if (!labelsOverlap(centers, widths, gapIn))
            break;
        if (spacing >= axisLengthIn) {
            // Even two ticks collide on this short axis: keep the first.
            s.major.resize(1);
            s.labels.resize(1);
            break;
        }
        spacing = std::max(spacing * 1.25, widest + gapIn);
    }
    s.minor = locator.minorTicks(view, axisLengthIn, spacing);
    s.offsetText = formatter.offsetText(s.major);
    return s;
}

}  // namespace chart
