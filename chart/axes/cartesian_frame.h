#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

#include "chart/axes/cartesian_axes.h"
#include "chart/text/text_layout.h"

class QPainter;

namespace chart {

/// Everything a Cartesian area draws around its plot box, laid out once for one figure size
/// and dpi (device pixels): painted from it, or measured for the crop.
struct CartesianFrame {
    /// Where one axis puts its ticks and grid lines (device coordinates along the axis).
    struct Marks {
        std::vector<double> major, minor;
        bool minorTicks = false;
        std::optional<double> majorGridPt, minorGridPt;
    };
    QRectF box;       ///< the plot box
    QRectF frameBox;  ///< the box with the frame line's width around it
    Marks x, y;
    std::vector<PlacedText> texts;  ///< tick labels, offset texts, axis labels and the title in
                                    ///< drawing order; only those with a non-empty box
    double titleRaisePx = 0;        ///< the least gap between the title and the box
    QRectF legendBox;               ///< where the legend goes; empty = no legend
    LegendFit legendFit;            ///< how the legend is set out in that box
};

/// The plot area of `ax` at the reference resolution where choices on device geometry are
/// made (where a legend hides the least), for a figure drawn as `fig`.
struct ReferenceView {
    QSizeF sizePx;  ///< the figure
    double dpi;
    CartesianProjection proj;
    QRectF box;  ///< the plot box
};
ReferenceView referenceView(const CartesianAxes& ax, const FigureContext& fig);

/// The frame of `ax` laid out for `fig`: ticks from the axis settings and limits, the labels
/// that fit, the offset texts, the axis labels and the title (both wrapped to the box), and
/// the legend's box.
CartesianFrame layoutFrame(const CartesianAxes& ax, const FigureContext& fig);
/// Paints the grid lines of `f`, clipped to its box.
void paintGrid(QPainter& p, const CartesianFrame& f, const FigureContext& fig);
/// Paints the box, the tick marks and the texts of `f` that meet the painted region.
void paintFrame(QPainter& p, const CartesianFrame& f, const FigureContext& fig);
/// The texts of the major ticks `axis` of `ax` shows in `fig` ('\n' between wrapped lines).
std::vector<QString> tickTexts(const CartesianAxes& ax, AxisId axis, const FigureContext& fig);

}  // namespace chart
