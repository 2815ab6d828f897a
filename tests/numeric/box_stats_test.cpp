#include "numeric/box_stats.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using ::testing::ElementsAre;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct BoxCase {
    const char* name;
    std::vector<double> values;
    double q1, median, q3, mean, lo, hi;
    std::vector<double> outliers;
};

TEST(BoxStats, QuartilesWhiskersAndOutliers) {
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = numeric::boxStats(c.values);
        EXPECT_DOUBLE_EQ(s.q1, c.q1);
        EXPECT_DOUBLE_EQ(s.median, c.median);
        EXPECT_DOUBLE_EQ(s.q3, c.q3);
        EXPECT_DOUBLE_EQ(s.mean, c.mean);
        EXPECT_EQ(s.whiskerLow, c.lo);
        EXPECT_EQ(s.whiskerHigh, c.hi);
        EXPECT_EQ(s.outliers, c.outliers);
    }
}

TEST(BoxStats, EmptyAndExtremeInput) {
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

}  // namespace
