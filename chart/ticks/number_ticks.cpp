#include "chart/ticks/number_ticks.h"

#include <algorithm>
#include <cmath>

#include "chart/ticks/nice_steps.h"

namespace chart {
namespace {

using ticks_detail::Step;

bool usable(Interval view, double& lo, double& hi) {
    lo = std::min(view.lo, view.hi);
    hi = std::max(view.lo, view.hi);
    return std::isfinite(lo) && std::isfinite(hi);
}

Step finer(Step s) {
    if (s.mantissa == 1.0) return {5.0, s.exponent - 1};
    if (s.mantissa == 2.5) return {2.0, s.exponent};
    if (s.mantissa == 5.0) return {2.5, s.exponent};
    return {1.0, s.exponent};
}

// The step for at most `intervals` intervals, made finer where that leaves fewer than two ticks
// (a short axis or a view between two multiples): an axis always gets a scale.
Step majorStep(double lo, double hi, int intervals) {
    double raw = (hi - lo) / intervals;
    if (!std::isfinite(raw))  // the span itself overflows, e.g. -1e308 .. 1e308
        raw = hi / intervals - lo / intervals;
    Step step = ticks_detail::niceStepAtLeast(raw);
    // A step of at most a third of the span always leaves two multiples in the view.
    for (int i = 0; i < 6 && ticks_detail::multiplesIn(lo, hi, step, 3).size() < 2; ++i)
        step = finer(step);
    return step;
}

// Smallest number of decimals that writes x to within tol.
int decimalsFor(double x, double tol) {
    if (!std::isfinite(x)) return 0;
    for (int d = 0; d < 15; ++d) {
        const double p = std::pow(10.0, d);
        const double y = x * p;
        if (std::abs(y - std::round(y)) <= tol * p) return d;
    }
    return 15;
}

// "1e6", "1.5e3", "-2.25e-7": the shortest mantissa with at most 12 significant digits.
QString sciText(double x) {
    if (x == 0.0) return QStringLiteral("0");
    int e = static_cast<int>(std::floor(std::log10(std::abs(x))));
    double m = x / std::pow(10.0, e);
    if (std::abs(m) >= 9.9999999999995) {
        m /= 10.0;
        ++e;
    } else if (std::abs(m) < 1.0) {
        m *= 10.0;
        --e;
    }
    return QString::number(m, 'g', 12) + QLatin1Char('e') + QString::number(e);
}

// How one axis writes its numbers: label = (t - offset) / 10^scaleExp with `decimals` decimals.
struct NumberFormat {
    double offset = 0.0;
    int scaleExp = 0;
    int decimals = 0;
    double step = 0.0;  // spacing of the written values, 0 for a single tick
};

NumberFormat chooseFormat(const std::vector<double>& ticks) {
    NumberFormat f;
    double tmin = 0.0, tmax = 0.0, step = 0.0;
    bool any = false;
    double prev = 0.0;
    bool havePrev = false;
    for (double t : ticks) {
        if (!std::isfinite(t)) continue;
        tmin = any ? std::min(tmin, t) : t;
        tmax = any ? std::max(tmax, t) : t;
        any = true;
        if (havePrev) {
            const double d = std::abs(t - prev);
            if (d > 0.0 && std::isfinite(d) && (step == 0.0 || d < step)) step = d;
        }
        prev = t;
        havePrev = true;
    }
    if (!any) return f;

    const double range = tmax - tmin;
    const double maxAbs = std::max(std::abs(tmin), std::abs(tmax));
    const double minAbs = std::min(std::abs(tmin), std::abs(tmax));

    // An offset when the ticks share many leading digits that would repeat on every label.
    if (step > 0.0 && std::isfinite(range) && (tmin > 0.0 || tmax < 0.0)) {
        const double digits = std::floor(std::log10(maxAbs)) - std::floor(std::log10(step)) + 1.0;
        const double width = std::max(range, step);
        if (digits > 6.0 && minAbs / width >= 10.0) {
            // The tolerance keeps a width of 0.0999999 (0.1 after rounding) in the decade of 0.1.
            const double p = std::pow(10.0, std::floor(std::log10(width) + 1e-6) + 1.0);
            const double offset = tmin > 0.0 ? std::floor(tmin / p) * p : std::ceil(tmax / p) * p;
            if (std::isfinite(offset) && offset != 0.0) f.offset = offset;
        }
    }

    const double valueMax =
        f.offset != 0.0 ? std::max(std::abs(tmin - f.offset), std::abs(tmax - f.offset)) : maxAbs;
    if (valueMax >= 1e6 || (valueMax > 0.0 && valueMax < 1e-2))
        f.scaleExp = static_cast<int>(std::floor(std::log10(valueMax)));

    const double scale = std::pow(10.0, f.scaleExp);
    f.step = step / scale;
    if (f.step > 0.0) {
        const double tol = f.step * 1e-6;
        f.decimals = decimalsFor(f.step, tol);
        for (double t : ticks)
            if (std::isfinite(t))
                f.decimals = std::max(f.decimals, decimalsFor((t - f.offset) / scale, tol));
    } else {
        const double v = (tmin - f.offset) / scale;
        f.decimals = std::min(12, decimalsFor(v, std::abs(v) * 1e-12));
    }
    return f;
}

}  // namespace

std::vector<double> NumberLocator::ticks(Interval view, double axisLengthIn,
                                         double minSpacingIn) const {
    double lo, hi;
    if (!usable(view, lo, hi)) return {};
    if (lo == hi) return {lo};
    const int n = ticks_detail::maxIntervals(axisLengthIn, minSpacingIn);
    return ticks_detail::multiplesIn(lo, hi, majorStep(lo, hi, n), n + 2);
}

std::vector<double> NumberLocator::minorTicks(Interval view, double axisLengthIn,
                                              double minSpacingIn) const {
    double lo, hi;
    if (!usable(view, lo, hi) || lo == hi) return {};
    const int n = ticks_detail::maxIntervals(axisLengthIn, minSpacingIn);
    const Step major = majorStep(lo, hi, n);
    // 1 -> 5 x 0.2, 2 -> 4 x 0.5, 2.5 -> 5 x 0.5, 5 -> 5 x 1 (mantissas, same power of ten).
    Step minor{2.0, major.exponent - 1};
    int parts = 5;
    if (major.mantissa == 2.0) {
        minor = {5.0, major.exponent - 1};
        parts = 4;
    } else if (major.mantissa == 2.5) {
        minor = {5.0, major.exponent - 1};
    } else if (major.mantissa == 5.0) {
        minor = {1.0, major.exponent};
    }
    return ticks_detail::multiplesIn(lo, hi, minor, (n + 2) * parts, parts);
}

double NumberLocator::niceStep(double span, int maxIntervals) {
    return ticks_detail::niceStepAtLeast(std::abs(span) / std::max(1, maxIntervals)).value();
}

std::vector<QString> NumberFormatter::labels(const std::vector<double>& ticks) const {
    const NumberFormat f = chooseFormat(ticks);
    const double scale = std::pow(10.0, f.scaleExp);
    std::vector<QString> out;
    out.reserve(ticks.size());
    for (double t : ticks) {
        if (!std::isfinite(t)) {
            out.emplace_back();
            continue;
        }
        double v = (t - f.offset) / scale;
        if (std::abs(v) < f.step * 1e-9) v = 0.0;
        QString s = QString::number(v, 'f', f.decimals);
        if (s.startsWith(QLatin1Char('-')) &&
            s.count(QLatin1Char('0')) == s.size() - 1 - (f.decimals > 0))
            s.remove(0, 1);  // "-0.00" after rounding
        out.push_back(s);
    }
    return out;
}

QString NumberFormatter::offsetText(const std::vector<double>& ticks) const {
    const NumberFormat f = chooseFormat(ticks);
    QString text;
    if (f.scaleExp != 0) text = QStringLiteral("1e") + QString::number(f.scaleExp);
    if (f.offset != 0.0) {
        if (!text.isEmpty()) text += QLatin1Char(' ');
        text += (f.offset > 0.0 ? QStringLiteral("+") : QString()) + sciText(f.offset);
    }
    return text;
}

}  // namespace chart
