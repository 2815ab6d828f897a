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

/// The colour of the i-th automatic series: the ten-colour cycle, then 30 further colours,
/// each picked as far as possible (CIELAB) from all before it, so that 40 series differ in
/// colour alone; repeats after 40 (negative i taken modulo 40).
QColor seriesColor(int i);
/// The number of distinct series colours.
inline constexpr int kSeriesColors = 40;

/// The CIE 1976 colour difference (Euclidean distance in CIELAB, D65) of two opaque colours.
double colorDistance(const QColor& a, const QColor& b);

/// The jet colour map at t in [0, 1] (clamped; NaN gives the colour at 0).
QColor jet(double t);

/// `c` with its alpha multiplied by `alpha` (clamped to [0, 1]).
QColor withAlpha(QColor c, double alpha);

}  // namespace chart
