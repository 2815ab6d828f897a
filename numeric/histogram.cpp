#include "numeric/histogram.h"

#include <stdexcept>

namespace numeric {

std::vector<double> histogramEdges(const std::vector<std::vector<double>>&, int bins)
{
    if (bins < 1)
        throw std::invalid_argument("a histogram needs at least one bin");
    return {};
}

std::vector<std::int64_t> histogramCounts(const std::vector<double>&, const std::vector<double>&)
{
    return {};
}

}  // namespace numeric
