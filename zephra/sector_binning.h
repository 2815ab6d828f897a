#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "zephra/constants.h"
#include "zephra/histogram.h"
#include "zephra/options.h"

namespace zephra {

/// The cells a rose sorts samples into: value bins by direction sectors, as histogram() counts.
struct SectorBinning {
    std::vector<double> edges;      ///< lower edges of the value bins; the last bin is open
    int nsector = NSECTOR_DEFAULT;  ///< sector j is centred on j 360 / nsector compass degrees
    bool blowto = false;            ///< each sample under the direction it blows to

    std::size_t nbins() const { return edges.size(); }
};

/// Takes `bins` (a count of edges spread over the finite values of `var`, default 6, or the
/// edges as given) and `nsector` (default 16) out of `options`; throws as evenEdges().
SectorBinning takeSectorBinning(Options& options, const std::vector<double>& var);

/// The sector table of the samples (direction[k] in compass degrees, var[k]): histogram().
SectorHistogram countSectors(const SectorBinning& binning, const std::vector<double>& direction,
                             const std::vector<double>& var, bool normed);

/// The cell of one sample at a time, as countSectors() counts it.
class CellFinder {
public:
    /// Throws InvalidValueError for a binning that histogram() refuses.
    explicit CellFinder(SectorBinning binning);

    /// The sector of compass direction `deg`; none outside every sector or for NaN.
    std::optional<std::size_t> sector(double deg) const;
    /// The value bin of `value`; none below the first edge or for NaN.
    std::optional<std::size_t> bin(double value) const;
    const SectorBinning& binning() const { return m_binning; }

private:
    SectorBinning m_binning;
    std::vector<double> m_directionEdges;  // directionCountEdges(nsector)
};

}  // namespace zephra
