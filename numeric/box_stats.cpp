#include "numeric/box_stats.h"

#include <limits>

namespace numeric {

BoxStats boxStats(const std::vector<double>&)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {nan, nan, nan, nan, nan, nan, {}, 0};
}

}  // namespace numeric
