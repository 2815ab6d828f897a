#include "numeric/histogram2d.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace numeric {
namespace {

// Finds the bin of a value along one axis. When the inner edges e[1] .. e[n-1] are evenly
// spaced (equal-width bins, also when the first bin is narrower or the last edge is +infinity)
// the bin is computed directly and then moved until the edges themselves agree, so that a value
// on an edge lands exactly where a binary search would put it. Otherwise it is a binary search.
class AxisIndex {
public:
    explicit AxisIndex(const std::vector<double>& edges) : m_edges(edges) {
        if (edges.size() < 2)
            throw std::invalid_argument("a histogram axis needs at least two edges");
        for (std::size_t i = 1; i < edges.size(); ++i)
            if (!(edges[i - 1] <= edges[i]))  // decreasing, or NaN
                throw std::invalid_argument("histogram edges must be non-decreasing numbers");
        m_bins = edges.size() - 1;
        m_lo = edges.front();
        m_hi = edges.back();

        // The inner run e[1] .. e[bins-1] must hold at least two bins to be worth indexing.
        if (m_bins >= 4) {
            const double first = edges[1];
            const double last = edges[m_bins - 1];
            const double span = static_cast<double>(m_bins - 2);
            m_width = (last - first) / span;
            m_uniform = m_width > 0.0 && std::isfinite(m_width);
            for (std::size_t i = 2; m_uniform && i < m_bins - 1; ++i)
                m_uniform = std::abs(edges[i] - (first + m_width * static_cast<double>(i - 1))) <=
                            m_width * 1e-6;
            m_innerLo = first;
            m_innerHi = last;
        }
    }

    /// Bin of v, or kNone when v lies outside the edges or is NaN.
    std::size_t bin(double v) const {
        if (!(v >= m_lo && v <= m_hi)) return kNone;
        if (m_uniform) {
            if (v < m_innerLo) return 0;
            if (v >= m_innerHi) return m_bins - 1;
            const double pos = (v - m_innerLo) / m_width;
            std::size_t b = 1 + std::min(static_cast<std::size_t>(pos), m_bins - 3);
            while (v < m_edges[b]) --b;
            while (v >= m_edges[b + 1]) ++b;
            return b;
        }
        // Last edge at or below v; v == e.back() belongs to the last bin.
        const auto it = std::upper_bound(m_edges.begin(), m_edges.end(), v);
        return std::min(static_cast<std::size_t>(it - m_edges.begin()) - 1, m_bins - 1);
    }

    std::size_t bins() const { return m_bins; }

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

private:
    const std::vector<double>& m_edges;
    std::size_t m_bins = 0;
    double m_lo = 0, m_hi = 0;
    bool m_uniform = false;
    double m_width = 0, m_innerLo = 0, m_innerHi = 0;
};

}  // namespace

Counts2D histogram2d(const std::vector<double>& x, const std::vector<double>& y,
                     const std::vector<double>& xEdges, const std::vector<double>& yEdges) {
    if (x.size() != y.size()) throw std::invalid_argument("histogram2d: x and y differ in length");
    const AxisIndex xi(xEdges);
    const AxisIndex yi(yEdges);

    Counts2D out;
    out.rows = xi.bins();
    out.cols = yi.bins();
    out.counts.assign(out.rows * out.cols, 0);
    std::int64_t* counts = out.counts.data();
    const std::size_t cols = out.cols;
    const std::size_t n = x.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t r = xi.bin(x[k]);
        if (r == AxisIndex::kNone) continue;
        const std::size_t c = yi.bin(y[k]);
        if (c == AxisIndex::kNone) continue;
        ++counts[r * cols + c];
    }
    return out;
}

}  // namespace numeric
