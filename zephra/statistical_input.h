#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "zephra/options.h"

namespace zephra {

/// Which statistical sector input the options ask for.
enum class StatisticalKind { None, Weibull, Mean };

/// Decides from the options `weibull_factors` and `mean_values`, each absent or present with its
/// truth value (a non-empty sequence or true). Both present, whatever their values: throws
/// InvalidArgumentError "cannot specify both weibull_factors and mean_values". The one present
/// but empty or false: None, and a `frequency` option stays where it is.
StatisticalKind statisticalKind(std::optional<bool> weibull_factors,
                                std::optional<bool> mean_values);

/// Samples generated for one sector entry of frequency f: f x 10000, truncated toward zero;
/// 0 for f <= 0 or NaN (0.57 gives 5699, since 0.57 x 10000 is just below 5700).
std::size_t sectorSampleCount(double frequency);

/// Generated samples, grouped by sector entry in the given order.
struct SectorSamples {
    std::vector<double> direction;
    std::vector<double> var;
};

/// Draws sectorSampleCount(frequency[d]) values for each sector entry d from the Weibull
/// distribution of scale factors[d][0] and shape factors[d][1], each paired with direction[d].
/// InvalidArgumentError, checked in this order: no frequency; frequency and direction of
/// different lengths; direction and factors of different lengths; an entry that draws samples
/// with a negative or non-finite scale or a shape that is not positive and finite; too many
/// samples. A scale of 0 gives values of 0. Nothing is drawn when a check fails.
SectorSamples weibullSectorSamples(const std::vector<double>& direction,
                                   const std::vector<std::array<double, 2>>& factors,
                                   const std::optional<std::vector<double>>& frequency);

/// As weibullSectorSamples for mean values m: shape 2 and scale m x 2 / sqrt(pi), whose mean is
/// m. A negative or non-finite mean of an entry that draws samples is refused.
SectorSamples meanSectorSamples(const std::vector<double>& direction,
                                const std::vector<double>& means,
                                const std::optional<std::vector<double>>& frequency);

/// The samples described by the options when `weibull_factors` or `mean_values` is switched on
/// (true, non-zero or non-empty), both taken out with `frequency`; none otherwise, a `frequency`
/// left in place. Throws as statisticalKind() and the generators do.
std::optional<SectorSamples> takeStatisticalInput(const std::vector<double>& direction,
                                                  const std::vector<double>& var, Options& options);

}  // namespace zephra
