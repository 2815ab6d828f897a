#include "chart/ticks/tick_layout.h"

namespace chart {

bool labelsOverlap(const std::vector<double>&, const std::vector<double>&, double) { return false; }

TickSet layoutTicks(const Locator& locator, const Formatter& formatter, Interval view,
                    double axisLengthIn, const std::function<double(const QString&)>&, double,
                    double minSpacingIn)
{
    TickSet s;
    s.major = locator.ticks(view, axisLengthIn, minSpacingIn);
    s.minor = locator.minorTicks(view, axisLengthIn, minSpacingIn);
    s.labels = formatter.labels(s.major);
    s.offsetText = formatter.offsetText(s.major);
    return s;
}

}  // namespace chart
