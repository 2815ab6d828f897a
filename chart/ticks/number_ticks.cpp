#include "chart/ticks/number_ticks.h"

namespace chart {

std::vector<double> NumberLocator::ticks(Interval, double, double) const { return {}; }
std::vector<double> NumberLocator::minorTicks(Interval, double, double) const { return {}; }
double NumberLocator::niceStep(double, int) { return 1.0; }
std::vector<QString> NumberFormatter::labels(const std::vector<double>& t) const
{
    return std::vector<QString>(t.size());
}
QString NumberFormatter::offsetText(const std::vector<double>&) const { return {}; }

}  // namespace chart
