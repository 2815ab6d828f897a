#pragma once

#include <QString>
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

namespace zephra {

/// The compass bearing (degrees, 0 to 360, clockwise from north) of the resultant of the
/// samples: the sum of vectors as long as each value, pointing to each direction (the vector
/// mean of the wind when the values are speeds). None when that sum vanishes against the
/// values (calm, or opposite winds that cancel) or nothing is summed. Values of 0 or below and
/// samples that are not finite add nothing. Throws InvalidValueError for arrays of different
/// lengths.
std::optional<double> resultantDirection(const std::vector<double>& direction,
                                         const std::vector<double>& var);

/// What the samples of one drawing say, for a footnote under the rose.
struct RoseSummary {
    std::size_t samples = 0;                                 ///< samples drawn, calms included
    double mean = std::numeric_limits<double>::quiet_NaN();  ///< of their finite values
    std::optional<double> resultant;  ///< the bearing the resultant wind comes from, when asked
    bool blowto = false;              ///< the rose shows where the wind blows to
    std::optional<double> calmLimit;  ///< given for the drawing
    std::optional<double> calmShare;  ///< calms, percent, as the rose shows them
};

/// The count and the mean of the finite values of `var`.
RoseSummary summarise(const std::vector<double>& var);

/// What only the caller knows, for the footnote.
struct FootnoteFacts {
    QString period;                      ///< the time the samples cover; empty when unknown
    std::optional<std::size_t> leftOut;  ///< rows of the input not drawn
    QString units;                       ///< of the values (label notation); may be empty
};

/// "8760 samples from 2023-01-01 00:00 to 2023-12-31 23:00, 24 rows left out. Mean 5.27 m/s;
/// calm (≤ 0.5 m/s) 3.1 %; resultant from 236°. Wedges show where the wind blows from." Each
/// part only when known; label notation.
QString footnoteText(const RoseSummary& summary, const FootnoteFacts& facts);

/// A value with the decimals its size asks for: 2 below 10, 1 below 100, none above; "-"
/// when not finite. Locale-free.
QString formatMeasure(double value);

/// A number as short as it can be written exactly, up to six decimals ("0.5", "1", "2.25");
/// locale-free.
QString formatShort(double value);

}  // namespace zephra
