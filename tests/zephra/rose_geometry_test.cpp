/*
 * Checks the pure geometry behind the rose drawings: wedge widths per value bin, the stacked cells
 * of a sector histogram table whose rows are value bins and whose columns are sectors, the radius
 * lists of the contour rings, the largest sector total that sets the outer radius, and the five
 * ring radii with their labels. Each function is called directly on small tables, so every
 * expected number can be traced by hand.
 */
#include "zephra/rose_geometry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "zephra/constants.h"
#include "zephra/plot_prep.h"

namespace {

using ::testing::DoubleEq;
using ::testing::ElementsAre;
using Table = std::vector<std::vector<double>>;

// A bar wedge is the opening times the sector span, the same for every bin: 0.8 × 2π/16 = π/10.
// Box widths rise evenly from 0 to π/16 over the bins, so six bins step by (π/16) / 5 = π/80 and a
// single bin keeps only 0.
TEST(RoseGeometry, BarAndBoxWidths) {
    EXPECT_THAT(zephra::barWidths(6, 16, 0.8),
                ElementsAre(M_PI / 10, M_PI / 10, M_PI / 10, M_PI / 10, M_PI / 10, M_PI / 10));
    EXPECT_THAT(zephra::barWidths(2, 16, 0.0), ElementsAre(0, 0));  // 0 is not the default
    EXPECT_THAT(zephra::barWidths(1, 4, 0.8), ElementsAre(DoubleEq(0.8 * M_PI / 2)));
    EXPECT_THAT(zephra::barWidths(1, 16, 1.5), ElementsAre(DoubleEq(1.5 * M_PI / 8)));

    EXPECT_THAT(zephra::boxWidths(6),
                ElementsAre(0, DoubleEq(M_PI / 80), DoubleEq(2 * M_PI / 80),
                            DoubleEq(3 * M_PI / 80), DoubleEq(4 * M_PI / 80), M_PI / 16));
    EXPECT_THAT(zephra::boxWidths(2), ElementsAre(0, M_PI / 16));
    EXPECT_THAT(zephra::boxWidths(1), ElementsAre(0));
}

TEST(RoseGeometry, CellsStackSectorBySectorFromTheStartRadius) {
    // The table of the four-sector worked example of the sector histogram.
    const Table table{{4, 0, 0, 0}, {1, 1, 1, 0}, {1, 1, 0, 1}};
    const auto angles = zephra::sectorAngles(4);
    const auto widths = zephra::barWidths(3, 4, 0.8);
    // Each start radius shifts every cell's base by that amount and changes nothing else.
    for (double start : {0.0, 5.0}) {
        SCOPED_TRACE(start);
        const auto cells = zephra::sectorCells(table, angles, widths, start);
        ASSERT_EQ(cells.size(), 12u);  // zero heights included
        for (std::size_t k = 0; k < cells.size(); ++k) {
            const auto& c = cells[k];
            // Cells run sector by sector with the bins inside each, so cell k is sector k / 3 and
            // bin k % 3; bin 0 gets the highest z order, ZBASE + 3.
            const std::size_t j = k / 3, i = k % 3;
            EXPECT_EQ(c.sector, j);
            EXPECT_EQ(c.bin, i);
            EXPECT_EQ(c.height, table[i][j]);
            EXPECT_EQ(c.zorder, zephra::ZBASE + 3 - static_cast<int>(i));
            EXPECT_DOUBLE_EQ(c.theta0, angles[j] - 0.4 * M_PI / 2);
            EXPECT_DOUBLE_EQ(c.width, 0.4 * M_PI);
            double s = start;
            for (std::size_t below = 0; below < i; ++below) s += table[below][j];
            EXPECT_EQ(c.r0, s);
        }
        EXPECT_EQ(cells[2].r0, start + 4 + 1);  // cell [2, 0]
        EXPECT_EQ(cells[8].r0, start + 1);      // cell [2, 2]: an empty bin below
    }
    // Box widths per bin, the same in every sector.
    const auto boxes = zephra::sectorCells(table, angles, zephra::boxWidths(3), 0);
    // With box widths the width depends only on the bin: cell 0 (sector 0, bin 0) has width 0 and
    // sits on north at π/2, and cell 5 (sector 1, bin 2) has the widest, π/16.
    EXPECT_EQ(boxes[0].width, 0);
    EXPECT_EQ(boxes[0].theta0, M_PI / 2);
    EXPECT_EQ(boxes[5].width, M_PI / 16);
    // An empty table with no widths gives no cells; a table whose column count differs from the
    // angles, or widths that don't match the bins, throws.
    EXPECT_TRUE(zephra::sectorCells({}, angles, {}, 0).empty());
    EXPECT_THROW(zephra::sectorCells(table, zephra::sectorAngles(3), widths, 0),
                 std::invalid_argument);
    EXPECT_THROW(zephra::sectorCells(table, angles, {1, 2}, 0), std::invalid_argument);
}

TEST(RoseGeometry, RingsCloseAtNorth) {
    const Table table{{1, 2, 3, 4}, {2, 0, 1, 1}};
    const auto angles = zephra::sectorAngles(4);
    // Each ring adds its row to the rings below it: row 1 plus row 0 gives 3, 2, 4, 5, then the
    // first radius again so the line closes at north, whose angle comes back as π/2 − 2π = −3π/2.
    const auto rings = zephra::contourRings(table, angles, 0);
    ASSERT_EQ(rings.angles.size(), 5u);
    EXPECT_DOUBLE_EQ(rings.angles[4], -3 * M_PI / 2);
    EXPECT_EQ(rings.angles[0], M_PI / 2);
    ASSERT_EQ(rings.radii.size(), 2u);
    EXPECT_THAT(rings.radii[0], ElementsAre(1, 2, 3, 4, 1));
    EXPECT_THAT(rings.radii[1], ElementsAre(3, 2, 4, 5, 3));
    // A start radius of 2, as a calm count gives, lifts every point by 2.
    const auto calm = zephra::contourRings(table, angles, 2);
    EXPECT_THAT(calm.radii[0], ElementsAre(3, 4, 5, 6, 3));
    EXPECT_THAT(calm.radii[1], ElementsAre(5, 4, 6, 7, 5));
    const auto rings16 =
        zephra::contourRings(Table(3, std::vector<double>(16, 1.0)), zephra::sectorAngles(16), 0);
    EXPECT_EQ(rings16.angles.size(), 17u);
    EXPECT_THAT(rings16.radii[2], ::testing::Each(3.0));
    EXPECT_THROW(zephra::contourRings(table, zephra::sectorAngles(16), 0), std::invalid_argument);
}

TEST(RoseGeometry, LargestSectorTotal) {
    // Sector totals are the column sums 6, 2, 1, 1, so the largest is 6; an all-zero or empty
    // table gives 0.
    EXPECT_EQ(zephra::largestSectorTotal({{4, 0, 0, 0}, {1, 1, 1, 0}, {1, 1, 0, 1}}), 6);
    EXPECT_EQ(zephra::largestSectorTotal({{0, 0}, {0, 3}}), 3);
    EXPECT_EQ(zephra::largestSectorTotal({{0, 0}}), 0);
    EXPECT_EQ(zephra::largestSectorTotal({}), 0);
}

TEST(RoseGeometry, RingLabels) {
    struct Case {
        double r;
        std::vector<std::string> labels;
    };
    const std::vector<Case> cases = {
        {10, {"2", "4", "6", "8", "10"}},
        {25, {"5", "10", "15", "20", "25"}},
        {7, {"1.4", "2.8", "4.2", "5.6", "7.0"}},
        {12.5, {"2.5", "5.0", "7.5", "10.0", "12.5"}},
        {0, {"0", "0", "0", "0", "0"}},
        {6.25, {"1.2", "2.5", "3.8", "5.0", "6.2"}},  // ties to even: 1.25 -> 1.2, 3.75 -> 3.8
    };
    // The five radii run from R/5 to R; the cases expect whole-number labels when R/5 is whole
    // (10, 25, 0) and one decimal otherwise, with ties rounded to even.
    for (const auto& c : cases) {
        const auto grid = zephra::radialGrid(c.r);
        EXPECT_EQ(grid.labels, c.labels) << c.r;
        ASSERT_EQ(grid.radii.size(), 5u);
        EXPECT_EQ(grid.radii.back(), c.r);
        EXPECT_DOUBLE_EQ(grid.radii.front(), c.r / 5);
    }
}

}  // namespace
