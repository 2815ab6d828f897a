/*
 * Checks the legend label helpers. formatFixed prints fixed-point numbers, rounding exact binary
 * ties to even, and get_labels builds interval labels from consecutive edges with an optional
 * unit. closingMark picks the closing bracket from a locale name.
 */
#include "zephra/legend_labels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>

#include "zephra/errors.h"

namespace {

using ::testing::ElementsAre;
const double kInf = std::numeric_limits<double>::infinity();

TEST(LegendLabels, FixedFormattingRoundsTiesToEven) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Rounding acts on the stored binary value: 0.125 and 2.5 are exact ties and go to the even
    // digit.
    const std::vector<Case> cases = {
        {0, 1, "0.0"},
        {0.5, 1, "0.5"},
        {2.5, 0, "2"},
        {3.5, 0, "4"},
        {-1.25, 1, "-1.2"},
        {-1.35, 1, "-1.4"},  // -1.35 is below the tie
        {0.125, 2, "0.12"},
        {0.375, 2, "0.38"},
        {2.675, 2, "2.67"},  // 2.675 is 2.67499...
        {12.3, 1, "12.3"},
        {12.3, 0, "12"},
        {1234567.891, 2, "1234567.89"},
        {2, 3, "2.000"},
        {1e20, 0, "100000000000000000000"},
        {kInf, 1, "inf"},
        {kInf, 0, "inf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zephra::formatFixed(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
    // Forty decimals give "1." followed by forty zeros, 42 characters in all.
    EXPECT_EQ(zephra::formatFixed(1.0, 40).size(), 42u);
}

TEST(LegendLabels, IntervalsWithDecimalsUnitsAndClosingMark) {
    const std::vector<double> edges{0, 2, 4, kInf};
    // N edges give N-1 labels of the form "[low : high" plus the mark, with a non-empty unit after
    // a space.
    EXPECT_THAT(zephra::get_labels(edges, 1, "", ')'),
                ElementsAre("[0.0 : 2.0)", "[2.0 : 4.0)", "[4.0 : inf)"));
    EXPECT_THAT(zephra::get_labels(edges, 3, "", ')'),
                ElementsAre("[0.000 : 2.000)", "[2.000 : 4.000)", "[4.000 : inf)"));
    EXPECT_THAT(zephra::get_labels({0, 2.5, 12.3, kInf}, 0, "", ')'),
                ElementsAre("[0 : 2)", "[2 : 12)", "[12 : inf)"));
    EXPECT_THAT(zephra::get_labels({0, 2.5, 12.3, kInf}, 1, "m/s", '['),
                ElementsAre("[0.0 : 2.5[ m/s", "[2.5 : 12.3[ m/s", "[12.3 : inf[ m/s"));
    EXPECT_THAT(zephra::get_labels({-1.25, 0, kInf}, 1, "%", ')'),
                ElementsAre("[-1.2 : 0.0) %", "[0.0 : inf) %"));
    // Fewer than two edges leave no interval, hence no labels.
    EXPECT_TRUE(zephra::get_labels({}, 1, "", ')').empty());
    EXPECT_TRUE(zephra::get_labels({kInf}, 1, "", ')').empty());

    for (int bad : {-1, -10}) {
        try {
            zephra::get_labels(edges, bad, "", ')');
            ADD_FAILURE() << "no error for " << bad;
        } catch (const zephra::InvalidValueError& e) {
            EXPECT_STREQ(e.what(), "decimal_places must be a whole number from 0 up");
        }
    }
}

TEST(LegendLabels, ClosingMarkFromTheLanguageAndTerritory) {
    // Only fr_FR ended by the name's end, a codeset or a modifier gives '['; fr_FRA, fr_CA and
    // bare fr fall back to ')'.
    const std::vector<std::pair<const char*, char>> cases = {
        {"fr_FR.UTF-8", '['}, {"fr_FR", '['},   {"fr_FR@euro", '['}, {"fr_FR.ISO8859-1", '['},
        {"fr_CA.UTF-8", ')'}, {"fr", ')'},      {"fr_FRA", ')'},     {"en_US.UTF-8", ')'},
        {"C", ')'},           {"C.UTF-8", ')'}, {"", ')'},
    };
    for (const auto& [name, mark] : cases) EXPECT_EQ(zephra::closingMark(name), mark) << name;
}

TEST(LegendLabels, CurrentLocaleDecidesTheMarkButNotTheNumbers) {
    // Copied because later setlocale calls may overwrite the returned buffer; all categories are
    // restored at the end.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
    EXPECT_THAT(zephra::get_labels({0, 2}), ElementsAre("[0.0 : 2.0)"));
    // Only where the machine has these locales.
    if (std::setlocale(LC_CTYPE, "fr_FR.UTF-8")) {
        EXPECT_THAT(zephra::get_labels({0, 2}, 1, "m/s"), ElementsAre("[0.0 : 2.0[ m/s"));
    }
    // Under German the decimal point stays a dot and thousands stay ungrouped.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        EXPECT_THAT(zephra::get_labels({0.5, 1234.5}, 1, "", ')'), ElementsAre("[0.5 : 1234.5)"));
    }
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
