/*
 * Line and scatter entry points for a Cartesian area. Each ends in plot(), which builds one Line2D
 * through plotItem.
 */
#include "chart/plot/lines.h"

#include "chart/plot/plot_item.h"

namespace chart {

Line2D& plot(CartesianAxes& ax, std::vector<double> x, std::vector<double> y, Options o) {
    return plotItem(ax, o, kLineItem, [&](const LineStyle& style) {
        return std::make_unique<Line2D>(std::move(x), std::move(y), style);
    });
}

Line2D& plotShared(CartesianAxes& ax, Line2D::Values x, Line2D::Values y, Options o) {
    return plotItem(ax, o, kLineItem, [&](const LineStyle& style) {
        return std::make_unique<Line2D>(std::move(x), std::move(y), style);
    });
}

Line2D& scatter(CartesianAxes& ax, std::vector<double> x, std::vector<double> y, Options o) {
    // The area "s" becomes markersize before the defaults below, so a size is already set when the
    // default of 6 is considered.
    markerAreaToSize(o);
    o.setDefault({opt::marker}, "o");
    o.setDefault({opt::linestyle, opt::ls}, "none");
    o.setDefault({opt::markersize, opt::ms}, 6.0);
    return plot(ax, std::move(x), std::move(y), std::move(o));
}

}  // namespace chart
