#include "chart/ticks/date_ticks.h"

namespace chart {

std::vector<double> DateLocator::ticks(Interval, double, double) const { return {}; }
std::vector<double> DateLocator::minorTicks(Interval, double, double) const { return {}; }
std::vector<QString> DateFormatter::labels(const std::vector<double>& t) const
{
    return std::vector<QString>(t.size());
}
QString DateFormatter::offsetText(const std::vector<double>&) const { return {}; }

}  // namespace chart
