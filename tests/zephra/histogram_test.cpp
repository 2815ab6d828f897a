/*
 * Checks the wind-rose histogram. Directions fall into equal compass sectors, the first centred on
 * north, and values fall into bins from the given edges with +infinity appended. The result holds
 * the sector start edges, the extended bins and a table with one row per value bin and one column
 * per sector. Setting normed turns counts into percentages of the counted samples, and blowto adds
 * 180 degrees to each direction before counting.
 */
#include "zephra/histogram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "zephra/errors.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Table = std::vector<std::vector<double>>;
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Thirteen samples over 4 sectors and the value edges 0, 2, 4.
const std::vector<double> kDir{0, 44.9, 45, 90, 315, 360, 400, 405, 410, 200, -1, 270, 180};
const std::vector<double> kVar{1, 2, 3.9, 4, 0, 10, 1, 1, 1, -0.5, 1, 5, 2};

TEST(SectorHistogram, FourSectorsWorkedExample) {
    const auto h = zephra::histogram(kDir, kVar, {0, 2, 4}, 4);
    EXPECT_THAT(h.dir, ElementsAre(315, 45, 135, 225));
    EXPECT_THAT(h.bins, ElementsAre(0, 2, 4, kInf));
    // Traced: 0, 315, 400 and 405 fall in north with values under 2. 44.9 (value 2) in north, 45
    // (3.9) in east and 180 (2) in south share [2, 4). 360 (10), 90 (4) and 270 (5) take the last
    // bin. 410 and -1 lie outside the counted range 0 to 405, and 200 carries -0.5, so 10 samples
    // are counted.
    EXPECT_EQ(h.table, (Table{{4, 0, 0, 0}, {1, 1, 1, 0}, {1, 1, 0, 1}}));

    // Percentages are taken of the 10 counted samples, not all 13, so every count is multiplied by
    // 10.
    EXPECT_EQ(zephra::histogram(kDir, kVar, {0, 2, 4}, 4, true).table,
              (Table{{40, 0, 0, 0}, {10, 10, 10, 0}, {10, 10, 0, 10}}));
}

TEST(SectorHistogram, BlowToCountsUnderTheOppositeDirectionOnACopy) {
    const auto before = kDir;
    const auto h = zephra::histogram(kDir, kVar, {0, 2, 4}, 4, false, true);
    // Each direction gets 180 added, less 360 when the sum reaches 360. So 410 becomes 230 and -1
    // becomes 179, and both are now counted, while 200 still carries -0.5.
    EXPECT_EQ(h.table, (Table{{0, 0, 4, 2}, {1, 0, 1, 1}, {0, 1, 1, 1}}));
    EXPECT_EQ(kDir, before);
    // Twelve samples are counted now: percentages of 12.
    Table percent = h.table;
    for (auto& row : percent)
        for (double& c : row) c = c * 100 / 12;
    EXPECT_EQ(zephra::histogram(kDir, kVar, {0, 2, 4}, 4, true, true).table, percent);
}

TEST(SectorHistogram, BlowToOverManySamplesEqualsShiftingByHand) {
    // More samples than the shift works on at a time, with directions on every sector edge.
    std::vector<double> dir, var, shifted;
    for (int i = 0; i < 20000; ++i) {
        const double d =
            (i % 2 ? 11.25 : 0.0) + 22.5 * (i % 17) + (i % 5 == 0 ? 0.0 : 0.37 * (i % 7));
        dir.push_back(d);
        var.push_back(i % 11);
        // The hand shift uses the same add-then-wrap rule, so the two tables must agree cell for
        // cell, including directions above 360.
        shifted.push_back(d + 180 >= 360 ? d + 180 - 360 : d + 180);
    }
    const std::vector<double> bins{0, 2, 4, 6, 8};
    EXPECT_EQ(zephra::histogram(dir, var, bins, 16, false, true).table,
              zephra::histogram(shifted, var, bins, 16).table);
}

TEST(SectorHistogram, ALargeInputCountsAsItsHalvesAddedUp) {
    // Enough samples that the count is split; each half alone is counted in one piece.
    std::vector<double> dir, var;
    for (int i = 0; i < 150001; ++i) {
        // Every ninth direction is NaN and counts nowhere; the rest step through 0 to 359.9 in
        // tenths.
        dir.push_back(i % 9 == 0 ? kNaN : (i * 37 % 3600) / 10.0);
        var.push_back((i * 13 % 97) / 10.0);
    }
    const std::vector<double> bins{0, 2, 4, 6, 8};
    const std::size_t half = dir.size() / 2 + 7;
    for (bool blowto : {false, true}) {
        SCOPED_TRACE(blowto);
        const auto part = [&](std::size_t from, std::size_t to) {
            return zephra::histogram({dir.begin() + from, dir.begin() + to},
                                     {var.begin() + from, var.begin() + to}, bins, 16, false,
                                     blowto)
                .table;
        };
        Table sum = part(0, half);
        const Table second = part(half, dir.size());
        for (std::size_t i = 0; i < sum.size(); ++i)
            for (std::size_t j = 0; j < sum[i].size(); ++j) sum[i][j] += second[i][j];
        // Plain counts are used so the halves can be summed, and the whole must match them for
        // both blowto settings.
        EXPECT_EQ(zephra::histogram(dir, var, bins, 16, false, blowto).table, sum);
    }
}

TEST(SectorHistogram, SixteenSectorEdges) {
    // Empty samples still yield the sector start edges: each of 16 sectors is 22.5 wide, and north
    // starts half a width before 0.
    const auto h = zephra::histogram({}, {}, {0}, 16);
    EXPECT_THAT(h.dir, ElementsAre(348.75, 11.25, 33.75, 56.25, 78.75, 101.25, 123.75, 146.25,
                                   168.75, 191.25, 213.75, 236.25, 258.75, 281.25, 303.75, 326.25));
    // One sector: the count runs over 0, 180, 540.
    const auto one = zephra::histogram({0, 179, 359, 540, 540.1}, {1, 1, 1, 1, 1}, {0}, 1);
    // The counted range ends half a sector past 360, inclusive: 405 for 4 sectors, 371.25 for 16
    // and 540 for one, so only 540.1 is dropped.
    EXPECT_THAT(one.dir, ElementsAre(180));
    EXPECT_EQ(one.table, (Table{{4}}));
}

TEST(SectorHistogram, DirectionsOnAndAroundSectorEdges) {
    struct Case {
        double direction;
        int sector;  // -1: not counted
    };
    // A sector's start edge belongs to that sector. 371.25 is the last direction still counted, in
    // north, while negative, NaN and infinite directions count nowhere.
    const std::vector<Case> cases = {
        {0, 0},    {360, 0},     {371.25, 0}, {371.3, -1},  {348.75, 0}, {348.7, 15}, {11.25, 1},
        {11.2, 0}, {-0.001, -1}, {33.75, 2},  {326.25, 15}, {180, 8},    {kNaN, -1},  {kInf, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        const auto h = zephra::histogram({c.direction}, {1.0}, {0}, 16);
        ASSERT_EQ(h.table.size(), 1u);
        ASSERT_EQ(h.table[0].size(), 16u);
        std::vector<double> expected(16, 0.0);
        if (c.sector >= 0) expected[static_cast<std::size_t>(c.sector)] = 1;
        EXPECT_EQ(h.table[0], expected);
    }
}

TEST(SectorHistogram, ValuesOnAndAroundValueEdges) {
    struct Case {
        std::vector<double> bins;
        double value;
        std::vector<double> column;  // counts of north, by value bin
    };
    const std::vector<Case> cases = {
        {{0, 2, 4}, 2, {0, 1, 0}},       // an inner edge starts its bin
        {{0, 2, 4}, 4, {0, 0, 1}},       // the last given edge: last bin
        {{0, 2, 4}, kInf, {0, 0, 1}},    // +infinity: last bin
        {{0, 2, 4}, -0.001, {0, 0, 0}},  // below the first edge
        {{0, 2, 4}, kNaN, {0, 0, 0}},    //
        {{3, 3, 3}, 3, {0, 0, 1}},       // repeated edges: empty first bins
        {{3, 3, 3}, 1e9, {0, 0, 1}},     //
        {{0.2, 1.16, 2.12, 3.08, 4.04, 5}, 1.16, {0, 1, 0, 0, 0, 0}},
        {{0.2, 1.16, 2.12, 3.08, 4.04, 5}, 5, {0, 0, 0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bins) + " value " + std::to_string(c.value));
        const auto h = zephra::histogram({0}, {c.value}, c.bins, 4);
        // One table row per given edge, since +infinity closes the last bin; column 0 is north,
        // where direction 0 lands.
        ASSERT_EQ(h.table.size(), c.bins.size());
        std::vector<double> north;
        for (const auto& row : h.table) north.push_back(row[0]);
        EXPECT_EQ(north, c.column);
    }
}

TEST(SectorHistogram, ShapeWhateverTheSamples) {
    // No samples: zeros, as counts and as percentages (nothing to divide by).
    for (bool normed : {false, true}) {
        const auto h = zephra::histogram({}, {}, {1, 2, 3}, 5, normed);
        // Three edges give four returned bins but only three table rows of five sector zeros.
        EXPECT_EQ(h.table, Table(3, std::vector<double>(5, 0.0)));
        EXPECT_EQ(h.dir.size(), 5u);
        EXPECT_EQ(h.bins.size(), 4u);
    }
    // Many sectors, every sample at a sector centre.
    std::vector<double> dir, var;
    for (int j = 0; j < 36; ++j) {
        dir.push_back(j * 10.0);
        var.push_back(j % 3);
    }
    // Sample j sits at the centre of sector j with value j % 3, so row i holds 100/36 exactly
    // where j % 3 equals i; the total is only near 100 through rounding.
    const auto h = zephra::histogram(dir, var, {0, 1, 2}, 36, true);
    ASSERT_EQ(h.table.size(), 3u);
    double sum = 0;
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 36; ++j) {
            EXPECT_EQ(h.table[i][j], j % 3 == i ? 100.0 / 36 : 0.0) << i << " " << j;
            sum += h.table[i][j];
        }
    EXPECT_NEAR(sum, 100, 1e-12);
}

TEST(SectorHistogram, Errors) {
    struct Case {
        std::vector<double> direction, var, bins;
        int nsector;
        const char* message;
    };
    // Each case breaks exactly one rule, so the message names that rule; a NaN edge fails the
    // sorted check.
    const std::vector<Case> cases = {
        {{1, 2}, {1}, {0}, 16, zephra::msg::kVarDirectionLength},
        {{1}, {1, 2}, {0}, 16, zephra::msg::kVarDirectionLength},
        {{1}, {1}, {0}, 0, zephra::msg::kNsectorBelowOne},
        {{1}, {1}, {}, 16, zephra::msg::kNoBins},
        {{1}, {1}, {2, 1}, 16, zephra::msg::kBinsNotSorted},
        {{1}, {1}, {kNaN}, 16, zephra::msg::kBinsNotSorted},
    };
    for (const auto& c : cases) {
        try {
            zephra::histogram(c.direction, c.var, c.bins, c.nsector);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const zephra::InvalidValueError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_STREQ(zephra::msg::kVarDirectionLength, "var and direction must have same length");
}

}  // namespace
