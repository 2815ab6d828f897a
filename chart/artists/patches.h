#pragma once

#include <QPolygonF>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "chart/artists/artist.h"

namespace chart {

/// A filled outline given in data coordinates, drawn through the projection's mapPath (so a
/// data rectangle becomes a ring piece under a polar projection).
class Polygon : public Artist {
public:
    Polygon(QPolygonF dataPoints, PatchStyle style);

    void draw(QPainter& p, const DrawContext& ctx) const override;
    std::optional<DataBounds> dataBounds() const override;
    QRectF deviceExtent(const DrawContext& ctx) const override;
    bool drawSwatch(QPainter& p, const QRectF& box, const DrawContext& ctx) const override;
    double overlap(const QRectF& box, const DrawContext& ctx) const override;
    QColor color() const override;

    const QPolygonF& points() const { return m_points; }
    const PatchStyle& style() const { return m_style; }
    void setAutoColor(const QColor& c);

protected:
    QPolygonF m_points;
    PatchStyle m_style;
};

/// The data rectangle [x, x+width] x [y, y+height]. Zero width or height draws nothing.
class Rectangle : public Polygon {
public:
    Rectangle(double x, double y, double width, double height, PatchStyle style);
    void draw(QPainter& p, const DrawContext& ctx) const override;
    double x() const { return m_x; }
    double y() const { return m_y; }
    double width() const { return m_w; }
    double height() const { return m_h; }

private:
    double m_x, m_y, m_w, m_h;
};

/// Many data rectangles with one style and one legend entry: the bars of one series or one
/// histogram. Rectangles with a non-finite side are skipped.
class BarSet : public Artist {
public:
    struct Bar {
        double x0, x1, y0, y1;
    };
    /// Bars of one width, one per category: bar i spans x from i - half + offset to that plus
    /// width, and y from base to heights[i]. Held as the heights alone.
    struct CategoryBars {
        double half = 0.4, offset = 0.0, width = 0.8, base = 0.0;
        std::vector<double> heights;
    };
    BarSet(std::vector<Bar> bars, PatchStyle style);
    BarSet(CategoryBars bars, PatchStyle style);

    void draw(QPainter& p, const DrawContext& ctx) const override;
    std::optional<DataBounds> dataBounds() const override;
    QRectF deviceExtent(const DrawContext& ctx) const override;
    bool drawSwatch(QPainter& p, const QRectF& box, const DrawContext& ctx) const override;
    double overlap(const QRectF& box, const DrawContext& ctx) const override;
    QColor color() const override;

    /// Every bar, in data order (category bars are spelled out on the first call).
    const std::vector<Bar>& bars() const;
    std::size_t count() const { return m_category ? m_category->heights.size() : m_bars.size(); }
    Bar barAt(std::size_t i) const {
        if (!m_category) return m_bars[i];
        const CategoryBars& c = *m_category;
        const double x0 = static_cast<double>(i) - c.half + c.offset;
        return {x0, x0 + c.width, c.base, c.heights[i]};
    }
    const PatchStyle& style() const { return m_style; }
    void setAutoColor(const QColor& c);

    /// The device rectangles that draw() fills under a projection that keeps rectangles
    /// upright, in data order; none (empty) under any other. Whole pixels; a bar narrower
    /// than a pixel fills the pixel column of its centre, and successive such bars of one
    /// column (drawn without an edge) become one rectangle spanning them all. Exposed for
    /// tests and benchmarks.
    std::vector<QRectF> deviceRects(const DrawContext& ctx) const;

private:
    struct Cache {
        std::vector<QRectF> rects;
        QRectF bounds;  // of rects, device pixels
    };
    // The rectangles for `ctx`: the ones kept in its cache, else made now (and kept there).
    // Null when the projection may bend or turn a rectangle.
    std::shared_ptr<const Cache> cached(const DrawContext& ctx) const;

    void computeBounds();

    std::vector<Bar> m_bars;
    std::optional<CategoryBars> m_category;  // instead of m_bars
    mutable std::once_flag m_spelledOut;
    mutable std::vector<Bar> m_spelled;  // m_category's bars, for bars()
    PatchStyle m_style;
    std::optional<DataBounds> m_bounds;  // the bars never change, so computed once
};

}  // namespace chart
