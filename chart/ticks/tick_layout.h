#pragma once

#include <functional>

#include "chart/ticks/locator.h"

namespace chart {

/// True when any two neighbouring labels, centred at `centers` with `widths` (same unit, same
/// order), come closer than `gap`. Order of `centers` does not matter.
bool labelsOverlap(const std::vector<double>& centers, const std::vector<double>& widths,
                   double gap = 0.0);

/// The ticks and texts of one axis.
struct TickSet {
    std::vector<double> major;
    std::vector<double> minor;
    std::vector<QString> labels;
    QString offsetText;
};

/// Ticks whose labels do not overlap: starts at `minSpacingIn` and widens the spacing until the
/// labels, measured by `labelWidthIn` (inches along the axis), leave `gapIn` between them.
/// Always terminates; at worst one or two ticks remain.
TickSet layoutTicks(const Locator& locator, const Formatter& formatter, Interval view,
                    double axisLengthIn, const std::function<double(const QString&)>& labelWidthIn,
                    double gapIn = 0.05, double minSpacingIn = kDefaultTickSpacingIn);

/// `text` broken at blanks (outside '$' math) into lines joined by '\n', each at most
/// `maxWidthIn` wide by `labelWidthIn` where the words allow (a longer word keeps its own line).
QString wrapLabel(const QString& text, double maxWidthIn,
                  const std::function<double(const QString&)>& labelWidthIn);

/// One tick per category with every label, when they fit side by side; else multi-word labels
/// are wrapped onto several lines, and only if they still collide is every k-th category kept
/// (the smallest k that fits, starting at the first), its labels wrapped to the wider slots.
TickSet layoutCategoryTicks(const Locator& locator, const Formatter& formatter, Interval view,
                            double axisLengthIn,
                            const std::function<double(const QString&)>& labelWidthIn,
                            double gapIn = 0.05);

}  // namespace chart
