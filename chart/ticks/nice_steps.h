#pragma once

// Shared arithmetic of the number and date locators; not part of the chart interface.

#include <vector>

namespace chart::ticks_detail {

/// A tick step written as mantissa x 10^exponent, so positions i * step are formed without
/// accumulating the rounding error of a binary `step` (0.3, not 0.30000000000000004).
struct Step {
    double mantissa = 1.0;  // 1, 2, 2.5 or 5, or a fraction of one for minor steps
    int exponent = 0;
    double value() const;
    double at(double index) const;  // index * step, rounded once
};

/// Smallest nice step (1, 2, 2.5, 5 x 10^k) not below `raw` (> 0, finite).
Step niceStepAtLeast(double raw);

/// Multiples of `step` inside [lo, hi] (finite, lo <= hi), ascending, at most `cap` of them, with
/// |t| < step * 1e-9 snapped to 0. Every `skipEvery`-th multiple (index % skipEvery == 0) is left
/// out when skipEvery > 0.
std::vector<double> multiplesIn(double lo, double hi, Step step, int cap, int skipEvery = 0);

/// Largest number of tick intervals that keeps ticks `minSpacingIn` apart on `axisLengthIn`.
int maxIntervals(double axisLengthIn, double minSpacingIn);

}  // namespace chart::ticks_detail
