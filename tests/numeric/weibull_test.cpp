/*
 * Tests the Weibull helpers. weibullFit is checked against a slow long-double reference of the
 * maximum-likelihood estimate and against local likelihood perturbation, then for recovery of the
 * generating parameters, for equivariance under scaling and for refusing unusable samples.
 * weibullPdf is compared with the closed form and its limits at zero, negative and infinite x. The
 * last tests check that the shared random generator reproduces a sequence after seedRandom, takes
 * shape before scale, appends rather than replaces, and can be called from two threads at once.
 */
#include "numeric/weibull.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <thread>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The maximum-likelihood estimate straight from its definition, in long double: bisection on
// 1/k + mean(ln v) - sum(v^k ln v) / sum(v^k) = 0, then lambda = (mean of v^k)^(1/k).
numeric::WeibullParams referenceFit(const std::vector<double>& v) {
    // g is positive below the root and negative above it, so a positive value at mid moves the
    // lower bracket up.
    auto g = [&](long double k) {
        long double meanLog = 0, s0 = 0, s1 = 0;
        for (double x : v) {
            const long double l = std::log(static_cast<long double>(x));
            const long double p = std::pow(static_cast<long double>(x), k);
            meanLog += l;
            s0 += p;
            s1 += p * l;
        }
        return 1 / k + meanLog / v.size() - s1 / s0;
    };
    // Bisection on a log scale, using geometric midpoints over 1e-4 to 1e6: 80 halvings shrink a
    // span of ln(1e10) ≈ 23 far below long-double resolution.
    long double lo = 1e-4L, hi = 1e6L;
    for (int i = 0; i < 80; ++i) {
        const long double mid = std::sqrt(lo * hi);
        (g(mid) > 0 ? lo : hi) = mid;
    }
    const long double k = std::sqrt(lo * hi);
    long double s0 = 0;
    for (double x : v) s0 += std::pow(static_cast<long double>(x), k);
    // The scale follows in closed form from the shape: lambda = (sum v^k / n)^(1/k).
    return {static_cast<double>(k), static_cast<double>(std::pow(s0 / v.size(), 1 / k))};
}

// Summed log density, used to show that the fitted parameters beat their close neighbours.
double logLikelihood(const std::vector<double>& v, numeric::WeibullParams p) {
    double s = 0;
    for (double x : v) s += std::log(numeric::weibullPdf(x, p));
    return s;
}

// std::weibull_distribution takes the shape first and the scale second, and the fixed seed makes
// each sample repeatable.
std::vector<double> draws(double shape, double scale, int n, unsigned seed) {
    std::mt19937_64 gen(seed);
    std::weibull_distribution<double> dist(shape, scale);
    std::vector<double> v(static_cast<std::size_t>(n));
    for (auto& x : v) x = dist(gen);
    return v;
}

TEST(WeibullFit, MatchesTheExactMaximumLikelihoodEstimate) {
    std::vector<double> tenths;
    for (int i = 0; i < 9; ++i) tenths.push_back(0.5 + i);
    tenths.push_back(9);
    const std::vector<std::pair<const char*, std::vector<double>>> samples = {
        {"two values", {1, 2}},
        {"one to five", {1, 2, 3, 4, 5}},
        {"halves", tenths},
        {"with outlier", {1, 1, 3, 6, 12}},
        {"shape 2 scale 6", draws(2, 6, 2000, 1)},
        {"shape 0.6 (wide spread)", draws(0.6, 3, 2000, 2)},
        {"shape 9 (narrow)", draws(9, 40, 2000, 3)},
        {"large values", draws(1.7, 2e4, 500, 4)},
        {"small values", draws(3.1, 2e-4, 500, 5)},
        {"nearly equal", {1, 1.0001, 1.0002, 0.9999}},
    };
    for (const auto& [name, v] : samples) {
        SCOPED_TRACE(name);
        const auto fit = numeric::weibullFit(v);
        const auto ref = referenceFit(v);
        // The fit must agree with the reference to a relative 1e-9 in both parameters.
        EXPECT_NEAR(fit.shape / ref.shape, 1.0, 1e-9);
        EXPECT_NEAR(fit.scale / ref.scale, 1.0, 1e-9);
        // Nothing nearby is more likely.
        const double best = logLikelihood(v, fit);
        // Moving either parameter by 0.1% in either direction must lower the likelihood.
        for (double f : {0.999, 1.001}) {
            EXPECT_LT(logLikelihood(v, {fit.shape * f, fit.scale}), best);
            EXPECT_LT(logLikelihood(v, {fit.shape, fit.scale * f}), best);
        }
    }
}

TEST(WeibullFit, ScalesWithTheValuesAndFindsTheGeneratingParameters) {
    const auto v = draws(2.0, 6.0, 200000, 9);
    const auto fit = numeric::weibullFit(v);
    EXPECT_NEAR(fit.shape, 2.0, 0.02);
    EXPECT_NEAR(fit.scale, 6.0, 0.03);
    std::vector<double> scaled;
    // Multiplying every value by 1000 must leave the shape unchanged and multiply the scale by
    // 1000.
    for (double x : v) scaled.push_back(x * 1000);
    const auto s = numeric::weibullFit(scaled);
    EXPECT_NEAR(s.shape / fit.shape, 1.0, 1e-9);
    EXPECT_NEAR(s.scale / (fit.scale * 1000), 1.0, 1e-9);
}

TEST(WeibullFit, RefusesSamplesWithoutAnEstimate) {
    // The refused samples are empty, a single value, all-equal values, zero or negative values
    // (whose log is undefined), NaN and infinity.
    const std::vector<std::vector<double>> bad = {
        {}, {3}, {2, 2, 2}, {0, 1, 2}, {-1, 1, 2}, {1, kNaN}, {1, kInf},
    };
    for (const auto& v : bad)
        EXPECT_THROW(numeric::weibullFit(v), std::domain_error) << testing::PrintToString(v);
}

TEST(WeibullPdf, ClosedFormAndTheValueAtZero) {
    const numeric::WeibullParams p{2.0, 6.0};
    for (double x : {0.1, 1.0, 6.0, 17.0}) {
        // The Weibull density (k/lambda)(x/lambda)^(k-1) exp(-(x/lambda)^k), written out for k = 2
        // and lambda = 6.
        const double closed = (2.0 / 6.0) * (x / 6.0) * std::exp(-(x / 6.0) * (x / 6.0));
        EXPECT_NEAR(numeric::weibullPdf(x, p), closed, 1e-15);
    }
    // At x = 0 the density is 0 for k > 1, 1/lambda = 0.25 for k = 1, and infinite for k < 1.
    EXPECT_EQ(numeric::weibullPdf(0.0, {2.0, 6.0}), 0.0);
    EXPECT_EQ(numeric::weibullPdf(0.0, {1.0, 4.0}), 0.25);
    EXPECT_EQ(numeric::weibullPdf(0.0, {0.5, 4.0}), kInf);
    EXPECT_EQ(numeric::weibullPdf(-1.0, p), 0.0);
    EXPECT_EQ(numeric::weibullPdf(kInf, p), 0.0);
    EXPECT_EQ(numeric::weibullPdf(std::vector<double>{0.0, 6.0}, {1.0, 6.0}).front(), 1.0 / 6.0);
    // A shape or scale that is zero, negative or NaN is refused.
    for (numeric::WeibullParams q : {numeric::WeibullParams{0, 1}, {1, 0}, {-1, 1}, {kNaN, 1}})
        EXPECT_THROW(numeric::weibullPdf(1.0, q), std::domain_error);
}

TEST(WeibullDraws, SeededSharedGeneratorWithShapeFirst) {
    std::vector<double> a, b;
    // Reseeding with the same value must reproduce the same 1000 draws.
    numeric::seedRandom(42);
    numeric::appendWeibullDraws(a, 1000, {2.0, 6.0});
    numeric::seedRandom(42);
    numeric::appendWeibullDraws(b, 1000, {2.0, 6.0});
    EXPECT_EQ(a, b);

    // Mean of shape 2, scale 6 is 6 Gamma(1.5) = 5.317; with the two swapped it would be 1.86.
    std::vector<double> many{-1.0};
    numeric::appendWeibullDraws(many, 200000, {2.0, 6.0});
    ASSERT_EQ(many.size(), 200001u);
    EXPECT_EQ(many.front(), -1.0);  // appended, not replaced
    double sum = 0;
    for (std::size_t i = 1; i < many.size(); ++i) sum += many[i];
    // A tolerance of 0.02 on the mean of 200000 draws still tells 5.317 far from the 1.86 of
    // swapped parameters.
    EXPECT_NEAR(sum / 200000, 6 * std::tgamma(1.5), 0.02);

    std::vector<double> none;
    numeric::appendWeibullDraws(none, 0, {2.0, 6.0});
    EXPECT_TRUE(none.empty());
    EXPECT_THROW(numeric::appendWeibullDraws(none, 1, {2.0, 0.0}), std::domain_error);
}

// Two threads draw into separate vectors from the shared generator, and both must end with all 100
// * 100 values.
TEST(WeibullDraws, ThreadsShareTheGeneratorSafely) {
    std::vector<double> a, b;
    std::thread t([&] {
        for (int i = 0; i < 100; ++i) numeric::appendWeibullDraws(a, 100, {1.5, 2.0});
    });
    for (int i = 0; i < 100; ++i) numeric::appendWeibullDraws(b, 100, {1.5, 2.0});
    t.join();
    EXPECT_EQ(a.size(), 10000u);
    EXPECT_EQ(b.size(), 10000u);
}

}  // namespace
