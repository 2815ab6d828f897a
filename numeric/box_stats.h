#pragma once

#include <cstddef>
#include <vector>

namespace numeric {

/// Five-number summary of one series for a box plot.
struct BoxStats {
    double q1;  ///< quartiles by linear interpolation between order statistics
    double median;
    double q3;
    double mean;
    double whiskerLow;             ///< lowest data value >= q1 - 1.5 IQR
    double whiskerHigh;            ///< highest data value <= q3 + 1.5 IQR
    std::vector<double> outliers;  ///< values beyond the whiskers, ascending
    std::size_t count;             ///< number of non-NaN values used
};

/// Box statistics of the non-NaN values; no value gives count 0 and NaN everywhere else.
BoxStats boxStats(const std::vector<double>& values);

}  // namespace numeric
