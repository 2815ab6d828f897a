/*
 * Checks that run::string_conveter_func turns chemical and unit notation in column names into
 * $\mathregular{...}$ markup and leaves other text alone.
 */
#include "run/label_markup.h"

#include <gtest/gtest.h>

namespace {

// 'PM100' shows that a match needs no word end after it. 'pm10' and 'UG/M3' stay as written, so
// matching is case-sensitive. A µ already present, and the empty string, pass through unchanged.
TEST(LabelMarkup, ReplacementsInOrder) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"PM10 and PM2.5 (ug/m3)",
         "PM$\\mathregular{_{10}}$ and PM$\\mathregular{_{2.5}}$ (\u00b5g/m$\\mathregular{^{3}}$)"},
        {"Temperature (DEG_C)", "Temperature ($\\degree$C)"},
        {"PM100", "PM$\\mathregular{_{10}}$0"},
        {"PM1 PM1", "PM$\\mathregular{_{1}}$ PM$\\mathregular{_{1}}$"},
        {"NO3", "NO$\\mathregular{_{3}}$"},
        {"NOx", "NO$\\mathregular{_{x}}$"},
        {"NO2 SO2 CO2 O3",
         "NO$\\mathregular{_{2}}$ SO$\\mathregular{_{2}}$ CO$\\mathregular{_{2}}$ "
         "O$\\mathregular{_{3}}$"},
        {"MICRO_g", "\u00b5g"},
        {"pm10, UG/M3", "pm10, UG/M3"},
        {"\u00b5g/m3", "\u00b5g/m3"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run::string_conveter_func(QString::fromUtf8(c.in)), QString::fromUtf8(c.out))
            << c.in;
    }
}

}  // namespace
