#include "chart/ticks/nice_steps.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace chart::ticks_detail {

double Step::value() const {
    return at(1.0);
}

double Step::at(double index) const {
    // Dividing by an exact power of ten rounds once; multiplying by 0.1 would round twice.
    if (exponent < 0) {
        if (exponent >= -22) return index * mantissa / std::pow(10.0, -exponent);
        return index * mantissa * std::pow(10.0, exponent);
    }
    return index * mantissa * std::pow(10.0, exponent);
}

Step niceStepAtLeast(double raw) {
    const double maxDouble = std::numeric_limits<double>::max();
    if (!(raw > 0.0)) return {1.0, 0};
    if (!std::isfinite(raw)) raw = maxDouble;
    int k = static_cast<int>(std::floor(std::log10(raw)));
    double m = raw / std::pow(10.0, k);
    if (m < 1.0) {  // log10 rounding at exact powers of ten
        --k;
        m *= 10.0;
    }
    for (double nice : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (nice >= m * (1.0 - 1e-9)) {
            Step s = nice == 10.0 ? Step{1.0, k + 1} : Step{nice, k};
            if (std::isfinite(s.value())) return s;
            break;
        }
    }
    // Only near the top of the double range: the largest power of ten that fits.
    return {1.0, 308};
}

std::vector<double> multiplesIn(double lo, double hi, Step step, int cap, int skipEvery) {
    std::vector<double> out;
    const double v = step.value();
    if (!(v > 0.0) || !std::isfinite(lo) || !std::isfinite(hi) || lo > hi) return out;
    const double tol = 1e-9;
    const double first = std::ceil(lo / v - tol);
    const double last = std::floor(hi / v + tol);
    if (!(last >= first)) return out;
    // Count with an integer: near 1e17 consecutive doubles differ by more than one.
    const double n = std::min(last - first + 1.0, static_cast<double>(cap));
    const double snap = v * 1e-9;
    for (int i = 0; i < static_cast<int>(n); ++i) {
        const double index = first + i;
        if (skipEvery > 0 && std::fmod(index, skipEvery) == 0.0) continue;
        double t = step.at(index);
        if (std::abs(t) < snap) t = 0.0;
        if (!std::isfinite(t) || (!out.empty() && t <= out.back())) continue;
        out.push_back(t);
    }
    return out;
}

int maxIntervals(double axisLengthIn, double minSpacingIn) {
    if (!(axisLengthIn > 0.0) || !(minSpacingIn > 0.0)) return 1;
    const double n = std::floor(axisLengthIn / minSpacingIn);
    return static_cast<int>(std::clamp(n, 1.0, 1000.0));
}

}  // namespace chart::ticks_detail
