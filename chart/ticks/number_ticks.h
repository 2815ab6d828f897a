#pragma once

#include "chart/ticks/locator.h"

namespace chart {

/// Ticks at "nice" steps (1, 2, 2.5, 5, 10 x 10^k), as many as fit the axis length.
class NumberLocator : public Locator {
public:
    using Locator::minorTicks;
    using Locator::ticks;
    std::vector<double> ticks(Interval view, double axisLengthIn,
                              double minSpacingIn) const override;
    /// 5 minor intervals per major step of 1, 2.5 or 5 (x 10^k) and 4 per step of 2.
    std::vector<double> minorTicks(Interval view, double axisLengthIn,
                                   double minSpacingIn) const override;

    /// The nice step for a view of `span` with at most `maxTicks` intervals; > 0 for finite span.
    static double niceStep(double span, int maxIntervals);
};

/// Plain decimal labels with one precision for the axis; when labels would get long (very large
/// or tiny values, or a small range far from 0) an exponent or offset goes to offsetText().
class NumberFormatter : public Formatter {
public:
    std::vector<QString> labels(const std::vector<double>& ticks) const override;
    QString offsetText(const std::vector<double>& ticks) const override;
};

}  // namespace chart
