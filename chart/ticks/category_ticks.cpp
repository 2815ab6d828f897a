#include "chart/ticks/category_ticks.h"

#include <cmath>

namespace chart {

std::vector<double> CategoryLocator::ticks(Interval view, double, double) const {
    const double lo = std::min(view.lo, view.hi);
    const double hi = std::max(view.lo, view.hi);
    std::vector<double> out;
    for (std::size_t i = 0; i < m_count; ++i) {
        const double x = static_cast<double>(i);
        if (x >= lo && x <= hi) out.push_back(x);
    }
    return out;
}

std::vector<QString> CategoryFormatter::labels(const std::vector<double>& ticks) const {
    std::vector<QString> out;
    out.reserve(ticks.size());
    for (double t : ticks) {
        const double r = std::round(t);
        if (std::isfinite(r) && r >= 0 && r < static_cast<double>(m_names.size()))
            out.push_back(m_names[static_cast<std::size_t>(r)]);
        else
            out.emplace_back();
    }
    return out;
}

}  // namespace chart
