#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zephra {

/// One rectangle of the bar and box modes in the plot area's (angle, radius) coordinates.
struct SectorCell {
    std::size_t bin = 0;     ///< value bin i (its colour is colors[i])
    std::size_t sector = 0;  ///< sector j
    double theta0 = 0.0;     ///< lower-left corner: angles[j] - width / 2, radians
    double r0 = 0.0;         ///< stacking start: start radius + table[0][j] + ... + table[i-1][j]
    double width = 0.0;      ///< angular width, radians
    double height = 0.0;     ///< table[i][j], also when 0
    int zorder = 0;          ///< ZBASE + nbins - i: the lowest bin on top
};

/// Angular width of every bar: opening x 2 pi / nsector, for each of the nbins value bins
/// (any opening, no range check).
std::vector<double> barWidths(std::size_t nbins, int nsector, double opening);

/// Angular width of the boxes of each value bin: nbins values evenly spaced from 0 to pi/16,
/// both included; a single bin gets width 0.
std::vector<double> boxWidths(std::size_t nbins);

/// The nbins x nsector rectangles of a sector table (nbins rows of nsector entries) stacked
/// from `startRadius`, in drawing order: sector by sector, and within a sector bin by bin.
/// `angles` holds nsector centre angles, `widths` one width per value bin (std::invalid_argument
/// otherwise).
std::vector<SectorCell> sectorCells(const std::vector<std::vector<double>>& table,
                                    const std::vector<double>& angles,
                                    const std::vector<double>& widths, double startRadius);

/// The closed rings of the contour modes.
struct Rings {
    std::vector<double> angles;              ///< the nsector angles, then north a turn on
    std::vector<std::vector<double>> radii;  ///< per value bin, nsector + 1 radii: the
                                             ///< cumulative stack up to that bin, the last
                                             ///< radius equal to the first
};

/// Rings of a sector table stacked from `startRadius`; the table is not changed. Rows of
/// another length than `angles` throw std::invalid_argument.
Rings contourRings(const std::vector<std::vector<double>>& table, const std::vector<double>& angles,
                   double startRadius);

/// The largest sector total (column sum) of a sector table; 0 for an empty table.
double largestSectorTotal(const std::vector<std::vector<double>>& table);

/// The labelled rings of the radial grid for an outer radius R.
struct RadialGrid {
    std::vector<double> radii;        ///< k R / 5 for k = 1 .. 5
    std::vector<std::string> labels;  ///< "%d" (the whole part) when R is a multiple of 5,
                                      ///< else one decimal; locale-free
};

/// The five labelled rings for outer radius R.
RadialGrid radialGrid(double outerRadius);

/// The ring step for stacks that reach `reach` beyond the calm disc: the smallest of 1, 2, 2.5
/// and 5 times a power of ten that covers `reach` in at most five steps; 0 when `reach` is not
/// a positive finite number.
double roundRingStep(double reach);

/// `reach` rounded up to a whole number of `step`s (at least one step); `reach` itself when
/// the step is not positive.
double roundUpToStep(double reach, double step);

/// Rings every `step` beyond `start` (the calm disc's edge): radii start + k step for every k
/// from 1 with k step <= reach (a relative 1e-9 of slack), but none less than a fifth of a
/// step inside the rim at start + reach (it would double the rim), labelled k step with the
/// fewest decimals (up to six) that write it as it is, locale-free; none when `step` is not
/// positive.
RadialGrid steppedRadialGrid(double start, double reach, double step);

/// The bearing, in plot degrees (0 east, counter-clockwise), where ring labels hide the least
/// of a sector table: the gap between two sectors whose neighbourhood (the sectors centred
/// within 25 degrees of it, the two beside it at least) holds the smallest largest total;
/// among equals, the one nearest `preferredDeg`. `preferredDeg` itself for an empty table.
double emptiestBearing(const std::vector<std::vector<double>>& table, double preferredDeg);

}  // namespace zephra
