#pragma once

#include <functional>

#include "chart/style/styles.h"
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
    double labelScale = 1.0;  ///< the labels' font size as a fraction of the axis's own
    int labelRows = 1;        ///< rows the labels take in turn (1: all on one line)
};

/// How far category labels may give way before categories lose their labels: a smaller font
/// (down to `minScale` of the axis's own size, in steps of `stepScale`), then labels taking
/// up to `maxRows` rows in turn, each row's neighbours `maxRows` categories apart.
struct CategoryFit {
    double minScale = 1.0;
    double stepScale = 0.1;
    int maxRows = 1;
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

/// wrapLabel with the widths of `text` laid out at `sizePt` in `weight` of `family`, the same at
/// every resolution; `text` itself when it fits.
QString wrapToWidth(const QString& text, double maxWidthIn, double sizePt, FontWeight weight,
                    const QString& family);

/// One tick per category with every label, when they fit side by side (`labelWidthIn` measures
/// at the axis's own font size; widths scale with the size). Else, in this order, until they
/// fit: multi-word labels wrapped onto several lines; a smaller font step by step; labels in
/// two, then more rows in turn (each at the largest font that fits). Only if nothing of `fit`
/// makes room is every k-th category kept (from the first; the k from which on they fit),
/// at the smallest font on one row, its labels wrapped to the wider slots. Measures a few
/// hundred labels at most, however many categories there are.
TickSet layoutCategoryTicks(const Locator& locator, const Formatter& formatter, Interval view,
                            double axisLengthIn,
                            const std::function<double(const QString&)>& labelWidthIn,
                            double gapIn = 0.05, const CategoryFit& fit = {});

}  // namespace chart
