/*
 * Checks the plot preparation helpers: even value edges spanning the finite data, plot angles for
 * sectors, sampling of a colour map, the colour count check, and the split of calm samples from
 * the rest.
 */
#include "zephra/plot_prep.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "zephra/errors.h"
#include "zephra/histogram.h"

namespace {

using ::testing::DoubleEq;
using ::testing::ElementsAre;
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(EvenEdges, FromSmallestToLargestValue) {
    // Edges run from the smallest to the largest finite value in equal steps: 0 to 10 with three
    // edges steps by 5, and one edge leaves only the smallest value.
    EXPECT_THAT(zephra::evenEdges({10, 0, 3}, 3), ElementsAre(0, 5, 10));
    EXPECT_THAT(
        zephra::evenEdges({0.2, 1, 2, 3, 4, 5}, 6),
        ElementsAre(0.2, DoubleEq(1.16), DoubleEq(2.12), DoubleEq(3.08), DoubleEq(4.04), 5.0));
    EXPECT_THAT(zephra::evenEdges({4, 9}, 1), ElementsAre(4));
    EXPECT_EQ(zephra::evenEdges({0.1, 0.7}, 7).back(), 0.7);  // exactly the largest value
    // Values that are not finite do not stretch the range.
    EXPECT_THAT(zephra::evenEdges({kNaN, 1, kInf, 3, -kInf}, 3), ElementsAre(1, 2, 3));
    // The span exceeds the largest double, yet the edges must stay finite with 0 in the middle.
    EXPECT_THAT(zephra::evenEdges({-1e308, 1e308}, 3), ElementsAre(-1e308, 0, 1e308));

    // The default 6 edges leave only the largest value in the last bin.
    const std::vector<double> var{0, 1, 2, 3, 9.99, 10, 10};
    const auto edges = zephra::evenEdges(var, 6);
    const auto h = zephra::histogram(std::vector<double>(var.size(), 0.0), var, edges, 4);
    // Edges are 0, 2, ..., 10, so the final bin runs from 10 to infinity and holds only the two
    // 10s, while 9.99 stays in [8, 10).
    EXPECT_EQ(h.table.back()[0], 2);

    for (const auto& [var, n, message] :
         std::vector<std::tuple<std::vector<double>, int, std::string>>{
             {{1, 2}, 0, "bins must be a count of at least 1"},
             {{}, 6, "var holds no finite value to derive bins from"},
             {{kNaN, kInf}, 6, "var holds no finite value to derive bins from"}}) {
        try {
            zephra::evenEdges(var, n);
            ADD_FAILURE() << message;
        } catch (const zephra::InvalidValueError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
}

TEST(SectorAngles, NorthFirstThenClockwise) {
    const auto a16 = zephra::sectorAngles(16);
    ASSERT_EQ(a16.size(), 16u);
    // Angles are plot radians, north at pi/2 and each later sector turned clockwise by 2*pi/n:
    // east of 16 is index 4 at 0, south -pi/2, west -pi.
    EXPECT_DOUBLE_EQ(a16[0], M_PI / 2);
    EXPECT_NEAR(a16[4], 0, 1e-15);
    EXPECT_DOUBLE_EQ(a16[8], -M_PI / 2);
    EXPECT_DOUBLE_EQ(a16[12], -M_PI);
    EXPECT_THAT(zephra::sectorAngles(4),
                ElementsAre(M_PI / 2, DoubleEq(0), DoubleEq(-M_PI / 2), DoubleEq(-M_PI)));
    const auto a36 = zephra::sectorAngles(36);
    ASSERT_EQ(a36.size(), 36u);
    for (std::size_t j = 1; j < a36.size(); ++j) EXPECT_NEAR(a36[j - 1] - a36[j], M_PI / 18, 1e-12);
    for (int n : {1, 3, 7, 100}) EXPECT_EQ(zephra::sectorAngles(n).size(), std::size_t(n));
    EXPECT_THROW(zephra::sectorAngles(0), zephra::InvalidValueError);
}

TEST(ColorsFromMap, EvenlySpacedPointsBothEndsIncluded) {
    const auto identity = [](double t) { return t; };
    // Point i of n is taken at i/(n-1), so 5 points step by 0.25 and a single point sits at 0.
    EXPECT_THAT(zephra::colorsFromMap(identity, 5), ElementsAre(0, 0.25, 0.5, 0.75, 1));
    EXPECT_THAT(zephra::colorsFromMap(identity, 1), ElementsAre(0));
    EXPECT_TRUE(zephra::colorsFromMap(identity, 0).empty());
    // Any colour type the map returns.
    const auto named = [](double t) { return t < 0.5 ? std::string("blue") : std::string("red"); };
    EXPECT_THAT(zephra::colorsFromMap(named, 2), ElementsAre("blue", "red"));
}

TEST(ColorsFromMap, AListMustHoldOneColourPerBin) {
    EXPECT_NO_THROW(zephra::checkColorsLength(6, 6));
    try {
        // Only equal counts pass.
        zephra::checkColorsLength(5, 6);
        ADD_FAILURE();
    } catch (const zephra::InvalidValueError& e) {
        EXPECT_STREQ(e.what(), "colors and bins must have same length");
    }
}

TEST(RemoveCalms, StrictlyAboveTheLimitStays) {
    const auto split =
        zephra::removeCalms({10, 20, 30, 40, 50, 60}, {0.2, 1, 2, 3, 4, 5}, 0.5, false);
    // A sample is calm when its value is at or below the limit. 0.2 is dropped together with its
    // direction 10, and as a percentage, one calm sample of six is 100/6.
    EXPECT_THAT(split.direction, ElementsAre(20, 30, 40, 50, 60));
    EXPECT_THAT(split.var, ElementsAre(1, 2, 3, 4, 5));
    EXPECT_EQ(split.calm_count, 1);
    EXPECT_DOUBLE_EQ(
        zephra::removeCalms({10, 20, 30, 40, 50, 60}, {0.2, 1, 2, 3, 4, 5}, 0.5, true).calm_count,
        100.0 / 6);

    // Equal to the limit and NaN are calm; the pairing of direction and value is kept.
    const auto mixed = zephra::removeCalms({1, 2, 3, 4}, {0.5, kNaN, 0.6, -1}, 0.5, false);
    EXPECT_THAT(mixed.direction, ElementsAre(3));
    EXPECT_THAT(mixed.var, ElementsAre(0.6));
    EXPECT_EQ(mixed.calm_count, 3);

    // A limit below every value: nothing calm.
    EXPECT_EQ(zephra::removeCalms({1, 2}, {3, 4}, -1, true).calm_count, 0);
    // No samples give a calm share of 0 rather than a division by zero.
    EXPECT_EQ(zephra::removeCalms({}, {}, 0, true).calm_count, 0);

    // 200 samples, 20 calm, as a percentage.
    std::vector<double> var(200, 5.0), dir(200, 90.0);
    // Indices 0, 10, ..., 190 get 0.1, twenty distinct samples under the 0.3 limit: 20 of 200 is
    // 10 percent, leaving 180.
    for (int i = 0; i < 20; ++i) var[static_cast<std::size_t>(i * 10)] = 0.1;
    const auto pct = zephra::removeCalms(dir, var, 0.3, true);
    EXPECT_EQ(pct.calm_count, 10);
    EXPECT_EQ(pct.var.size(), 180u);

    try {
        zephra::removeCalms({1, 2, 3}, {1}, 0.5, false);
        ADD_FAILURE();
    } catch (const zephra::InvalidValueError& e) {
        EXPECT_STREQ(e.what(), "var and direction must have same length");
    }
}

}  // namespace
