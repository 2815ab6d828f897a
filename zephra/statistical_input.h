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

/// The statistical-input step of a wind-rose drawing: when the options ask for it, takes out
/// `weibull_factors` or `mean_values` and `frequency` and returns the samples generated from
/// the description; otherwise returns none and leaves the options as they are (a `frequency`
/// stays when the switch is off). A switch is on when its value is true, a non-zero number or
/// a non-empty list. `direction` holds the direction of each sector entry; Weibull input takes
/// the (scale, shape) pair of each entry from `weibull_factors` itself when it holds Weibull
/// factors, otherwise from `var`, two numbers per entry (scale, shape, scale, shape, ...);
/// mean input takes the mean of each entry from `var`. Errors as statisticalKind and
/// weibullSectorSamples / meanSectorSamples, whose "len(direction) != len(var)" compares the
/// directions with the factors, the pairs or the means.
std::optional<SectorSamples> takeStatisticalInput(const std::vector<double>& direction,
                                                  const std::vector<double>& var, Options& options);

}  // namespace zephra
