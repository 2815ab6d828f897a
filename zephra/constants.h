#pragma once

#include <array>

namespace zephra {

/// Base of the drawing order of wind-rose items: value bin i of nbins is drawn at
/// ZBASE + nbins - i, so the lowest bin lies on top.
inline constexpr int ZBASE = -1000;
/// Default column names of the values and of the directions in a table.
inline constexpr const char* VAR_DEFAULT = "speed";
inline constexpr const char* DIR_DEFAULT = "direction";
/// Width and height in inches, and dots per inch, of a figure the library makes itself.
inline constexpr std::array<double, 2> FIGSIZE_DEFAULT{8.0, 8.0};
inline constexpr int DPI_DEFAULT = 80;
/// Direction sectors of a wind rose whose drawing does not give `nsector`.
inline constexpr int NSECTOR_DEFAULT = 16;
/// Colour and opacity (0 transparent, 1 opaque) of the calm disc at the pole.
inline constexpr const char* CALM_CIRCLE_COLOR = "red";
inline constexpr double CALM_CIRCLE_ALPHA = 0.4;

}  // namespace zephra
