#pragma once

#include <cstddef>

#include "chart/ticks/locator.h"

namespace chart {

/// One tick per category position 0..n-1 that lies inside the view, in order.
class CategoryLocator : public Locator {
public:
    explicit CategoryLocator(std::size_t count) : m_count(count) {}
    using Locator::minorTicks;
    using Locator::ticks;
    std::vector<double> ticks(Interval view, double axisLengthIn,
                              double minSpacingIn) const override;
    std::vector<double> minorTicks(Interval, double, double) const override { return {}; }

private:
    std::size_t m_count;
};

/// The category name at each (rounded) tick position; positions outside 0..n-1 get "".
class CategoryFormatter : public Formatter {
public:
    explicit CategoryFormatter(std::vector<QString> names) : m_names(std::move(names)) {}
    std::vector<QString> labels(const std::vector<double>& ticks) const override;

private:
    std::vector<QString> m_names;
};

}  // namespace chart
