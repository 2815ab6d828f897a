#pragma once

#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "chart/axes/axes.h"
#include "chart/style/styles.h"
#include "chart/text/text_layout.h"
#include "chart/transform/projection.h"

namespace chart {

enum class AxisId { X, Y };
enum class AxisKind { Number, DateTime, Category };
enum class GridWhich { Major, Minor, Both };

/// The settings of one Cartesian axis.
struct AxisSettings {
    AxisKind kind = AxisKind::Number;
    QStringList categories;  ///< names at positions 0..n-1 (Category axes)
    QString label;
    TextStyle labelStyle;
    std::optional<double> lo, hi;       ///< fixed limits; unset = automatic
    std::optional<double> majorGridPt;  ///< grid line width in points; unset = no grid
    std::optional<double> minorGridPt;
    double tickRotationDeg = 0.0;
    bool minorTicks = false;  ///< minor tick marks (also on while a minor grid is)
};

/// Everything a Cartesian area draws around its plot box, laid out once for one figure size
/// and dpi (device pixels): painted from it, or measured for the crop.
struct CartesianFrame {
    /// A text of the frame: a tick label, an offset text or an axis label.
    struct Text {
        TextLayout layout;
        QPointF anchor;
        TextStyle style;
        QRectF box;  ///< its device extent
    };
    /// Where one axis puts its ticks and grid lines (device coordinates along the axis).
    struct Marks {
        std::vector<double> major, minor;
        bool minorTicks = false;
        std::optional<double> majorGridPt, minorGridPt;
    };
    QRectF box;       ///< the plot box
    QRectF frameBox;  ///< the box with the frame line's width around it
    Marks x, y;
    std::vector<Text> texts;  ///< in drawing order; only those with a non-empty box
    double titleRaisePx = 0;  ///< the title's baseline gap above the box
};

/// A Cartesian plot area: x and y axes with automatic limits (5 % margins), ticks, grids,
/// labels, title and legend. The chart kinds (chart/plot/) add the artists.
class CartesianAxes : public Axes {
public:
    /// `rect` = (left, bottom, width, height) in figure fractions.
    explicit CartesianAxes(QRectF rect = QRectF(0.125, 0.11, 0.775, 0.77));

    // --- decoration --------------------------------------------------------------------
    /// Axis label (label notation); size and weight unset = theme's. An empty text removes it.
    void setLabel(AxisId axis, const QString& text, const TextStyle& style = {});
    /// Grid lines of `which` on with `widthPt`, or off with std::nullopt. Nothing else ever
    /// switches a grid on, so grids switched off stay off.
    void setGrid(AxisId axis, GridWhich which, std::optional<double> widthPt);
    /// Fixes the lower / upper limit of an axis; the other side stays as it was.
    void setLow(AxisId axis, double v);
    void setHigh(AxisId axis, double v);
    /// Both limits back to automatic.
    void autoscale(AxisId axis);
    /// Values on the axis are date-times: seconds since 1970-01-01 00:00:00 (UTC calendar).
    void setDateTime(AxisId axis, bool on);
    /// Category names at positions 0..n-1 of the axis.
    void setCategories(AxisId axis, const QStringList& names);
    void setTickRotation(AxisId axis, double deg);

    const AxisSettings& axis(AxisId axis) const { return axis == AxisId::X ? m_x : m_y; }
    /// The limits the axis shows now (automatic ones computed from the artists).
    std::pair<double, double> limits(AxisId axis) const;
    /// The projection of this area for a figure of `sizePx`.
    CartesianProjection projection(QSizeF sizePx) const;

    /// Empties the area: artists, labels, limits, grids, axis kinds, title, legend, colours.
    void clear() override;

    /// The texts of the major ticks `axis` shows in `fig` ('\n' between wrapped lines).
    std::vector<QString> tickLabels(AxisId axis, const FigureContext& fig) const;
    /// The frame laid out for `fig`.
    CartesianFrame frame(const FigureContext& fig) const;

    void draw(QPainter& p, const FigureContext& fig) const override;
    QRectF deviceExtent(const FigureContext& fig) const override;

private:
    struct AxisLayout;
    AxisSettings& settings(AxisId a) { return a == AxisId::X ? m_x : m_y; }
    AxisLayout layoutAxis(AxisId a, const QRectF& box, double dpi, const Theme& theme) const;
    void paintFrame(QPainter& p, const CartesianFrame& f, const FigureContext& fig) const;
    AxisSettings m_x, m_y;
};

}  // namespace chart
