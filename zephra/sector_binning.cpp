/*
 * Sets up the value bins and the direction sectors of a rose and finds the cell a sample falls in.
 * takeSectorBinning reads the value edges and the sector count from the options, and leaves blowto
 * as constructed. countSectors hands a binning to histogram. CellFinder keeps a copy and looks up
 * one direction or value at a time by the count's rules.
 */
#include "zephra/sector_binning.h"

#include <algorithm>
#include <utility>

#include "zephra/plot_prep.h"

namespace zephra {

namespace {
constexpr int kDefaultEdges = 6;
}  // namespace

SectorBinning takeSectorBinning(Options& options, const std::vector<double>& var) {
    SectorBinning binning;
    // An integer asks for that many even edges over var; a list is taken as the edges themselves.
    if (options.holds<int>({opt::bins}))
        binning.edges = evenEdges(var, *options.take<int>({opt::bins}));
    else if (auto edges = options.take<std::vector<double>>({opt::bins}))
        binning.edges = std::move(*edges);
    else
        binning.edges = evenEdges(var, kDefaultEdges);
    binning.nsector = options.take<int>({opt::nsector}).value_or(NSECTOR_DEFAULT);
    return binning;
}

SectorHistogram countSectors(const SectorBinning& binning, const std::vector<double>& direction,
                             const std::vector<double>& var, bool normed) {
    return histogram(direction, var, binning.edges, binning.nsector, normed, binning.blowto);
}

CellFinder::CellFinder(SectorBinning binning) : m_binning(std::move(binning)) {
    // Run once before the direction edges are built, so the lookups below do no checking of their
    // own.
    checkBinning(m_binning.edges, m_binning.nsector);
    m_directionEdges = directionCountEdges(m_binning.nsector);
}

std::optional<std::size_t> CellFinder::sector(double deg) const {
    // The same sum as the count's: d + 180, less a full turn from 360 on.
    if (m_binning.blowto) {
        deg += 180.0;
        if (deg >= 360.0) deg -= 360.0;
    }
    const std::vector<double>& edges = m_directionEdges;
    // NaN fails both comparisons and is refused.
    if (!(deg >= edges.front() && deg <= edges.back())) return std::nullopt;
    // Each bin holds its lower edge, the last its upper one too; the last bin is north again.
    const std::size_t bins = edges.size() - 1;
    const auto k =
        static_cast<std::size_t>(std::upper_bound(edges.begin(), edges.end(), deg) - edges.begin());
    // The min keeps a direction equal to the last edge in the last bin.
    const std::size_t bin = std::min(k - 1, bins - 1);
    // The last bin wraps round to north, so it counts as sector 0.
    return bin == bins - 1 ? 0 : bin;
}

std::optional<std::size_t> CellFinder::bin(double value) const {
    const std::vector<double>& edges = m_binning.edges;
    // A value at or above the last edge gets index edges.size() - 1.
    if (!(value >= edges.front())) return std::nullopt;
    return static_cast<std::size_t>(std::upper_bound(edges.begin(), edges.end(), value) -
                                    edges.begin()) -
           1;
}

}  // namespace zephra
