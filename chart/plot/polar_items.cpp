/*
 * Builds the items of a polar area, each through plotItem, so options are checked before any
 * artist is made. plot() and fill() wrap their single artist in a vector, and scatter() reuses
 * plot() with marker defaults.
 */
#include "chart/plot/polar_items.h"

#include <string>

#include "chart/errors.h"
#include "chart/plot/plot_item.h"

namespace chart {

namespace {
// Labelled, unlike an arrow, whose options must not include a label.
const ItemKind<PatchStyle> kDisc{"a disc", patchStyleFrom, 1.0};
const ItemKind<ArrowStyle> kArrow{"an arrow", arrowStyleFrom, 2.0, /*labelled=*/false};
}  // namespace

Rectangle& rectangle(PolarAxes& ax, double theta0, double r0, double dTheta, double dR, Options o) {
    return plotItem(ax, o, kRectangleItem, [&](const PatchStyle& style) {
        return std::make_unique<Rectangle>(theta0, r0, dTheta, dR, style);
    });
}

std::vector<Line2D*> plot(PolarAxes& ax, std::vector<double> theta, std::vector<double> r,
                          Options o) {
    return {&plotItem(ax, o, kLineItem, [&](const LineStyle& style) {
        // theta and r are moved into the line as its x and y values.
        return std::make_unique<Line2D>(std::move(theta), std::move(r), style);
    })};
}

std::vector<Polygon*> fill(PolarAxes& ax, const std::vector<double>& theta,
                           const std::vector<double>& r, Options o) {
    // Checked before plotItem, so a length mismatch is reported even when the options are also
    // bad.
    if (theta.size() != r.size())
        throw OptionError("theta and r must have the same length (" + std::to_string(theta.size()) +
                          " and " + std::to_string(r.size()) + ")");
    return {&plotItem(ax, o, kPolygonItem, [&](const PatchStyle& style) {
        QPolygonF points;
        points.reserve(static_cast<int>(theta.size()));
        // Each point holds theta as x and r as y.
        for (std::size_t i = 0; i < theta.size(); ++i) points << QPointF(theta[i], r[i]);
        return std::make_unique<Polygon>(std::move(points), style);
    })};
}

Disc& disc(PolarAxes& ax, QPointF centre, double radius, Options o) {
    return plotItem(ax, o, kDisc, [&](const PatchStyle& style) {
        return std::make_unique<Disc>(centre, radius, style);
    });
}

Arrow& arrow(PolarAxes& ax, double theta, double r0, double r1, Options o) {
    return plotItem(ax, o, kArrow, [&](const ArrowStyle& style) {
        // Both points share theta, so the shaft runs along a single ray from r0 to r1.
        return std::make_unique<Arrow>(QPointF(theta, r0), QPointF(theta, r1), style);
    });
}

Line2D& scatter(PolarAxes& ax, std::vector<double> theta, std::vector<double> r, Options o) {
    markerAreaToSize(o);
    o.setDefault({opt::marker}, "o");
    o.setDefault({opt::linestyle, opt::ls}, "none");
    // plot() returns exactly one line, so front() is that line. Unlike the Cartesian scatter, no
    // default marker size is set here.
    return *plot(ax, std::move(theta), std::move(r), std::move(o)).front();
}

}  // namespace chart
