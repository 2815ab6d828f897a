/*
 * Fits a Weibull distribution to positive values by maximum likelihood, evaluates its density and
 * draws from it. weibullFit solves ShapeEquation for the shape with Boost, starting from a guess
 * based on the spread of the logs, then takes the scale in closed form. Draws come from one
 * process-wide engine behind a mutex, which seedRandom reseeds.
 */
#include "numeric/weibull.h"

#include <algorithm>
#include <boost/math/distributions/weibull.hpp>
#include <boost/math/tools/roots.hpp>
#include <cmath>
#include <limits>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>

namespace numeric {
namespace {

void checkParams(WeibullParams p) {
    // Written as a negated conjunction so that NaN, failing every comparison, is rejected too.
    if (!(p.shape > 0.0 && std::isfinite(p.shape) && p.scale > 0.0 && std::isfinite(p.scale)))
        throw std::domain_error("Weibull shape and scale must be positive finite numbers");
}

// The derivative of the profile log-likelihood in k, divided by n:
//   g(k) = 1/k + mean(ln v) - sum(v^k ln v) / sum(v^k).
// With d = ln v - max(ln v) <= 0 it reads 1/k + mean(d) - sum(e^(k d) d) / sum(e^(k d)), whose
// powers cannot overflow. g falls strictly from +infinity towards mean(d) < 0, so it has one
// root, the maximum-likelihood shape.
class ShapeEquation {
public:
    explicit ShapeEquation(const std::vector<double>& values) {
        if (values.empty()) throw std::domain_error("a Weibull fit needs at least one value");
        m_d.resize(values.size());
        double maxLog = -std::numeric_limits<double>::infinity();
        double minLog = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < values.size(); ++i) {
            const double v = values[i];
            // Rejects zero, negatives, NaN and +infinity, which lies above max.
            if (!(v > 0.0 && v <= std::numeric_limits<double>::max()))
                throw std::domain_error("a Weibull fit needs positive finite values, not " +
                                        std::to_string(v));
            m_d[i] = std::log(v);
            maxLog = std::max(maxLog, m_d[i]);
            minLog = std::min(minLog, m_d[i]);
        }
        // With all logs equal every d is 0 and g(k) is just 1/k, which has no root.
        if (minLog == maxLog)
            throw std::domain_error("a Weibull fit needs values that are not all equal");
        m_maxLog = maxLog;
        double sum = 0.0, sumSq = 0.0;
        for (double& d : m_d) {
            // Every d <= 0 keeps exp(k d) <= 1, and the largest value gets d = 0, so s0 is at
            // least 1.
            d -= maxLog;
            sum += d;
            sumSq += d * d;
        }
        const double n = static_cast<double>(m_d.size());
        m_meanD = sum / n;
        // The clamp keeps a slightly negative variance from rounding out of sqrt.
        m_sdD = std::sqrt(std::max(0.0, sumSq / n - m_meanD * m_meanD));
    }

    double operator()(double k) const {
        double s0 = 0.0, s1 = 0.0;
        for (double d : m_d) {
            const double e = std::exp(k * d);
            s0 += e;
            s1 += e * d;
        }
        return 1.0 / k + m_meanD - s1 / s0;
    }

    /// The scale that maximises the likelihood for shape k: (mean of v^k)^(1/k).
    double scale(double k) const {
        double s0 = 0.0;
        for (double d : m_d) s0 += std::exp(k * d);
        // exp(maxLog) * (mean of e^(k d))^(1/k) equals (mean of v^k)^(1/k) without ever forming
        // v^k.
        return std::exp(m_maxLog + std::log(s0 / static_cast<double>(m_d.size())) / k);
    }

    /// A first guess from the spread of ln v, whose standard deviation is pi / (k sqrt 6).
    double guess() const {
        const double k = M_PI / (std::sqrt(6.0) * m_sdD);
        return std::isfinite(k) && k > 0.0 ? k : 1.0;
    }

private:
    std::vector<double> m_d;
    double m_maxLog = 0.0;
    double m_meanD = 0.0;
    double m_sdD = 0.0;
};

struct Generator {
    std::mutex mutex;
    // Seeded once from std::random_device, on the first call of generator().
    std::mt19937_64 engine{std::random_device{}()};
};

Generator& generator() {
    static Generator g;
    return g;
}

}  // namespace

WeibullParams weibullFit(const std::vector<double>& values) {
    const ShapeEquation g(values);
    // Passed in as the cap and overwritten with the count used, so 1000 means the cap ran out.
    std::uintmax_t iterations = 1000;
    // The bracket grows or shrinks by 2 from the guess; false tells the solver g falls.
    const auto [a, b] = boost::math::tools::bracket_and_solve_root(
        g, g.guess(), 2.0, false, boost::math::tools::eps_tolerance<double>(50), iterations);
    if (iterations >= 1000) throw std::domain_error("the Weibull fit did not converge");
    const double k = a + (b - a) / 2.0;
    return {k, g.scale(k)};
}

double weibullPdf(double x, WeibullParams p) {
    checkParams(p);
    if (std::isnan(x)) return x;
    if (x < 0.0 || std::isinf(x)) return 0.0;
    // At 0 the density is 0 for shape above 1, 1 / scale for shape 1 (scale 2 gives 0.5) and
    // infinite below 1.
    if (x == 0.0) {
        if (p.shape > 1.0) return 0.0;
        return p.shape == 1.0 ? 1.0 / p.scale : std::numeric_limits<double>::infinity();
    }
    return boost::math::pdf(boost::math::weibull_distribution<double>(p.shape, p.scale), x);
}

std::vector<double> weibullPdf(const std::vector<double>& xs, WeibullParams p) {
    // Checked up front so bad parameters throw even when xs is empty.
    checkParams(p);
    std::vector<double> out;
    out.reserve(xs.size());
    for (double x : xs) out.push_back(weibullPdf(x, p));
    return out;
}

void appendWeibullDraws(std::vector<double>& out, std::size_t count, WeibullParams p) {
    checkParams(p);
    out.reserve(out.size() + count);
    std::weibull_distribution<double> dist(p.shape, p.scale);
    Generator& g = generator();
    // Held for the whole loop, so one call's draws are consecutive outputs of the engine.
    const std::lock_guard<std::mutex> lock(g.mutex);
    for (std::size_t i = 0; i < count; ++i) out.push_back(dist(g.engine));
}

void seedRandom(std::uint64_t seed) {
    Generator& g = generator();
    const std::lock_guard<std::mutex> lock(g.mutex);
    g.engine.seed(seed);
}

}  // namespace numeric
