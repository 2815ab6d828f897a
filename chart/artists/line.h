#pragma once

#include <memory>
#include <vector>

#include "chart/artists/artist.h"
#include "chart/artists/line_reduction.h"

namespace chart {

/// A series of points joined by a line and/or drawn as markers. Non-finite points are gaps
/// in the line and carry no marker; the drawn line does not break at a gap narrower than a
/// quarter pixel on the device that it crosses within the rows its pixel column covers. The
/// line is reduced per device pixel column (reduceLine()) before it is drawn, once per save
/// and view, so millions of points draw quickly and look the same.
class Line2D : public Artist {
public:
    /// Values that several lines may hold at once (one x for many series), never copied.
    using Values = std::shared_ptr<const std::vector<double>>;

    Line2D(std::vector<double> x, std::vector<double> y, LineStyle style);
    /// Throws OptionError when a vector is missing or the lengths differ.
    Line2D(Values x, Values y, LineStyle style);

    /// Reduces the line for both views in one walk over its points.
    void prepare(const DrawContext& drawn, const DrawContext* counted) const override;
    std::size_t prepareWork() const override { return m_x->size(); }
    void draw(QPainter& p, const DrawContext& ctx) const override;
    std::optional<DataBounds> dataBounds() const override;
    QRectF deviceExtent(const DrawContext& ctx) const override;
    bool drawSwatch(QPainter& p, const QRectF& box, const DrawContext& ctx) const override;
    /// Counted on the line as reduced with a break at every gap, so that where a legend goes
    /// does not hang on how narrow gaps are drawn.
    double overlap(const QRectF& box, const DrawContext& ctx) const override;
    QColor color() const override;

    const std::vector<double>& x() const { return *m_x; }
    const std::vector<double>& y() const { return *m_y; }
    const LineStyle& style() const { return m_style; }
    /// Fills the automatic colour (series cycle); called by the plot area when it adds the line.
    void setAutoColor(const QColor& c);
    /// Sets the automatic dash pattern of a series, unless the style asked for one.
    void setAutoDash(Dash d);
    /// The points as the reduction reads them.
    LinePoints points() const { return LinePoints{*m_x, *m_y, m_bounds, m_xSorted}; }

private:
    // The reduction for `ctx` (as drawn, or broken at every gap, as counted): the one kept in
    // its cache, else made now (and kept there).
    std::shared_ptr<const ReducedLine> reduced(const DrawContext& ctx, bool joinNarrowGaps) const;
    void fillColumnRuns(QPainter& p, const DrawContext& ctx, const ReducedLine& line,
                        const QColor& col) const;
    // Small markers composed in a layer from pre-drawn images, one per quarter-pixel phase.
    void stampSmallMarkers(QPainter& p, const DrawContext& ctx, const ReducedLine& line, double ms,
                           double reach) const;

    Values m_x, m_y;
    LineStyle m_style;
    std::optional<DataBounds> m_bounds;  // the data never change, so computed once
    bool m_xSorted = false;              // as LinePoints::xSorted
};

}  // namespace chart
