#include "zephra/rose_geometry.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "numeric/linspace.h"
#include "zephra/constants.h"
#include "zephra/legend_labels.h"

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
    return std::vector<double>(nbins, opening * 2 * M_PI / nsector);
}

std::vector<double> boxWidths(std::size_t nbins) {
    if (nbins == 0) return {};
    if (nbins == 1) return {0.0};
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
            if (i > 0) s += table[i - 1][j];
            SectorCell c;
            c.bin = i;
            c.sector = j;
            c.width = widths[i];
            c.theta0 = angles[j] - c.width / 2;
            c.r0 = s;
            c.height = table[i][j];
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
        largest = j == 0 ? total : std::max(largest, total);
    }
    return largest;
}

RadialGrid radialGrid(double outerRadius) {
    RadialGrid grid;
    const auto radii = numeric::linspace(0.0, outerRadius, 6);
    const bool whole = std::fmod(outerRadius, 5.0) == 0.0;
    for (std::size_t k = 1; k < radii.size(); ++k) {
        grid.radii.push_back(radii[k]);
        grid.labels.push_back(whole ? formatFixed(std::trunc(radii[k]), 0)
                                    : formatFixed(radii[k], 1));
    }
    return grid;
}

}  // namespace zephra
