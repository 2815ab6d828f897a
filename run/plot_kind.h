#pragma once

#include <QString>
#include <optional>

namespace run {

/// The seven chart kinds, in the order of the PLOT-TYPE selector.
enum class PlotKind { Line, Point, Bar, Box, Scatter, Histogram, WindRose };

/// The selector text of a kind ("Line", ..., "WindRose").
QString plot_kind_text(PlotKind kind);

/// The kind named by a selector text ("Line", ..., "WindRose"); nothing for another text.
std::optional<PlotKind> plot_kind_from_text(const QString& text);

}  // namespace run
