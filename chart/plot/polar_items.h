#pragma once

#include <QPointF>
#include <vector>

#include "chart/artists/arrow.h"
#include "chart/artists/disc.h"
#include "chart/artists/line.h"
#include "chart/artists/patches.h"
#include "chart/axes/polar_axes.h"
#include "chart/style/options.h"

namespace chart {

/// The ring piece from theta0 to theta0 + dTheta (radians) and r0 to r0 + dR, edges along arcs.
/// Options: facecolor/color, edgecolor, linewidth, linestyle, alpha, label, zorder; an unset
/// face takes the next cycle colour, which color() reports. Zero width or height draws nothing.
Rectangle& rectangle(PolarAxes& ax, double theta0, double r0, double dTheta, double dR,
                     Options o = {});
/// A polyline through (theta[i], r[i]) of straight segments; options as a Cartesian line.
/// Returns the lines made (one). Throws OptionError for lengths that differ.
std::vector<Line2D*> plot(PolarAxes& ax, std::vector<double> theta, std::vector<double> r,
                          Options o = {});
/// A filled polygon through (theta[i], r[i]); patch options, label, zorder. Returns the polygons
/// made (one). Throws OptionError for lengths that differ.
std::vector<Polygon*> fill(PolarAxes& ax, const std::vector<double>& theta,
                           const std::vector<double>& r, Options o = {});
/// A disc centred at `centre` of the projected plane with `radius` (same units as r), so that
/// a disc of radius R at the pole covers exactly r <= R. Options: color/facecolor, edgecolor,
/// linewidth, alpha, label, zorder.
Disc& disc(PolarAxes& ax, QPointF centre, double radius, Options o = {});
/// An arrow along the ray at `theta` (radians) from radius r0 to r1, its head at r1.
/// Options: color, linewidth, halo, zorder.
Arrow& arrow(PolarAxes& ax, double theta, double r0, double r1, Options o = {});
/// Markers at (theta[i], r[i]); circles "o" by default, "s" = marker area in points squared.
Line2D& scatter(PolarAxes& ax, std::vector<double> theta, std::vector<double> r, Options o = {});

}  // namespace chart
