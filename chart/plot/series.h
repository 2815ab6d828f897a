#pragma once

#include <QString>
#include <vector>

namespace chart {

/// One named data series.
struct Series {
    QString label;
    std::vector<double> values;
};

}  // namespace chart
