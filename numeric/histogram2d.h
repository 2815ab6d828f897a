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

/// A two-dimensional histogram filled in one pass, piece by piece. Along each axis bin i holds
/// e[i] <= v < e[i+1], except the last bin, which also holds v == e.back(); pairs outside the
/// edges of either axis, or with a NaN, are not counted. Edges must be non-decreasing, may
/// repeat and may end with +infinity; with repeated edges a value goes to the last bin that
/// starts at or below it.
class Histogram2d {
public:
    /// Throws std::invalid_argument when an axis has fewer than two edges, or edges that
    /// decrease or hold NaN.
    Histogram2d(std::vector<double> xEdges, std::vector<double> yEdges);

    /// Counts the pairs (x[k], y[k]) for k < n.
    void add(const double* x, const double* y, std::size_t n);

    const Counts2D& counts() const { return m_counts; }

private:
    // Finds the bin of a value along one axis: computed directly when the inner edges are evenly
    // spaced, by binary search otherwise (see the source).
    struct Axis {
        explicit Axis(std::vector<double> edges);
        std::size_t search(double v) const;

        std::vector<double> edges;
        std::size_t bins = 0;
        double lo = 0, hi = 0;
        bool uniform = false;
        double innerLo = 0, invWidth = 0;
    };

    Axis m_x;
    Axis m_y;
    Counts2D m_counts;
};

/// All pairs of x and y in one call. Throws std::invalid_argument when x and y differ in
/// length, or for unusable edges as Histogram2d.
Counts2D histogram2d(const std::vector<double>& x, const std::vector<double>& y,
                     const std::vector<double>& xEdges, const std::vector<double>& yEdges);

}  // namespace numeric
