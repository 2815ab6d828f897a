/*
 * Lays out a wind rose from a sector table of value bins by sectors. It gives the bar widths per
 * bin, the stacked wedge of each bin in each sector, the closed outlines of the running sums, and
 * radial rings stepped to round values with their labels. emptiestBearing picks the gap between
 * sectors with the least nearby total, as a plot angle. Functions given both a table and angles
 * require one value per angle in each row.
 */
#include "zephra/rose_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "numeric/linspace.h"
#include "zephra/constants.h"
#include "zephra/legend_labels.h"
#include "zephra/rose_summary.h"

namespace zephra {
namespace {

// The table, the angles and the widths come from one preparation; a mismatch is a bug.
void checkShape(const std::vector<std::vector<double>>& table, std::size_t sectors) {
    for (const auto& row : table)
        if (row.size() != sectors)
            throw std::invalid_argument("sector table rows and sector angles differ in length");
}

}  // namespace

std::vector<double> barWidths(std::size_t nbins, int nsector, double opening) {
    // Every bin gets the same width, a share of the sector: opening 0.8 with 16 sectors gives 0.8
    // * 2pi / 16, about 0.314 rad.
    return std::vector<double>(nbins, opening * 2 * M_PI / nsector);
}

std::vector<double> boxWidths(std::size_t nbins) {
    if (nbins == 0) return {};
    if (nbins == 1) return {0.0};
    // Widths grow from 0 for the first bin to pi/16 for the last, so 3 bins give 0, pi/32 and
    // pi/16.
    return numeric::linspace(0.0, M_PI / 16, static_cast<int>(nbins));
}

std::vector<SectorCell> sectorCells(const std::vector<std::vector<double>>& table,
                                    const std::vector<double>& angles,
                                    const std::vector<double>& widths, double startRadius) {
    checkShape(table, angles.size());
    if (widths.size() != table.size())
        throw std::invalid_argument("one width per value bin is needed");
    const std::size_t nbins = table.size();
    std::vector<SectorCell> cells;
    cells.reserve(nbins * angles.size());
    for (std::size_t j = 0; j < angles.size(); ++j) {
        double s = startRadius;
        for (std::size_t i = 0; i < nbins; ++i) {
            // Each bin starts where the bins below it in the same sector end. With heights 2 then
            // 3 from startRadius 0, bin 0 spans 0 to 2 and bin 1 spans 2 to 5.
            if (i > 0) s += table[i - 1][j];
            SectorCell c;
            c.bin = i;
            c.sector = j;
            c.width = widths[i];
            c.theta0 = angles[j] - c.width / 2;
            c.r0 = s;
            c.height = table[i][j];
            // Bin 0 gets the highest z-order and the last bin gets ZBASE + 1.
            c.zorder = ZBASE + static_cast<int>(nbins) - static_cast<int>(i);
            cells.push_back(c);
        }
    }
    return cells;
}

Rings contourRings(const std::vector<std::vector<double>>& table, const std::vector<double>& angles,
                   double startRadius) {
    checkShape(table, angles.size());
    Rings rings;
    const std::size_t n = angles.size();
    rings.angles = angles;
    // One sector step past the last angle is the first angle less a full turn: with 4 sectors,
    // pi/2, 0, -pi/2 and -pi are followed by -3pi/2.
    if (n > 0) rings.angles.push_back(angles.back() - 2 * M_PI / static_cast<double>(n));
    std::vector<double> base(n + 1, startRadius);
    for (const auto& row : table) {
        std::vector<double> radii(n + 1);
        for (std::size_t k = 0; k <= n; ++k) {
            // The last column repeats column 0, so the ring closes on itself at north.
            radii[k] = base[k] + row[k < n ? k : 0];
            base[k] = radii[k];
        }
        rings.radii.push_back(std::move(radii));
    }
    return rings;
}

double largestSectorTotal(const std::vector<std::vector<double>>& table) {
    if (table.empty()) return 0.0;
    double largest = 0.0;
    for (std::size_t j = 0; j < table.front().size(); ++j) {
        double total = 0.0;
        for (const auto& row : table) total += row[j];
        // Starting from sector 0's total, not from 0, means all-negative totals give their largest
        // value. A table with empty rows gives 0.
        largest = j == 0 ? total : std::max(largest, total);
    }
    return largest;
}

RadialGrid radialGrid(double outerRadius) {
    RadialGrid grid;
    const auto radii = numeric::linspace(0.0, outerRadius, 6);
    // A multiple of 5 makes every ring a whole number: outer 20 gives rings at 4, 8, 12, 16 and 20
    // without decimals, while outer 12 gives 2.4 to 12.0 with one decimal.
    const bool whole = std::fmod(outerRadius, 5.0) == 0.0;
    for (std::size_t k = 1; k < radii.size(); ++k) {
        grid.radii.push_back(radii[k]);
        grid.labels.push_back(whole ? formatFixed(std::trunc(radii[k]), 0)
                                    : formatFixed(radii[k], 1));
    }
    return grid;
}

double roundRingStep(double reach) {
    if (!(reach > 0) || !std::isfinite(reach)) return 0.0;
    constexpr double kMantissas[] = {1.0, 2.0, 2.5, 5.0};
    constexpr double kMostSteps = 5.0;
    // Example: reach 37 gives power 1, since floor(log10 7.4) = 0. Mantissas 1 to 5 all leave more
    // than five steps, and then 10 leaves 3.7, so the step is 10. Reach 12 stops at 2.5, which
    // leaves 4.8 steps.
    double power = std::pow(10.0, std::floor(std::log10(reach / kMostSteps)));
    // The first round step at or above a fifth of the reach; the powers are exact enough for
    // the comparison to need a little slack only.
    for (int round = 0; round < 3; ++round, power *= 10)
        for (double m : kMantissas)
            if (reach / (m * power) <= kMostSteps * (1 + 1e-12)) return m * power;
    return 10 * power;
}

double roundUpToStep(double reach, double step) {
    if (!(step > 0)) return reach;
    // The slack keeps an exact multiple from going up a step: reach 40 with step 10 gives 40,
    // reach 37 also gives 40, and reach 0 still gives one step.
    return std::max(1.0, std::ceil(reach / step - 1e-9)) * step;
}

RadialGrid steppedRadialGrid(double start, double reach, double step) {
    RadialGrid grid;
    if (!(step > 0) || !std::isfinite(step)) return grid;
    for (int k = 1; k * step <= reach * (1 + 1e-9); ++k) {
        const double value = k * step;
        // A ring within a fifth of a step below the reach, but not on it, is left out. Reach 10.3
        // with step 2.5 gives rings 2.5, 5 and 7.5, since 10 lies 0.3 below. Labels show the step
        // multiple without start.
        if (reach - value > 1e-9 * reach && reach - value < step / 5) continue;
        grid.radii.push_back(start + value);
        // The fewest decimals that write the value as it is: 2.5, 5, 0.25.
        grid.labels.push_back(formatShort(value).toStdString());
    }
    return grid;
}

double emptiestBearing(const std::vector<std::vector<double>>& table, double preferredDeg) {
    if (table.empty() || table.front().empty()) return preferredDeg;
    const std::size_t n = table.front().size();
    std::vector<double> totals(n, 0.0);
    for (const auto& row : table)
        for (std::size_t j = 0; j < n; ++j) totals[j] += row[j];
    constexpr double kNeighbourhoodDeg = 25.0;
    const double w = 360.0 / static_cast<double>(n);
    // How far apart two plot angles are, degrees, 0 to 180.
    const auto apart = [](double a, double b) {
        const double d = std::fmod(std::abs(a - b), 360.0);
        return std::min(d, 360.0 - d);
    };
    double best = preferredDeg, bestLoad = std::numeric_limits<double>::infinity();
    for (std::size_t g = 0; g < n; ++g) {
        // The gap after sector g (compass g w + w / 2) as a plot angle.
        const double compass = static_cast<double>(g) * w + w / 2;
        const double plotDeg = std::fmod(90.0 - compass + 720.0, 360.0);
        // A gap is as loaded as its two neighbouring sectors and any sector centre within 25
        // degrees of it. With 16 sectors the gap at compass 11.25, which is plot 78.75, has only
        // sectors 0 and 1 that near.
        double load = std::max(totals[g], totals[(g + 1) % n]);
        for (std::size_t j = 0; j < n; ++j)
            if (apart(static_cast<double>(j) * w, compass) <= kNeighbourhoodDeg)
                load = std::max(load, totals[j]);
        const bool nearer = apart(plotDeg, preferredDeg) < apart(best, preferredDeg);
        // The first gap always beats the infinite start. A later gap replaces the best when it is
        // clearly lighter, or equally loaded within the relative slack and nearer the preferred
        // plot angle.
        if (load < bestLoad * (1 - 1e-12) || (load <= bestLoad * (1 + 1e-12) && nearer)) {
            bestLoad = load;
            best = plotDeg;
        }
    }
    return best;
}

}  // namespace zephra
