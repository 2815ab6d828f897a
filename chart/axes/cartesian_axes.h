#pragma once

#include <QStringList>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "chart/axes/axes.h"
#include "chart/style/styles.h"
#include "chart/ticks/category_ticks.h"
#include "chart/transform/projection.h"

namespace chart {

enum class AxisId { X, Y };
enum class AxisKind { Number, DateTime, Category };
enum class GridWhich { Major, Minor, Both };

/// The settings of one Cartesian axis.
struct AxisSettings {
    AxisKind kind = AxisKind::Number;
    std::shared_ptr<const CategoryNames> categories;  ///< names at 0..n-1 (Category axes)
    QString label;
    TextStyle labelStyle;
    std::optional<double> lo, hi;       ///< fixed limits; unset = automatic
    std::optional<double> majorGridPt;  ///< grid line width in points; unset = no grid
    std::optional<double> minorGridPt;
    double tickRotationDeg = 0.0;
    bool minorTicks = false;  ///< minor tick marks (also on while a minor grid is)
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
    /// The same with names made on demand (a null source counts as none).
    void setCategories(AxisId axis, std::shared_ptr<const CategoryNames> names);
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

    /// Prepares the artists as drawn in `fig` and, when the legend goes where it hides the
    /// least, as counted for that at the reference resolution.
    void prepare(const FigureContext& fig) const override;
    /// The frame laid out for `fig` (see layoutFrame()).
    std::shared_ptr<const AxesLayout> layout(const FigureContext& fig) const override;
    void draw(QPainter& p, const FigureContext& fig) const override;
    QRectF deviceExtent(const FigureContext& fig) const override;

private:
    AxisSettings& settings(AxisId a) { return a == AxisId::X ? m_x : m_y; }
    AxisSettings m_x, m_y;
};

}  // namespace chart
