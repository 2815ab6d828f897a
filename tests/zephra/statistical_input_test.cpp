/*
 * Tests the statistical input of the rose, where per-direction frequencies with either mean values
 * or Weibull (scale, shape) pairs become generated samples that are then counted like measured
 * ones. It covers which kind of input the options ask for, how a frequency becomes a sample count,
 * the order of the input checks, and how the drawn samples are grouped and distributed.
 */
#include "zephra/statistical_input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <string>

#include "numeric/weibull.h"
#include "zephra/errors.h"
#include "zephra/histogram.h"

namespace {

using zephra::StatisticalKind;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

std::vector<double> sectorCentres(int n) {
    std::vector<double> d;
    for (int j = 0; j < n; ++j) d.push_back(j * 360.0 / n);
    return d;
}

// Fails the test when f returns normally; only InvalidArgumentError is caught, so any other
// exception fails it as well, and the message must match exactly.
template <class F>
void expectInvalidArgument(F&& f, const std::string& message) {
    try {
        f();
        ADD_FAILURE() << "no error, expected " << message;
    } catch (const zephra::InvalidArgumentError& e) {
        EXPECT_EQ(e.what(), message);
    }
}

// The first argument is weibull_factors, the second mean_values; {} means the option is absent.
TEST(StatisticalInput, WhichInputTheOptionsAskFor) {
    EXPECT_EQ(zephra::statisticalKind({}, {}), StatisticalKind::None);
    EXPECT_EQ(zephra::statisticalKind(true, {}), StatisticalKind::Weibull);
    EXPECT_EQ(zephra::statisticalKind({}, true), StatisticalKind::Mean);
    // Present but empty: no statistical input (and a frequency option stays with the caller).
    EXPECT_EQ(zephra::statisticalKind(false, {}), StatisticalKind::None);
    EXPECT_EQ(zephra::statisticalKind({}, false), StatisticalKind::None);
    // Both present, whatever their values.
    for (bool w : {true, false})
        for (bool m : {true, false})
            expectInvalidArgument([&] { zephra::statisticalKind(w, m); },
                                  "cannot specify both weibull_factors and mean_values");
}

TEST(StatisticalInput, TruncatedSampleCounts) {
    // A frequency becomes frequency × 10000 samples, truncated: 0.0625 gives 625, 0.57 gives 5699
    // and 0.00005 gives 0; zero, negative and NaN frequencies give none.
    const std::vector<std::pair<double, std::size_t>> cases = {
        {0.0625, 625}, {0.57, 5699}, {0.07, 700}, {1.0, 10000}, {0.00005, 0},
        {0.0001, 1},   {0, 0},       {-0.3, 0},   {kNaN, 0},
    };
    for (const auto& [f, n] : cases) EXPECT_EQ(zephra::sectorSampleCount(f), n) << f;
}

TEST(StatisticalInput, ChecksInOrderAndDrawsNothingOnFailure) {
    const auto dir16 = sectorCentres(16);
    const std::vector<double> f16(16, 0.0625), f15(15, 0.0625);
    const std::vector<double> m16(16, 5.0), m15(15, 5.0);
    const std::vector<std::array<double, 2>> w16(16, {6.0, 2.0}), w15(15, {6.0, 2.0});

    expectInvalidArgument([&] { zephra::meanSectorSamples(dir16, m16, std::nullopt); },
                          "specify 'frequency' argument for statistical input");
    expectInvalidArgument([&] { zephra::weibullSectorSamples(dir16, w15, std::nullopt); },
                          "specify 'frequency' argument for statistical input");
    // Frequency against direction is checked before direction against var.
    expectInvalidArgument([&] { zephra::meanSectorSamples(dir16, m15, f15); },
                          "len(frequency) != len(direction)");
    expectInvalidArgument([&] { zephra::meanSectorSamples(dir16, m15, f16); },
                          "len(direction) != len(var)");
    expectInvalidArgument([&] { zephra::weibullSectorSamples(dir16, w15, f16); },
                          "len(direction) != len(var)");

    // Unusable parameters of an entry that draws samples; none of an entry that draws nothing.
    std::vector<std::array<double, 2>> bad = w16;
    // A shape of 0 is refused for an entry that draws samples.
    bad[3] = {6.0, 0.0};
    expectInvalidArgument([&] { zephra::weibullSectorSamples(dir16, bad, f16); },
                          zephra::msg::kBadWeibullFactors);
    std::vector<double> quiet = f16;
    quiet[3] = 0.0;
    // With that entry's frequency at 0 it draws nothing, so its factors are never checked and the
    // other 15 entries give 625 samples each.
    EXPECT_EQ(zephra::weibullSectorSamples(dir16, bad, quiet).var.size(), 15u * 625);
    std::vector<double> badMeans = m16;
    badMeans[0] = -1;
    expectInvalidArgument([&] { zephra::meanSectorSamples(dir16, badMeans, f16); },
                          zephra::msg::kBadMeanValue);
    std::vector<double> huge = f16;
    // An infinite frequency is refused as too many samples.
    huge[5] = kInf;
    expectInvalidArgument([&] { zephra::meanSectorSamples(dir16, m16, huge); },
                          zephra::msg::kTooManySamples);
}

TEST(StatisticalInput, WeibullSamplesGroupedBySectorEntry) {
    // Seeded so that the drawn samples, and the mean checked below, are the same on every run.
    numeric::seedRandom(5);
    const auto dir = sectorCentres(16);
    std::vector<std::array<double, 2>> factors;
    for (int j = 0; j < 16; ++j) factors.push_back({2.0 + j, 1.5});
    const auto s = zephra::weibullSectorSamples(dir, factors, std::vector<double>(16, 0.0625));
    ASSERT_EQ(s.var.size(), 10000u);
    ASSERT_EQ(s.direction.size(), 10000u);
    // Samples come in entry order, 625 per entry, so sample i belongs to entry i / 625.
    for (std::size_t i = 0; i < s.direction.size(); ++i) ASSERT_EQ(s.direction[i], dir[i / 625]);
    // Scale first, shape second: the entry of scale 17 has mean 17 Gamma(1 + 1/1.5) = 15.35.
    const double mean15 = std::accumulate(s.var.begin() + 15 * 625, s.var.end(), 0.0) / 625;
    EXPECT_NEAR(mean15, 17 * std::tgamma(1 + 1 / 1.5), 1.0);
    // Every sample lands in its own sector.
    const auto h = zephra::histogram(s.direction, s.var, {0}, 16);
    for (double c : h.table[0]) EXPECT_EQ(c, 625);
}

TEST(StatisticalInput, MeanValuesAreShapeTwoWithThatMean) {
    numeric::seedRandom(6);
    // Frequencies 10, 0.57 and 0.07 give 100000, 5699 and 700 samples; the large first entry keeps
    // its sample mean within 0.02 of 4.
    const auto s = zephra::meanSectorSamples({0, 90, 270}, {4.0, 0.0, 10.0}, {{10, 0.57, 0.07}});
    ASSERT_EQ(s.var.size(), 100000u + 5699 + 700);
    const double mean0 = std::accumulate(s.var.begin(), s.var.begin() + 100000, 0.0) / 100000;
    EXPECT_NEAR(mean0, 4.0, 0.02);
    // A mean of 0 gives calm samples of 0.
    for (std::size_t i = 100000; i < 105699; ++i) ASSERT_EQ(s.var[i], 0.0);
    EXPECT_EQ(s.direction.back(), 270);
    // Entries stay in order: sample 100000 is the first of the second entry, at 90 degrees.
    EXPECT_EQ(s.direction[100000], 90);
}

}  // namespace
