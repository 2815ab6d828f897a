/*
 * Tests numeric::boxStats, which reduces a list of values to a count, quartiles, median, mean,
 * whisker ends and outliers while skipping NaN. A table pins the results for small hand-worked
 * inputs. Further cases cover empty, all-NaN and overflow-prone input, and large random inputs are
 * compared bit for bit with sortedReference, a full-sort version of the same rules. That reference
 * fixes the rules: quartiles interpolate linearly between sorted values, fences lie 1.5 IQR beyond
 * the quartiles, and the whiskers are the extreme values inside the fences.
 */
#include "numeric/box_stats.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

namespace {

using ::testing::ElementsAre;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// One case of expected statistics; lo and hi are the whisker ends, and outliers are listed in
// ascending order.
struct BoxCase {
    const char* name;
    std::vector<double> values;
    double q1, median, q3, mean, lo, hi;
    std::vector<double> outliers;
};

TEST(BoxStats, QuartilesWhiskersAndOutliers) {
    // Quartile positions are p × (n - 1) in sorted order: for {1, 2, 3, 4}, q1 is at 0.75, between
    // 1 and 2, giving 1.75. In the last row the gap between the two values exceeds the largest
    // double, yet the quartiles must stay finite.
    const std::vector<BoxCase> cases = {
        {"single", {4}, 4, 4, 4, 4, 4, 4, {}},
        {"two", {1, 2}, 1.25, 1.5, 1.75, 1.5, 1, 2, {}},
        {"interpolated", {1, 2, 3, 4}, 1.75, 2.5, 3.25, 2.5, 1, 4, {}},
        {"unsorted with NaN", {5, kNaN, 1, 3, 2, 4}, 2, 3, 4, 3, 1, 5, {}},
        // IQR 4.5 -> fences -4.5 and 13.5.
        {"outliers both sides",
         {20, -10, 1, 2, 3, 4, 5, 6, 7, 8},
         2.25,
         4.5,
         6.75,
         4.6,
         1,
         8,
         {-10, 20}},
        // IQR 2 -> fences -1 and 7, which are data points and so the whiskers.
        {"on the fences", {-1, 2, 2, 3, 4, 4, 7}, 2, 3, 4, 3, -1, 7, {}},
        {"all equal", {2, 2, 2}, 2, 2, 2, 2, 2, 2, {}},
        {"equal with stray", {2, 2, 2, 2, 9}, 2, 2, 2, 3.4, 2, 2, {9}},
        // Quartiles between values further apart than a double holds.
        {"across the double range",
         {-1.7e308, 1.7e308},
         -0.85e308,
         0,
         0.85e308,
         0,
         -1.7e308,
         1.7e308,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = numeric::boxStats(c.values);
        EXPECT_DOUBLE_EQ(s.q1, c.q1);
        EXPECT_DOUBLE_EQ(s.median, c.median);
        EXPECT_DOUBLE_EQ(s.q3, c.q3);
        EXPECT_DOUBLE_EQ(s.mean, c.mean);
        // Whiskers and outliers are data values and compare exactly; the computed statistics above
        // allow the few-ulp tolerance of EXPECT_DOUBLE_EQ.
        EXPECT_EQ(s.whiskerLow, c.lo);
        EXPECT_EQ(s.whiskerHigh, c.hi);
        EXPECT_EQ(s.outliers, c.outliers);
    }
}

TEST(BoxStats, EmptyAndExtremeInput) {
    // Neither no input nor all-NaN input has a usable value, so every statistic is NaN and the
    // count is 0.
    for (const auto& v : {std::vector<double>{}, std::vector<double>{kNaN, kNaN}}) {
        const auto s = numeric::boxStats(v);
        EXPECT_EQ(s.count, 0u);
        EXPECT_TRUE(std::isnan(s.q1) && std::isnan(s.median) && std::isnan(s.q3));
        EXPECT_TRUE(std::isnan(s.mean) && std::isnan(s.whiskerLow) && std::isnan(s.whiskerHigh));
        EXPECT_TRUE(s.outliers.empty());
    }
    // A plain sum of these overflows; the mean must not.
    const auto big = numeric::boxStats({1.5e308, 1.6e308, 1.7e308});
    EXPECT_EQ(big.count, 3u);
    EXPECT_DOUBLE_EQ(big.mean, 1.6e308);
    EXPECT_EQ(big.whiskerHigh, 1.7e308);
}

// The statistics of a full sort, the plain definition that the large-input path must match
// to the last bit.
numeric::BoxStats sortedReference(const std::vector<double>& values) {
    std::vector<double> v;
    for (double x : values)
        if (!std::isnan(x)) v.push_back(x);
    std::sort(v.begin(), v.end());
    // For n = 5 and p = 0.25 the position is 1.0, a whole index, so q1 is v[1] with no
    // interpolation.
    const auto q = [&v](double p) {
        const double pos = p * static_cast<double>(v.size() - 1);
        const auto i = static_cast<std::size_t>(std::floor(pos));
        const double frac = pos - static_cast<double>(i);
        // Returns the stored value when the position is whole, at the last index, or between equal
        // neighbours, so ties give that exact value.
        if (frac == 0.0 || i + 1 >= v.size() || v[i] == v[i + 1]) return v[i];
        return v[i] + (v[i + 1] - v[i]) * frac;
    };
    // Mean stays NaN because the large-input test does not compare it.
    numeric::BoxStats s{q(0.25), q(0.5), q(0.75), kNaN, kNaN, kNaN, {}, v.size()};
    const double iqr = s.q3 - s.q1;
    s.whiskerLow = s.q1;
    s.whiskerHigh = s.q3;
    // The first value inside the fences is the lowest in sorted order and sets the low whisker;
    // each later inside value moves the high whisker up.
    bool any = false;
    for (double x : v) {
        if (x < s.q1 - 1.5 * iqr || x > s.q3 + 1.5 * iqr) {
            s.outliers.push_back(x);
        } else {
            s.whiskerLow = any ? s.whiskerLow : x;
            s.whiskerHigh = x;
            any = true;
        }
    }
    return s;
}

TEST(BoxStats, LargeInputsMatchAFullSort) {
    // Fixed seeds make the random inputs, and so any failure, reproducible.
    std::mt19937_64 rng(7);
    const auto uniform = [&rng](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    const auto pick = [&rng](std::size_t n) {
        return static_cast<std::size_t>(std::uniform_int_distribution<std::size_t>(0, n - 1)(rng));
    };
    struct Case {
        const char* name;
        std::size_t n;
        std::function<double()> draw;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases = {
        {"uniform with gaps", 60000, [&] { return pick(100) == 0 ? kNaN : uniform(-1000, 1000); }},
        // Few distinct values, as in rounded measurements: whole buckets of ties.
        {"tenths", 100000, [&] { return static_cast<double>(pick(150)) / 10; }},
        // A tight cluster far from the extremes lands in one bucket that is counted again.
        {"cluster and extremes", 200000,
         [&] {
             const std::size_t k = pick(10000);
             // About 4 draws in 10000 are infinities or ±1e300, so fences and outliers meet
             // extreme and infinite values.
             if (k < 4) return std::vector<double>{-inf, -1e300, 1e300, inf}[k];
             return 1.0 + uniform(0, 1e-9);
         }},
        {"one value and strays", 200000,
         [&] { return pick(1000) == 0 ? uniform(-100, 100) : 5.0; }},
        {"signed zeros", 40000,
         [&] {
             // Negative and positive zero compare equal under ==, so EXPECT_EQ accepts either sign
             // for a statistic that lands on zero.
             return std::vector<double>{-0.0, 0.0, -1.0, 1.0, -0.0}[pick(5)];
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> values(c.n);
        for (double& x : values) x = c.draw();
        const auto s = numeric::boxStats(values);
        const auto want = sortedReference(values);
        EXPECT_EQ(s.count, want.count);
        EXPECT_EQ(s.q1, want.q1);
        EXPECT_EQ(s.median, want.median);
        EXPECT_EQ(s.q3, want.q3);
        EXPECT_EQ(s.whiskerLow, want.whiskerLow);
        EXPECT_EQ(s.whiskerHigh, want.whiskerHigh);
        EXPECT_EQ(s.outliers, want.outliers);
    }
}

}  // namespace
