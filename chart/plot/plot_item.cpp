/*
 * Turns a scatter's marker area option into a marker size.
 */
#include "chart/plot/plot_item.h"

#include <cmath>

#include "chart/errors.h"

namespace chart {

void markerAreaToSize(Options& o) {
    if (auto s = o.take<double>({opt::s})) {
        if (*s < 0) throw OptionError("Property 's' must not be negative");
        // Area 36 becomes size 6.
        o.set(QString::fromUtf8(opt::markersize), std::sqrt(*s));
    }
}

}  // namespace chart
