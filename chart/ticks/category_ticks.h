#pragma once

#include <cstddef>
#include <memory>

#include "chart/ticks/locator.h"

namespace chart {

/// The names of categories 0..size()-1, each made when asked for: an axis of a million
/// categories shows a few hundred names, so a source may format them on demand.
class CategoryNames {
public:
    virtual ~CategoryNames() = default;
    virtual std::size_t size() const = 0;
    /// The name of category `i` (< size()).
    virtual QString at(std::size_t i) const = 0;
};

/// Names held as a list.
std::shared_ptr<const CategoryNames> categoryList(std::vector<QString> names);

/// One tick per category position 0..n-1 that lies inside the view, in order.
class CategoryLocator : public Locator {
public:
    explicit CategoryLocator(std::size_t count) : m_count(count) {}
    using Locator::minorTicks;
    using Locator::ticks;
    std::vector<double> ticks(Interval view, double axisLengthIn,
                              double minSpacingIn) const override;
    std::vector<double> minorTicks(Interval, double, double) const override { return {}; }
    std::optional<std::size_t> categoryCount() const override { return m_count; }
    std::size_t count() const { return m_count; }

private:
    std::size_t m_count;
};

/// The category name at each (rounded) tick position; positions outside 0..n-1 get "".
class CategoryFormatter : public Formatter {
public:
    explicit CategoryFormatter(std::vector<QString> names)
        : m_names(categoryList(std::move(names))) {}
    /// A null source counts as no categories.
    explicit CategoryFormatter(std::shared_ptr<const CategoryNames> names)
        : m_names(names ? std::move(names) : categoryList({})) {}
    std::vector<QString> labels(const std::vector<double>& ticks) const override;
    const CategoryNames* categoryNames() const override { return m_names.get(); }
    const CategoryNames& names() const { return *m_names; }

private:
    std::shared_ptr<const CategoryNames> m_names;
};

}  // namespace chart
