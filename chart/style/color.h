#pragma once

#include <QColor>
#include <QString>

namespace chart {

/// Parses a colour: a named colour ("red", "tab:blue", "grey"...), "#rrggbb", "#rrggbbaa",
/// or a one-letter code b g r c m y k w. Throws OptionError naming the text when unknown.
QColor parseColor(const QString& text);

/// The i-th colour of the ten-colour default series cycle (blue, orange, green, red, purple,
/// brown, pink, grey, olive, cyan); wraps around, negative i is taken modulo 10.
QColor cycleColor(int i);

/// The jet colour map at t in [0, 1] (clamped; NaN gives the colour at 0).
QColor jet(double t);

/// `c` with its alpha multiplied by `alpha` (clamped to [0, 1]).
QColor withAlpha(QColor c, double alpha);

}  // namespace chart
