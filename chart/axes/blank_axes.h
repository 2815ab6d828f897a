#pragma once

#include "chart/axes/axes.h"

namespace chart {

/// A plot area with nothing of its own: no face, frame, grid or ticks. It draws its artists
/// (data coordinates run from 0 to 1 across its box, left to right and bottom to top), its
/// title above its box (wrapped to the box's width) and its legend. For the texts and the
/// shared legend of a figure of several areas.
class BlankAxes : public Axes {
public:
    explicit BlankAxes(QRectF rect) : Axes(rect) {}

    void draw(QPainter& p, const FigureContext& fig) const override;
    QRectF deviceExtent(const FigureContext& fig) const override;
};

}  // namespace chart
