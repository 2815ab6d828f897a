#pragma once

#include <QString>
#include <cstddef>
#include <vector>

namespace chart {

/// One named data series.
struct Series {
    QString label;
    std::vector<double> values;
};

/// The values of all the series together.
inline std::size_t valueCount(const std::vector<Series>& series) {
    std::size_t n = 0;
    for (const Series& s : series) n += s.values.size();
    return n;
}

}  // namespace chart
