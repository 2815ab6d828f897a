#pragma once

#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "chart/artists/box_plot.h"
#include "chart/artists/line.h"
#include "chart/artists/patches.h"
#include "chart/artists/text_artist.h"
#include "chart/axes/axes.h"
#include "chart/style/options.h"

namespace chart {

enum class AxisId { X, Y };
enum class AxisKind { Number, DateTime, Category };
enum class GridWhich { Major, Minor, Both };

/// One named data series.
struct Series {
    QString label;
    std::vector<double> values;
};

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

/// A Cartesian plot area: x and y axes with automatic limits (5 % margins), ticks, grids,
/// labels, title, legend, and the chart kinds as functions that build artists.
/// Every drawing function takes named options; unknown ones throw OptionError naming them.
class CartesianAxes : public Axes {
public:
    /// `rect` = (left, bottom, width, height) in figure fractions.
    explicit CartesianAxes(QRectF rect = QRectF(0.125, 0.11, 0.775, 0.77));

    // --- chart kinds -------------------------------------------------------------------
    /// A line and/or markers through (x[i], y[i]); x and y must have the same length (else
    /// OptionError). Options: color, linewidth, linestyle, marker, markersize, marker colours,
    /// alpha, label, zorder. An unset colour takes the next colour of the series cycle.
    Line2D& plot(std::vector<double> x, std::vector<double> y, Options o = {});
    /// Markers only, one per finite (x, y) pair: circle "o" by default; options as plot() plus
    /// "s" (marker area, points squared).
    Line2D& scatter(std::vector<double> x, std::vector<double> y, Options o = {});
    /// Bars centred at x with one width (data units), from 0 to height. Options: patch
    /// options, label, zorder.
    BarSet& bar(const std::vector<double>& x, const std::vector<double>& heights, double width,
                Options o = {});
    /// Grouped vertical bars: one group per category (in order, labelled on the x axis, label
    /// rotation in degrees), one bar per series in its own cycle colour, named by its label.
    /// NaN values leave a gap. Options apply to every series (patch options, zorder).
    std::vector<BarSet*> groupedBars(const QStringList& categories,
                                     const std::vector<Series>& series,
                                     double labelRotationDeg = 0.0, Options o = {});
    /// Overlaid histograms over common edges (`bins` equal bins over the joint finite range),
    /// one per series in its own cycle colour. Options apply to all (alpha, patch options).
    std::vector<BarSet*> hist(const std::vector<Series>& series, int bins = 10, Options o = {});
    /// One box per series at x = 0..n-1, labelled with the series names on the x axis
    /// (quartiles by linear interpolation, whiskers to the furthest value within 1.5 IQR,
    /// mean marked, outliers as single points; NaN skipped).
    BoxPlot& boxplot(const std::vector<Series>& series, Options o = {});
    /// A data rectangle and a filled data polygon.
    Rectangle& rectangle(double x, double y, double width, double height, Options o = {});
    Polygon& fill(const QPolygonF& points, Options o = {});
    /// A text at (x, y). Options: fontsize, fontweight, color, rotation, ha, va, zorder.
    TextArtist& text(double x, double y, const QString& text, Options o = {},
                     Coords coords = Coords::Data);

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

    void draw(QPainter& p, const FigureContext& fig) const override;
    QRectF deviceExtent(const FigureContext& fig) const override;

private:
    struct AxisLayout;
    AxisSettings& settings(AxisId a) { return a == AxisId::X ? m_x : m_y; }
    AxisLayout layoutAxis(AxisId a, const QRectF& box, double dpi, const Theme& theme) const;
    QRectF decorate(QPainter* p, const FigureContext& fig) const;
    AxisSettings m_x, m_y;
};

}  // namespace chart
