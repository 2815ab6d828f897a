#include "zephra/histogram.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "base/fork_join.h"
#include "numeric/histogram2d.h"
#include "zephra/errors.h"

namespace zephra {

namespace {

// Above this many samples the counting is split over two cores.
constexpr std::size_t kSplitAbove = std::size_t{1} << 16;

// Counts the samples under the opposite directions, a piece at a time, so the caller's array
// stays as it is without a second copy of it in memory.
void countBlowingTo(numeric::Histogram2d& count, const double* var, const double* direction,
                    std::size_t n) {
    constexpr std::size_t kPiece = 4096;
    const double fullTurn = 360.0;
    std::uint64_t fullTurnBits;
    std::memcpy(&fullTurnBits, &fullTurn, sizeof fullTurn);
    double shifted[kPiece];
    for (std::size_t start = 0; start < n; start += kPiece) {
        const std::size_t len = std::min(kPiece, n - start);
        for (std::size_t k = 0; k < len; ++k) {
            // d - 360 where d >= 360, as a mask: a branch here would be a coin toss.
            const double d = direction[start + k] + 180.0;
            const std::uint64_t mask = 0 - static_cast<std::uint64_t>(d >= 360.0);
            const std::uint64_t bits = fullTurnBits & mask;
            double turn;
            std::memcpy(&turn, &bits, sizeof turn);
            shifted[k] = d - turn;
        }
        count.add(var + start, shifted, len);
    }
}

}  // namespace

void checkHistogramArguments(const std::vector<double>& direction, const std::vector<double>& var,
                             const std::vector<double>& bins, int nsector) {
    if (var.size() != direction.size()) throw InvalidValueError(msg::kVarDirectionLength);
    checkBinning(bins, nsector);
}

void checkBinning(const std::vector<double>& bins, int nsector) {
    if (nsector < 1) throw InvalidValueError(msg::kNsectorBelowOne);
    if (bins.empty()) throw InvalidValueError(msg::kNoBins);
    for (std::size_t i = 1; i < bins.size(); ++i)
        if (!(bins[i - 1] <= bins[i])) throw InvalidValueError(msg::kBinsNotSorted);
    if (std::isnan(bins.front())) throw InvalidValueError(msg::kBinsNotSorted);
}

std::vector<double> directionCountEdges(int nsector) {
    const double w = 360.0 / nsector;
    // Each computed on its own, so that no rounding piles up.
    std::vector<double> edges(static_cast<std::size_t>(nsector) + 2);
    for (std::size_t k = 0; k < edges.size(); ++k) edges[k] = -w / 2 + static_cast<double>(k) * w;
    edges.front() = 0.0;
    return edges;
}

SectorHistogram histogram(const std::vector<double>& direction, const std::vector<double>& var,
                          const std::vector<double>& bins, int nsector, bool normed, bool blowto) {
    checkHistogramArguments(direction, var, bins, nsector);

    const auto n = static_cast<std::size_t>(nsector);
    // [0, w/2) is north, and so is [360 - w/2, 360 + w/2], the extra last column folded into
    // column 0 below.
    const std::vector<double> dirBins = directionCountEdges(nsector);

    // Sector start directions: 360 - w/2 for the sector around north, then w/2, 3w/2, ...
    SectorHistogram out;
    out.dir.assign(dirBins.begin(), dirBins.begin() + static_cast<std::ptrdiff_t>(n));
    out.dir.front() = dirBins[n];

    out.bins = bins;
    out.bins.push_back(std::numeric_limits<double>::infinity());

    // Counted in pieces (two for a large input, each on its own core) whose counts add up.
    const std::size_t samples = direction.size();
    const std::size_t pieces = samples >= kSplitAbove ? 2 : 1;
    std::vector<numeric::Histogram2d> parts(pieces, numeric::Histogram2d(out.bins, dirBins));
    base::forEachIndex(pieces, [&](std::size_t p) {
        const std::size_t begin = samples * p / pieces, end = samples * (p + 1) / pieces;
        if (blowto)
            countBlowingTo(parts[p], var.data() + begin, direction.data() + begin, end - begin);
        else
            parts[p].add(var.data() + begin, direction.data() + begin, end - begin);
    });
    const auto count = [&parts](std::size_t i, std::size_t j) {
        std::int64_t c = 0;
        for (const numeric::Histogram2d& h : parts) c += h.counts().at(i, j);
        return c;
    };

    const std::size_t nbins = bins.size();
    out.table.assign(nbins, std::vector<double>(n, 0.0));
    double total = 0.0;
    for (std::size_t i = 0; i < nbins; ++i) {
        for (std::size_t j = 0; j < n; ++j) out.table[i][j] = static_cast<double>(count(i, j));
        out.table[i][0] += static_cast<double>(count(i, n));
        for (double c : out.table[i]) total += c;
    }
    if (normed && total > 0.0)
        for (auto& row : out.table)
            for (double& c : row) c = c * 100.0 / total;
    return out;
}

}  // namespace zephra
