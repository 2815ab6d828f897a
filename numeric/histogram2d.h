#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace numeric {

/// Counts of a two-dimensional histogram: rows over the x edges, columns over the y edges.
struct Counts2D {
    std::size_t rows = 0;
    std::size_t cols = 0;
    std::vector<std::int64_t> counts;  ///< row-major, rows * cols entries

    std::int64_t at(std::size_t row, std::size_t col) const { return counts[row * cols + col]; }
};

/// Counts the pairs (x[k], y[k]) in one pass. Along each axis bin i holds e[i] <= v < e[i+1],
/// except the last bin, which also holds v == e.back(); pairs outside the edges of either axis,
/// or with a NaN, are not counted. Edges must be non-decreasing, may repeat and may end with
/// +infinity; with repeated edges a value goes to the last bin starting at or below it.
/// Throws std::invalid_argument when x and y differ in length, an axis has fewer than two
/// edges, or its edges decrease or hold NaN.
Counts2D histogram2d(const std::vector<double>& x, const std::vector<double>& y,
                     const std::vector<double>& xEdges, const std::vector<double>& yEdges);

}  // namespace numeric
