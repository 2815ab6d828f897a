/*
 * Builds n evenly spaced points from a to b, step (b - a) / (n - 1).
 */
#include "numeric/linspace.h"

#include <stdexcept>

namespace numeric {

std::vector<double> linspace(double a, double b, int n) {
    if (n < 1) throw std::invalid_argument("linspace needs at least one point");
    std::vector<double> out(static_cast<std::size_t>(n));
    out[0] = a;
    if (n == 1) return out;
    const double step = (b - a) / (n - 1);
    for (int i = 1; i < n - 1; ++i) out[static_cast<std::size_t>(i)] = a + step * i;
    // Set directly, not as a + step * (n - 1), so rounding cannot miss b.
    out.back() = b;
    return out;
}

}  // namespace numeric
