#pragma once

#include <QColor>
#include <cstddef>
#include <optional>
#include <vector>

#include "zephra/histogram.h"
#include "zephra/options.h"
#include "zephra/rose_summary.h"
#include "zephra/sector_binning.h"

namespace zephra {

/// How the calm disc of a rose looks.
struct CalmLook {
    std::optional<QColor> color;  ///< opaque; unset: CALM_CIRCLE_COLOR, translucent
    bool label = false;           ///< the calm share written at the disc's centre
    bool percent = false;         ///< the calm count is a percentage
};

/// A wind rose before anything is drawn: what its samples and options say, and nothing else.
struct RosePlan {
    SectorBinning binning;
    std::vector<QColor> colors;  ///< one per value bin, in bin order
    std::vector<double> angles;  ///< sector centre angles, plot radians (north pi/2, clockwise)
    SectorHistogram histogram;   ///< the sector table (a wind-rose area keeps it as _info)
    std::optional<double> calm_count;  ///< calms (a percentage when normed); none without a limit
    CalmLook calmLook;
    RoseSummary summary;  ///< what the samples say, for a footnote
    Options rest;         ///< the options the plan did not take: the mode's and the items'

    std::size_t nbins() const { return binning.nbins(); }
    int nsector() const { return binning.nsector; }
};

/// The plan of the samples (direction[k] in compass degrees, var[k]) under the options every
/// mode shares, which it takes out (rose_plan.cpp lists them). The samples are read in place.
/// Throws InvalidArgumentError, InvalidValueError or chart::OptionError for what it refuses.
RosePlan planRose(const std::vector<double>& direction, const std::vector<double>& var,
                  Options options);

}  // namespace zephra
