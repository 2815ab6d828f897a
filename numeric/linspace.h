#pragma once

#include <vector>

namespace numeric {

/// `n` evenly spaced values from `a` to `b`; the last one is exactly `b`, and `n == 1` gives {a}.
/// Throws std::invalid_argument when n < 1.
std::vector<double> linspace(double a, double b, int n);

}  // namespace numeric
