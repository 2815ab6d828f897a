#pragma once

#include "chart/style/option_bag.h"

namespace chart {

/// Option names: the only place where these literals are written.
namespace opt {
inline constexpr const char* alpha = "alpha";
inline constexpr const char* color = "color";
inline constexpr const char* c = "c";
inline constexpr const char* facecolor = "facecolor";
inline constexpr const char* fc = "fc";
inline constexpr const char* edgecolor = "edgecolor";
inline constexpr const char* ec = "ec";
inline constexpr const char* linewidth = "linewidth";
inline constexpr const char* lw = "lw";
inline constexpr const char* linestyle = "linestyle";
inline constexpr const char* ls = "ls";
inline constexpr const char* marker = "marker";
inline constexpr const char* markersize = "markersize";
inline constexpr const char* ms = "ms";
inline constexpr const char* markerfacecolor = "markerfacecolor";
inline constexpr const char* markeredgecolor = "markeredgecolor";
inline constexpr const char* label = "label";
inline constexpr const char* zorder = "zorder";
inline constexpr const char* fontsize = "fontsize";
inline constexpr const char* fontweight = "fontweight";
inline constexpr const char* rotation = "rotation";
inline constexpr const char* ha = "ha";
inline constexpr const char* va = "va";
inline constexpr const char* halo = "halo";
inline constexpr const char* s = "s";  ///< scatter marker size, points squared
}  // namespace opt

/// A value of the chart layer's options: a switch, a whole number, a real number, a text, a
/// colour, a list of numbers or a list of texts.
using OptionValue = BasicOptionValue<>;
/// The chart layer's named options (see OptionBag).
using Options = OptionBag<OptionValue>;

extern template class OptionBag<OptionValue>;

}  // namespace chart
