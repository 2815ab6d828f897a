#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

namespace chart {

class CategoryNames;

/// A closed range of data values on one axis; `lo` may exceed `hi` on a reversed axis.
struct Interval {
    double lo = 0.0;
    double hi = 1.0;
};

/// Default minimum distance between two major ticks, in inches.
inline constexpr double kDefaultTickSpacingIn = 0.75;

/// Where the ticks of an axis go. Stateless: the same view and length always give the same ticks.
class Locator {
public:
    virtual ~Locator() = default;
    /// Major tick positions inside `view`, ascending, for an axis `axisLengthIn` inches long with
    /// ticks at least `minSpacingIn` inches apart (the axis raises it when labels overlap).
    virtual std::vector<double> ticks(Interval view, double axisLengthIn,
                                      double minSpacingIn) const = 0;
    /// Minor tick positions inside `view` that are not major ticks, ascending; {} when none.
    virtual std::vector<double> minorTicks(Interval view, double axisLengthIn,
                                           double minSpacingIn) const = 0;

    /// n when the ticks are the positions 0..n-1 that lie inside the view, one per category:
    /// a layout can then take any one of them by its index without asking for all; none for
    /// any other locator.
    virtual std::optional<std::size_t> categoryCount() const { return std::nullopt; }

    std::vector<double> ticks(Interval view, double axisLengthIn) const {
        return ticks(view, axisLengthIn, kDefaultTickSpacingIn);
    }
    std::vector<double> minorTicks(Interval view, double axisLengthIn) const {
        return minorTicks(view, axisLengthIn, kDefaultTickSpacingIn);
    }
};

/// What the ticks of an axis say. Sees all ticks at once so that one precision serves the axis.
class Formatter {
public:
    virtual ~Formatter() = default;
    /// One label per tick, in order.
    virtual std::vector<QString> labels(const std::vector<double>& ticks) const = 0;
    /// Text shown once at the end of the axis (an offset or exponent such as "1e6" or "+1.5e3",
    /// or the date of a sub-day axis); empty when the labels stand on their own.
    virtual QString offsetText(const std::vector<double>& ticks) const {
        (void)ticks;
        return {};
    }
    /// The names of positions 0..size()-1 when the labels are those names, each made when
    /// asked for; none for any other formatter.
    virtual const CategoryNames* categoryNames() const { return nullptr; }
};

}  // namespace chart
