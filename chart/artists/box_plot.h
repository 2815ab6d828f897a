#pragma once

#include <cstddef>
#include <vector>

#include "chart/artists/artist.h"

namespace chart {

/// Box-and-whisker glyphs, one per series at x = position: the box from q1 to q3, a median
/// line, whiskers with caps, the mean as a triangle and outliers as single open circles (a box
/// with thousands of them draws each place they fall on, to a quarter pixel, once). A series
/// without values draws nothing at its place.
class BoxPlot : public Artist {
public:
    /// What one box shows (NaN everywhere and count 0 for a series without values).
    struct Stats {
        double q1, median, q3, mean;
        double whiskerLow, whiskerHigh;
        std::vector<double> outliers;
        std::size_t count;
    };
    struct Box {
        double position;
        Stats stats;
    };
    BoxPlot(std::vector<Box> boxes, double widthData, PatchStyle boxStyle);

    void draw(QPainter& p, const DrawContext& ctx) const override;
    std::optional<DataBounds> dataBounds() const override;
    QRectF deviceExtent(const DrawContext& ctx) const override;
    double overlap(const QRectF& box, const DrawContext& ctx) const override;

    const std::vector<Box>& boxes() const { return m_boxes; }

private:
    std::vector<Box> m_boxes;
    double m_width;
    PatchStyle m_style;
};

}  // namespace chart
