#pragma once

#include <QPointF>
#include <QRectF>

// What the reduction and the drawing of lines (line_reduce.cpp, line.cpp) share.
namespace chart::line_detail {

// Pens this wide (pixels) are stroked without edge smoothing: its one-pixel fringe is invisible
// at the resolutions that make a pen this wide, and smoothing costs many times more.
constexpr double kNoSmoothingWidthPx = 12.0;

// Liang-Barsky: the parameter range [t0, t1] of segment a->b inside r; false if none.
bool clipSegment(const QPointF& a, const QPointF& b, const QRectF& r, double& t0, double& t1);

}  // namespace chart::line_detail
