/*
 * Turns whole positions 0..n-1 into category ticks and names. CategoryLocator lists each integer
 * position inside the view. CategoryFormatter rounds each tick back to an index and asks its
 * CategoryNames source for that name, and categoryList gives a source backed by a vector.
 */
#include "chart/ticks/category_ticks.h"

#include <cmath>

namespace chart {

namespace {
class CategoryList : public CategoryNames {
public:
    explicit CategoryList(std::vector<QString> names) : m_names(std::move(names)) {}
    std::size_t size() const override { return m_names.size(); }
    QString at(std::size_t i) const override { return m_names[i]; }

private:
    std::vector<QString> m_names;
};
}  // namespace

std::shared_ptr<const CategoryNames> categoryList(std::vector<QString> names) {
    return std::make_shared<CategoryList>(std::move(names));
}

std::vector<double> CategoryLocator::ticks(Interval view, double, double) const {
    if (std::isnan(view.lo) || std::isnan(view.hi)) return {};
    const double lo = std::max(0.0, std::ceil(std::min(view.lo, view.hi)));
    const double hi = std::max(view.lo, view.hi);
    std::vector<double> out;
    if (!(lo <= hi) || m_count == 0) return out;
    // Example: a view of 1.5..4.2 with 3 categories gives lo 2 and last min(4, 2) = 2, so one tick
    // at 2. Negative positions are cut off by the max with 0 above, and a reversed view is ordered
    // by the min and max.
    const double last = std::min(std::floor(hi), static_cast<double>(m_count - 1));
    for (double x = lo; x <= last; x += 1.0) out.push_back(x);
    return out;
}

std::vector<QString> CategoryFormatter::labels(const std::vector<double>& ticks) const {
    std::vector<QString> out;
    out.reserve(ticks.size());
    for (double t : ticks) {
        const double r = std::round(t);
        if (std::isfinite(r) && r >= 0 && r < static_cast<double>(m_names->size()))
            out.push_back(m_names->at(static_cast<std::size_t>(r)));
        else
            out.emplace_back();
    }
    return out;
}

}  // namespace chart
