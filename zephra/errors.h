#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace zephra {

/// Base of the five error kinds the wind-rose library throws; what() is the message.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A value of the right kind but unusable: arrays of different lengths, a colour list that
/// does not match the bins, an edge colour that is not a text.
class InvalidValueError : public Error {
public:
    using Error::Error;
};

/// Arguments that contradict each other or are missing (statistical input, `color` given to
/// the line mode).
class InvalidArgumentError : public Error {
public:
    using Error::Error;
};

/// An item the legend cannot make a swatch for.
class UnsupportedItemError : public Error {
public:
    using Error::Error;
};

/// A request the library does not offer (unknown plot-area type, grouping by a column).
class NotImplementedError : public Error {
public:
    using Error::Error;
};

/// Any other misuse (an unknown plot kind).
class GeneralError : public Error {
public:
    using Error::Error;
};

/// The messages the library's errors carry, each written only here.
namespace msg {
inline constexpr const char* kVarDirectionLength = "var and direction must have same length";
inline constexpr const char* kNsectorBelowOne = "nsector must be at least 1";
inline constexpr const char* kNoBins = "bins must hold at least one edge";
inline constexpr const char* kBinsNotSorted = "bins must be non-decreasing numbers";
inline constexpr const char* kBinsCountBelowOne = "bins must be a count of at least 1";
inline constexpr const char* kNoFiniteValue = "var holds no finite value to derive bins from";
inline constexpr const char* kColorsBinsLength = "colors and bins must have same length";
inline constexpr const char* kEdgecolorNotText = "edgecolor must be a string color";
inline constexpr const char* kDecimalPlaces = "decimal_places must be a whole number from 0 up";
inline constexpr const char* kRingSteps = "ring_steps must be 'fifths', 'round' or a step above 0";
inline constexpr const char* kRadiiAngle = "the ring label angle must be a number or 'emptiest'";
inline constexpr const char* kRmax = "rmax must be a finite number of 0 or more";
inline constexpr const char* kLeftOut = "left_out must be a whole number from 0 up";
inline constexpr const char* kTimesLength = "times, direction and var must have same length";
inline constexpr const char* kNoGroup = "a grid of roses needs at least one group";
inline constexpr const char* kCannotHandlePatches = "Can't handle patches";
inline constexpr const char* kBothStatisticalInputs =
    "cannot specify both weibull_factors and mean_values";
inline constexpr const char* kFrequencyMissing =
    "specify 'frequency' argument for statistical input";
inline constexpr const char* kFrequencyDirectionLength = "len(frequency) != len(direction)";
inline constexpr const char* kDirectionVarLength = "len(direction) != len(var)";
inline constexpr const char* kBadWeibullFactors =
    "weibull_factors need a finite scale of 0 or more and a finite positive shape";
inline constexpr const char* kBadMeanValue = "mean_values must be finite and 0 or more";
inline constexpr const char* kTooManySamples = "frequency asks for too many samples";
inline constexpr const char* kIndexLength = "index and direction must have same length";
inline constexpr const char* kContourColor =
    "contour colours each ring by its value bin: 'color' is not accepted";
inline constexpr const char* kAxNotZephraAxes = "ax must be a ZephraAxes for this kind";
inline constexpr const char* kAxNotWindAxes = "ax must be a WindAxes for the kind 'pdf'";
inline constexpr const char* kWindAxesArguments = "a WindAxes takes no rmax, theta_labels or rect";
inline constexpr const char* kTableWithVar =
    "direction_or_df must be the directions when var is given";
inline constexpr const char* kDirectionsWithoutVar =
    "direction_or_df must be a table when var is absent";
inline constexpr const char* kByNotSupported = "'by' keyword not supported for now";
/// Where users of the library report what it lacks.
inline constexpr const char* kIssueTracker = "https://issues.korvane.org/zephra";

/// "typ='polar' but it might be in ['zephraaxes', 'windaxes']" for an unknown plot-area type
/// (already in lower case) and the factory's keys.
std::string unknownTypeMessage(const std::string& typ, const std::vector<std::string>& keys);

/// "kind='pie' but it must be in ['contour', ...]" for an unknown plot kind and the known ones.
std::string unknownKindMessage(const std::string& kind, const std::vector<std::string>& kinds);
}  // namespace msg

}  // namespace zephra
