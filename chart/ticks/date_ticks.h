#pragma once

#include "chart/ticks/locator.h"

namespace chart {

/// Ticks on natural calendar units for date-time axes. Values are seconds since
/// 1970-01-01 00:00:00, a naive wall-clock time with UTC calendar rules.
/// Units from seconds through minutes, hours, days, weeks, months, quarters to (multi-)years.
class DateLocator : public Locator {
public:
    using Locator::minorTicks;
    using Locator::ticks;
    std::vector<double> ticks(Interval view, double axisLengthIn,
                              double minSpacingIn) const override;
    /// Ticks at the next finer natural unit.
    std::vector<double> minorTicks(Interval view, double axisLengthIn,
                                   double minSpacingIn) const override;
};

/// Labels whose unit follows the tick spacing: "09:00:05", "09:00", "Mar 05", "Mar 2024", "2024".
/// A pure function of the ticks; for an axis within one day offsetText() gives the date.
class DateFormatter : public Formatter {
public:
    std::vector<QString> labels(const std::vector<double>& ticks) const override;
    QString offsetText(const std::vector<double>& ticks) const override;
};

}  // namespace chart
