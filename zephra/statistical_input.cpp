/*
 * Turns statistical sector descriptions into generated samples: each sector entry has a direction,
 * a frequency and either a Weibull (scale, shape) pair or a mean value. takeStatisticalInput()
 * reads the two switches, has statisticalKind() choose the kind, takes the factors and the
 * frequency out of the options and hands them to weibullSectorSamples() or meanSectorSamples().
 * Both turn their entries into Weibull parameters and pass them to generate(). generate() checks
 * every entry and the total sample count before it draws anything, so a failure leaves no partial
 * output.
 */
#include "zephra/statistical_input.h"

#include <QLatin1String>
#include <cmath>
#include <type_traits>
#include <variant>

#include "numeric/weibull.h"
#include "zephra/errors.h"

namespace zephra {
namespace {

// Far beyond any wind climate (10000 samples per unit of frequency), and within memory.
constexpr double kMaxSamples = 1e9;

void checkLengths(std::size_t directions, std::size_t vars,
                  const std::optional<std::vector<double>>& frequency) {
    if (!frequency) throw InvalidArgumentError(msg::kFrequencyMissing);
    if (frequency->size() != directions) throw InvalidArgumentError(msg::kFrequencyDirectionLength);
    if (directions != vars) throw InvalidArgumentError(msg::kDirectionVarLength);
}

// Checks every entry before anything is drawn, then draws them in order.
SectorSamples generate(const std::vector<double>& direction,
                       const std::vector<numeric::WeibullParams>& params,
                       const std::vector<double>& frequency, const char* badParams) {
    double total = 0.0;
    for (std::size_t d = 0; d < direction.size(); ++d) {
        // Entries that draw no samples (f x 10000 below 1, or NaN) are neither checked nor
        // counted, so their parameters may be anything.
        if (!(frequency[d] * 10000.0 >= 1.0)) continue;  // no samples, NaN too
        const auto p = params[d];
        if (!(p.scale >= 0.0 && std::isfinite(p.scale) && p.shape > 0.0 && std::isfinite(p.shape)))
            throw InvalidArgumentError(badParams);
        // Truncates as sectorSampleCount() does, so the total matches the number of values the
        // second loop appends.
        total += std::trunc(frequency[d] * 10000.0);
    }
    // Written as a negated comparison so that an infinite total is refused as well.
    if (!(total <= kMaxSamples)) throw InvalidArgumentError(msg::kTooManySamples);

    SectorSamples out;
    out.var.reserve(static_cast<std::size_t>(total));
    out.direction.reserve(static_cast<std::size_t>(total));
    for (std::size_t d = 0; d < direction.size(); ++d) {
        // The cap inside sectorSampleCount() cannot bite here, because the total check above
        // already keeps every entry within kMaxSamples.
        const std::size_t count = sectorSampleCount(frequency[d]);
        if (count == 0) continue;
        // A scale of 0 fills in zeros without drawing from the distribution.
        if (params[d].scale == 0.0)
            out.var.insert(out.var.end(), count, 0.0);
        else
            numeric::appendWeibullDraws(out.var, count, params[d]);
        // Repeating the direction `count` times keeps direction[k] paired with var[k] for every
        // appended sample.
        out.direction.insert(out.direction.end(), count, direction[d]);
    }
    return out;
}

// Whether an option is given, and whether its value switches something on.
std::optional<bool> switchOf(const Options& options, const char* name) {
    // The first item with the name decides; later items of the same name are not looked at.
    for (const auto& item : options.items()) {
        if (item.name != QLatin1String(name)) continue;
        // Maps each value type to a truth value: numbers when non-zero, an axes when non-null, a
        // colour or colour map always, strings and sequences when non-empty.
        return std::visit(
            [](const auto& v) -> bool {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, bool>)
                    return v;
                else if constexpr (std::is_same_v<V, int> || std::is_same_v<V, double>)
                    return v != 0;
                else if constexpr (std::is_same_v<V, chart::Axes*>)
                    return v != nullptr;
                else if constexpr (std::is_same_v<V, QColor> || std::is_same_v<V, ColorMap>)
                    return true;
                else if constexpr (std::is_same_v<V, QString>)
                    return !v.isEmpty();
                else
                    return !v.empty();
            },
            static_cast<const OptionValue::Base&>(item.value));
    }
    // The option is absent, which statisticalKind() treats differently from present-but-false.
    return std::nullopt;
}

}  // namespace

std::optional<SectorSamples> takeStatisticalInput(const std::vector<double>& direction,
                                                  const std::vector<double>& var,
                                                  Options& options) {
    // The kind is decided before anything is taken, so giving both switches throws with the
    // options still untouched.
    const StatisticalKind kind = statisticalKind(switchOf(options, opt::weibull_factors),
                                                 switchOf(options, opt::mean_values));
    std::optional<WeibullFactors> factors;
    // Factors are taken only when the option holds a WeibullFactors value; a bool or number switch
    // leaves `factors` empty.
    if (options.holds<WeibullFactors>({opt::weibull_factors}))
        factors = options.take<WeibullFactors>({opt::weibull_factors});
    // Both switches are removed whatever the kind, so neither one is later reported as unused.
    discard(options, {opt::weibull_factors, opt::mean_values});
    // Returning here leaves `frequency` in the options for the caller.
    if (kind == StatisticalKind::None) return std::nullopt;

    // `direction` holds each sector entry's direction, `var` its mean, or its (scale, shape)
    // pair when weibull_factors holds no factors itself; "len(direction) != len(var)" compares
    // the directions with the means, factors or pairs.
    const std::optional<std::vector<double>> frequency =
        options.take<std::vector<double>>({opt::frequency});
    if (kind == StatisticalKind::Mean) return meanSectorSamples(direction, var, frequency);
    if (factors && !factors->empty()) return weibullSectorSamples(direction, *factors, frequency);
    // The switch alone: the (scale, shape) pairs follow one another in var, and the length
    // check counts pairs (an odd count matches no number of directions).
    const std::size_t pairs = var.size() % 2 == 0 ? var.size() / 2 : direction.size() + 1;
    checkLengths(direction.size(), pairs, frequency);
    WeibullFactors inVar(pairs);
    // Pair d is built from var[2d] and var[2d + 1].
    for (std::size_t d = 0; d < pairs; ++d) inVar[d] = {var[2 * d], var[2 * d + 1]};
    return weibullSectorSamples(direction, inVar, frequency);
}

StatisticalKind statisticalKind(std::optional<bool> weibull_factors,
                                std::optional<bool> mean_values) {
    // Presence alone is enough to throw here; the values of the two switches do not matter.
    if (weibull_factors && mean_values) throw InvalidArgumentError(msg::kBothStatisticalInputs);
    if (weibull_factors) return *weibull_factors ? StatisticalKind::Weibull : StatisticalKind::None;
    if (mean_values) return *mean_values ? StatisticalKind::Mean : StatisticalKind::None;
    return StatisticalKind::None;
}

std::size_t sectorSampleCount(double frequency) {
    const double count = std::trunc(frequency * 10000.0);
    // Also returns 0 for NaN, since the comparison fails.
    if (!(count >= 1.0)) return 0;
    return count < kMaxSamples ? static_cast<std::size_t>(count)
                               : static_cast<std::size_t>(kMaxSamples);
}

SectorSamples weibullSectorSamples(const std::vector<double>& direction,
                                   const std::vector<std::array<double, 2>>& factors,
                                   const std::optional<std::vector<double>>& frequency) {
    checkLengths(direction.size(), factors.size(), frequency);
    std::vector<numeric::WeibullParams> params;
    params.reserve(factors.size());
    // The pair goes in reversed, with f[1] in the position that meanSectorSamples() fills with the
    // shape 2.0.
    for (const auto& f : factors) params.push_back({f[1], f[0]});  // (scale, shape) given
    return generate(direction, params, *frequency, msg::kBadWeibullFactors);
}

SectorSamples meanSectorSamples(const std::vector<double>& direction,
                                const std::vector<double>& means,
                                const std::optional<std::vector<double>>& frequency) {
    checkLengths(direction.size(), means.size(), frequency);
    std::vector<numeric::WeibullParams> params;
    params.reserve(means.size());
    // With shape 2 the mean is scale x sqrt(pi) / 2, so a mean of 5 gives a scale of about 5.64.
    for (double m : means) params.push_back({2.0, m * 2.0 / std::sqrt(M_PI)});
    return generate(direction, params, *frequency, msg::kBadMeanValue);
}

}  // namespace zephra
