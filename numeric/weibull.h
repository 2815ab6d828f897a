#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace numeric {

/// The two parameters of a Weibull distribution, F(x) = 1 - exp(-(x / scale)^shape), x >= 0.
struct WeibullParams {
    double shape;  ///< k > 0
    double scale;  ///< lambda > 0, in the unit of the values
};

/// Maximum-likelihood fit of a two-parameter Weibull distribution (location 0) to all values.
/// Throws std::domain_error when there are no values, when a value is not a positive finite
/// number, or when all values are equal (the likelihood then grows without bound in k).
WeibullParams weibullFit(const std::vector<double>& values);

/// The density (k / lambda) (x / lambda)^(k-1) exp(-(x / lambda)^k); 0 for x < 0. At x = 0 it is
/// 0 for k > 1, 1 / lambda for k == 1 and +infinity for k < 1.
/// Throws std::domain_error when shape or scale is not a positive finite number.
double weibullPdf(double x, WeibullParams p);
std::vector<double> weibullPdf(const std::vector<double>& xs, WeibullParams p);

/// Appends `count` draws from the Weibull distribution to `out`, taken from the one
/// process-wide generator (thread-safe; the draws of one call come from one locked stretch).
/// Throws std::domain_error when shape or scale is not a positive finite number.
void appendWeibullDraws(std::vector<double>& out, std::size_t count, WeibullParams p);

/// Restarts the process-wide generator from `seed`, for reproducible tests. The generator
/// starts unseeded-by-us (from std::random_device) otherwise.
void seedRandom(std::uint64_t seed);

}  // namespace numeric
