#include "numeric/histogram2d.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace numeric {
// When the inner edges e[1] .. e[bins-1] are evenly spaced (equal-width bins, also when the
// first bin has another width or the last edge is +infinity), the bin is estimated from the
// position of v on that grid, clamped to the axis, and then moved until the edges themselves
// agree: a value on an edge lands exactly where a binary search would put it, and the estimate
// needs no branch that depends on the data. Otherwise it is a binary search.
Histogram2d::Axis::Axis(std::vector<double> e) : edges(std::move(e)) {
    if (edges.size() < 2) throw std::invalid_argument("a histogram axis needs at least two edges");
    for (std::size_t i = 1; i < edges.size(); ++i)
        if (!(edges[i - 1] <= edges[i]))  // decreasing, or NaN
            throw std::invalid_argument("histogram edges must be non-decreasing numbers");
    bins = edges.size() - 1;
    lo = edges.front();
    hi = edges.back();

    // The inner run must hold at least two bins to be worth indexing.
    if (bins >= 4) {
        const double first = edges[1];
        const double width = (edges[bins - 1] - first) / static_cast<double>(bins - 2);
        uniform = width > 0.0 && std::isfinite(width);
        for (std::size_t i = 2; uniform && i < bins - 1; ++i)
            uniform =
                std::abs(edges[i] - (first + width * static_cast<double>(i - 1))) <= width * 1e-6;
        innerLo = first;
        invWidth = 1.0 / width;
        uniform = uniform && std::isfinite(invWidth);
    }
}

std::size_t Histogram2d::Axis::search(double v) const {
    // The last edge at or below v; v == e.back() belongs to the last bin.
    const auto it = std::upper_bound(edges.begin(), edges.end(), v);
    return std::min(static_cast<std::size_t>(it - edges.begin()) - 1, bins - 1);
}

namespace {

// What the counting loop reads of an axis, copied into locals so that the compiler can keep it
// in registers: the counts it writes could otherwise alias these members.
struct Lookup {
    const double* e;
    std::size_t last;  // bins - 1
    double lo, hi, innerLo, invWidth, maxPos;
    bool uniform;

    explicit Lookup(const std::vector<double>& edges, bool even, double first, double inv)
        : e(edges.data()),
          last(edges.size() - 2),
          lo(edges.front()),
          hi(edges.back()),
          innerLo(first),
          invWidth(inv),
          maxPos(static_cast<double>(edges.size() - 2)),
          uniform(even) {}

    bool inRange(double v) const { return v >= lo && v <= hi; }  // false for NaN

    // For a value in range on an even axis. The position on the inner grid is shifted by one
    // bin and clamped, so that below e[1] is bin 0 and at or above e[bins-1] the last bin.
    // Edges even to within a millionth of a bin and rounding put it at most one bin off next to
    // an edge; one step each way, without branches, brings it where a binary search would.
    std::size_t evenBin(double v) const {
        double pos = (v - innerLo) * invWidth + 1.0;
        pos = pos > 0.0 ? pos : 0.0;
        pos = pos < maxPos ? pos : maxPos;
        auto b = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(pos));
        b -= static_cast<std::size_t>(v < e[b]);
        b += static_cast<std::size_t>(v >= e[b + 1]);
        return b < last ? b : last;  // v == e.back() stays in the last bin
    }
};

}  // namespace

Histogram2d::Histogram2d(std::vector<double> xEdges, std::vector<double> yEdges)
    : m_x(std::move(xEdges)), m_y(std::move(yEdges)) {
    m_counts.rows = m_x.bins;
    m_counts.cols = m_y.bins;
    m_counts.counts.assign(m_counts.rows * m_counts.cols, 0);
}

void Histogram2d::add(const double* x, const double* y, std::size_t n) {
    const Lookup xl(m_x.edges, m_x.uniform, m_x.innerLo, m_x.invWidth);
    const Lookup yl(m_y.edges, m_y.uniform, m_y.innerLo, m_y.invWidth);
    std::int64_t* counts = m_counts.counts.data();
    const std::size_t cols = m_counts.cols;
    for (std::size_t k = 0; k < n; ++k) {
        const double xv = x[k], yv = y[k];
        if (!(xl.inRange(xv) && yl.inRange(yv))) continue;
        const std::size_t r = xl.uniform ? xl.evenBin(xv) : m_x.search(xv);
        const std::size_t c = yl.uniform ? yl.evenBin(yv) : m_y.search(yv);
        ++counts[r * cols + c];
    }
}

Counts2D histogram2d(const std::vector<double>& x, const std::vector<double>& y,
                     const std::vector<double>& xEdges, const std::vector<double>& yEdges) {
    if (x.size() != y.size()) throw std::invalid_argument("histogram2d: x and y differ in length");
    Histogram2d h(xEdges, yEdges);
    h.add(x.data(), y.data(), x.size());
    return h.counts();
}

}  // namespace numeric
