#include "numeric/box_stats.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace numeric {
namespace {

// Interpolates quantile p between the order statistics at floor(pos) and floor(pos) + 1,
// pos = p * (n - 1), which the caller has put in place.
double quantile(const std::vector<double>& v, double p) {
    const double pos = p * static_cast<double>(v.size() - 1);
    const auto i = static_cast<std::size_t>(std::floor(pos));
    const double frac = pos - static_cast<double>(i);
    const double a = v[i];
    if (frac == 0.0 || i + 1 >= v.size()) return a;
    const double b = v[i + 1];
    return a == b ? a : a + (b - a) * frac;
}

// Puts the order statistics that the three quartiles need at their sorted positions, without
// sorting the rest: each nth_element only works on what lies above the previous position.
void placeQuartileOrderStats(std::vector<double>& v) {
    std::vector<std::size_t> ks;
    for (double p : {0.25, 0.5, 0.75}) {
        const double pos = p * static_cast<double>(v.size() - 1);
        const auto i = static_cast<std::size_t>(std::floor(pos));
        ks.push_back(i);
        if (i + 1 < v.size()) ks.push_back(i + 1);
    }
    std::sort(ks.begin(), ks.end());
    ks.erase(std::unique(ks.begin(), ks.end()), ks.end());
    std::size_t lo = 0;
    for (std::size_t k : ks) {
        std::nth_element(v.begin() + static_cast<std::ptrdiff_t>(lo),
                         v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
        lo = k + 1;
    }
}

double mean(const std::vector<double>& v) {
    double sum = 0.0;
    bool allFinite = true;
    for (double x : v) {
        sum += x;
        allFinite = allFinite && std::isfinite(x);
    }
    const double n = static_cast<double>(v.size());
    if (std::isfinite(sum) || !allFinite) return sum / n;
    // The plain sum overflowed on finite values near the double limit; scale first.
    sum = 0.0;
    for (double x : v) sum += x / n;
    return sum;
}

}  // namespace

BoxStats boxStats(const std::vector<double>& values) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> v;
    v.reserve(values.size());
    for (double x : values)
        if (!std::isnan(x)) v.push_back(x);
    if (v.empty()) return {nan, nan, nan, nan, nan, nan, {}, 0};

    placeQuartileOrderStats(v);
    BoxStats s;
    s.count = v.size();
    s.q1 = quantile(v, 0.25);
    s.median = quantile(v, 0.5);
    s.q3 = quantile(v, 0.75);
    s.mean = mean(v);

    const double iqr = s.q3 - s.q1;
    const double lowFence = s.q1 - 1.5 * iqr;
    const double highFence = s.q3 + 1.5 * iqr;
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    bool any = false;
    if (!std::isnan(iqr)) {
        for (double x : v) {
            if (x < lowFence || x > highFence) {
                s.outliers.push_back(x);
            } else {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
                any = true;
            }
        }
    }
    if (any) {
        s.whiskerLow = lo;
        s.whiskerHigh = hi;
        std::sort(s.outliers.begin(), s.outliers.end());
    } else {
        // Infinite quartiles leave no usable fence: whiskers end at the box, nothing is an outlier.
        s.whiskerLow = s.q1;
        s.whiskerHigh = s.q3;
        s.outliers.clear();
    }
    return s;
}

}  // namespace numeric
