/*
 * Checks that the cell finder and the full count agree on where single samples go, and how the
 * binning is read from the options. Each sample is counted alone, so the one nonzero cell of the
 * result is exactly where it landed; a sample that falls outside every sector or bin leaves the
 * table empty.
 */
#include "zephra/sector_binning.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "tests/zephra/expect_error.h"
#include "zephra/errors.h"

namespace {

using ::testing::ElementsAre;
using zephra::CellFinder;
using zephra::SectorBinning;

// The cell that the count puts a lone sample in, if any.
std::optional<std::pair<std::size_t, std::size_t>> countedCell(const SectorBinning& b, double dir,
                                                               double value) {
    const auto h = zephra::countSectors(b, {dir}, {value}, false);
    // Returns (bin, sector), row first, to match table[bin][sector].
    for (std::size_t i = 0; i < h.table.size(); ++i)
        for (std::size_t j = 0; j < h.table[i].size(); ++j)
            if (h.table[i][j] > 0) return std::make_pair(i, j);
    return std::nullopt;
}

// One sample at a time lands where the count puts it: sector edges, the fold at north, the
// ends of both axes, blowing to, and values that no cell holds.
TEST(SectorBinning, OneSampleLandsWhereTheCountPutsIt) {
    // Directions on and beside sector edges (half of a 16-sector span is 11.25), past a full turn,
    // negative and NaN; values on the edges, below the first, far above the last, infinite and
    // NaN.
    const double dirs[] = {0,  11.25, 11.2, 348.75, 348.7, 360,   371.25, 371.3,
                           -1, 44.9,  45,   90,     180,   200.5, 405,    NAN};
    const double values[] = {-0.5, 0, 1.99, 2, 4, 10, INFINITY, NAN};
    // The binnings include blowing to and a degenerate one with repeated edges and a single
    // sector.
    for (const SectorBinning& b :
         {SectorBinning{{0, 2, 4}, 16, false}, SectorBinning{{0, 2, 4}, 4, false},
          SectorBinning{{0, 2, 4}, 4, true}, SectorBinning{{3, 3, 3}, 1, false}}) {
        const CellFinder find(b);
        for (double d : dirs)
            for (double v : values) {
                SCOPED_TRACE(testing::Message()
                             << b.nsector << (b.blowto ? " to " : " from ") << d << ", " << v);
                const auto sector = find.sector(d);
                const auto bin = find.bin(v);
                const auto counted = countedCell(b, d, v);
                // A sample is counted exactly when the finder places it in both a sector and a
                // bin.
                ASSERT_EQ(counted.has_value(), sector && bin);
                if (counted) {
                    EXPECT_EQ(*counted, std::make_pair(*bin, *sector));
                }
            }
    }
}

TEST(SectorBinning, TakenFromTheOptions) {
    const std::vector<double> var{0, 2.5, 10, NAN};
    zephra::Options counted{{"bins", 3}, {"nsector", 8}, {"alpha", 0.5}};
    // bins 3 gives three even edges from the smallest to the largest number, 0, 5, 10, with the
    // NaN left aside; bins and nsector are taken out, alpha is not.
    const SectorBinning b = zephra::takeSectorBinning(counted, var);
    EXPECT_THAT(b.edges, ElementsAre(0, 5, 10));
    EXPECT_EQ(b.nsector, 8);
    EXPECT_FALSE(b.blowto);
    ASSERT_EQ(counted.items().size(), 1u);  // the rest stays

    zephra::Options none;
    // Without options: six edges from the data and sixteen sectors.
    EXPECT_EQ(zephra::takeSectorBinning(none, var).edges.size(), 6u);
    EXPECT_EQ(zephra::takeSectorBinning(none, var).nsector, 16);
    zephra::Options given{{"bins", std::vector<double>{1, 7}}};
    EXPECT_THAT(zephra::takeSectorBinning(given, var).edges, ElementsAre(1, 7));

    // Edges must not decrease and there must be at least one sector; CellFinder checks both when
    // it is built.
    expectError<zephra::InvalidValueError>(
        [] {
            CellFinder(SectorBinning{{2, 1}, 4, false});
        },
        zephra::msg::kBinsNotSorted);
    expectError<zephra::InvalidValueError>(
        [] {
            CellFinder(SectorBinning{{0}, 0, false});
        },
        zephra::msg::kNsectorBelowOne);
}

}  // namespace
