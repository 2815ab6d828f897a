#include "zephra/frequency_table.h"

#include <gtest/gtest.h>

#include "zephra/errors.h"
#include "zephra/zephra_axes.h"

namespace {

TEST(FrequencyTable, SectorsAreNamedForTheDirectionOfTheirCentre) {
    const struct {
        int nsector;
        std::vector<std::string> names;
    } cases[] = {
        {1, {"N"}},
        {4, {"N", "E", "S", "W"}},
        {8, {"N", "NE", "E", "SE", "S", "SW", "W", "NW"}},
        {16,
         {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE", "S", "SSW", "SW", "WSW", "W", "WNW",
          "NW", "NNW"}},
        {3, {"0 deg", "120 deg", "240 deg"}},
        {32, {"0 deg", "11.25 deg", "22.5 deg"}},  // the first three
    };
    for (const auto& c : cases) {
        for (std::size_t j = 0; j < c.names.size(); ++j)
            EXPECT_EQ(zephra::sectorName(static_cast<int>(j), c.nsector), c.names[j])
                << c.nsector << " sectors, sector " << j;
    }
}

TEST(FrequencyTable, ACountedAreaIsTabulatedAndAnEmptyOneRefused) {
    zephra::ZephraAxes ax;
    EXPECT_THROW(zephra::frequency_table(ax), zephra::InvalidValueError);

    // Counts (not normed): three samples, one calm.
    ax.bar({0, 90, 180}, {1, 3, 0.2},
           {{"nsector", 4}, {"bins", std::vector<double>{0, 2}}, {"calm_limit", 0.5}});
    EXPECT_EQ(zephra::frequency_table(ax),
              "Bin,N,E,S,W,Total\n"
              "[0.0 : 2.0),1,0,0,0,1\n"
              "[2.0 : inf),0,1,0,0,1\n"
              "Total,1,1,0,0,2\n"
              "Calm,,,,,1\n");
}

}  // namespace
