#include "numeric/box_stats.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace numeric {
namespace {

// Quantile p of sorted values, interpolating linearly between neighbouring order statistics.
double quantile(const std::vector<double>& sorted, double p)
{
    const double pos = p * static_cast<double>(sorted.size() - 1);
    const auto i = static_cast<std::size_t>(std::floor(pos));
    const double frac = pos - static_cast<double>(i);
    const double a = sorted[i];
    if (frac == 0.0 || i + 1 >= sorted.size())
        return a;
    const double b = sorted[i + 1];
    return a == b ? a : a + (b - a) * frac;
}

double mean(const std::vector<double>& v)
{
    double sum = 0.0;
    for (double x : v)
        sum += x;
    const double n = static_cast<double>(v.size());
    if (std::isfinite(sum) || !std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); }))
        return sum / n;
    // The plain sum overflowed on finite values near the double limit; scale first.
    sum = 0.0;
    for (double x : v)
        sum += x / n;
    return sum;
}

}  // namespace

BoxStats boxStats(const std::vector<double>& values)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> v;
    v.reserve(values.size());
    for (double x : values)
        if (!std::isnan(x))
            v.push_back(x);
    if (v.empty())
        return {nan, nan, nan, nan, nan, nan, {}, 0};

    std::sort(v.begin(), v.end());
    BoxStats s;
    s.count = v.size();
    s.q1 = quantile(v, 0.25);
    s.median = quantile(v, 0.5);
    s.q3 = quantile(v, 0.75);
    s.mean = mean(v);

    const double iqr = s.q3 - s.q1;
    const double lowFence = s.q1 - 1.5 * iqr;
    const double highFence = s.q3 + 1.5 * iqr;
    const auto first = std::lower_bound(v.begin(), v.end(), lowFence);
    const auto last = std::upper_bound(v.begin(), v.end(), highFence);
    if (first < last && !std::isnan(iqr)) {
        s.whiskerLow = *first;
        s.whiskerHigh = *(last - 1);
        s.outliers.assign(v.begin(), first);
        s.outliers.insert(s.outliers.end(), last, v.end());
    } else {
        // Infinite quartiles leave no usable fence: whiskers end at the box, nothing is an outlier.
        s.whiskerLow = s.q1;
        s.whiskerHigh = s.q3;
    }
    return s;
}

}  // namespace numeric
