#include "numeric/histogram2d.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

namespace {

using ::testing::ElementsAre;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The bin by definition: the last edge at or below v, the closed last bin, nothing outside.
long referenceBin(double v, const std::vector<double>& e) {
    if (!(v >= e.front() && v <= e.back())) return -1;
    long bin = 0;
    for (std::size_t i = 0; i + 1 < e.size(); ++i)
        if (e[i] <= v) bin = static_cast<long>(i);
    return bin;
}

std::vector<double> sectorEdges(int nsector) {
    // 0, w/2, 3w/2, ..., 360 + w/2: a narrow first bin, then equal widths.
    const double w = 360.0 / nsector;
    std::vector<double> e;
    for (int k = 0; k <= nsector + 1; ++k) e.push_back(-w / 2 + k * w);
    e.front() = 0.0;
    return e;
}

TEST(Histogram2d, SmallGridHalfOpenBinsWithClosedLastBin) {
    const std::vector<double> edges{0, 1, 2, 3};
    // x picks the row, y the column; (3, 3) is in the closed last bins, the rest are outside.
    const auto h = numeric::histogram2d({0, 0.5, 1, 2.5, 3, 3.1, kNaN, 1, -0.1},
                                        {0, 2, 1.999, 2, 3, 1, 1, kNaN, 1}, edges, edges);
    ASSERT_EQ(h.rows, 3u);
    ASSERT_EQ(h.cols, 3u);
    EXPECT_THAT(h.counts, ElementsAre(1, 0, 1,    // x in [0, 1)
                                      0, 1, 0,    // x in [1, 2)
                                      0, 0, 2));  // x in [2, 3]
    EXPECT_EQ(h.at(2, 2), 2);
    EXPECT_THAT(numeric::histogram2d({}, {}, {0, 1}, {0, 1, 2}).counts, ElementsAre(0, 0));
}

TEST(Histogram2d, AgreesWithTheDefinitionOnEveryKindOfEdges) {
    const std::vector<std::vector<double>> edgeSets = {
        {0, 1, 2, 3, 4, 5, 6},                     // even
        sectorEdges(16),                           // even after a narrow first bin
        sectorEdges(36),                           //
        sectorEdges(7),                            // widths that are not exact in binary
        {0.2, 1.16, 2.12, 3.08, 4.04, 5.0, kInf},  // even, then open to +infinity
        {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8},  // decimal steps: edges off the grid
        {3, 3, 3, kInf},                           // repeated edges
        {0, 0.5, 2, 2, 7, 100},                    // uneven
        {-1e300, 0, 1e300},
    };
    std::mt19937_64 gen(11);
    for (const auto& e : edgeSets) {
        SCOPED_TRACE(testing::PrintToString(e));
        const double lo = e.front();
        const double hi = std::isfinite(e.back()) ? e.back() : e[e.size() - 2] + 3;
        std::uniform_real_distribution<double> dist(lo - 1, hi + 1);
        std::vector<double> values;
        for (int i = 0; i < 5000; ++i) values.push_back(dist(gen));
        for (double x : e) {  // every edge and its neighbours
            values.push_back(x);
            values.push_back(std::nextafter(x, -kInf));
            values.push_back(std::nextafter(x, kInf));
        }
        values.push_back(kNaN);

        // Each value must land in its own bin, whichever axis it is on.
        const std::vector<double> other(values.size(), 0.5);
        const std::vector<double> one{0, 1};
        const auto byRow = numeric::histogram2d(values, other, e, one);
        const auto byCol = numeric::histogram2d(other, values, one, e);
        std::vector<std::int64_t> expected(e.size() - 1, 0);
        for (double v : values)
            if (const long b = referenceBin(v, e); b >= 0) ++expected[static_cast<std::size_t>(b)];
        EXPECT_EQ(byRow.counts, expected);
        EXPECT_EQ(byCol.counts, expected);
    }
}

TEST(Histogram2d, CountsInPiecesAddUp) {
    std::mt19937_64 gen(12);
    std::uniform_real_distribution<double> dist(-1, 8);
    std::vector<double> x(3001), y(3001);
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = dist(gen);
        y[i] = dist(gen);
    }
    const std::vector<double> xe{0, 1, 2, 3, 4, 5, kInf}, ye{0, 0.5, 3, 7};
    numeric::Histogram2d h(xe, ye);
    for (std::size_t start = 0; start < x.size(); start += 1000)
        h.add(x.data() + start, y.data() + start, std::min<std::size_t>(1000, x.size() - start));
    EXPECT_EQ(h.counts().counts, numeric::histogram2d(x, y, xe, ye).counts);
}

TEST(Histogram2d, RefusesUnusableInput) {
    const std::vector<double> ok{0, 1};
    EXPECT_THROW(numeric::histogram2d({1, 2}, {1}, ok, ok), std::invalid_argument);
    EXPECT_THROW(numeric::histogram2d({}, {}, {0}, ok), std::invalid_argument);
    EXPECT_THROW(numeric::histogram2d({}, {}, ok, {2, 1}), std::invalid_argument);
    EXPECT_THROW(numeric::histogram2d({}, {}, {0, kNaN, 1}, ok), std::invalid_argument);
}

}  // namespace
