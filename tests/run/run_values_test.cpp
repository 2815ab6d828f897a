/*
 * Checks the run's value helpers on fixed inputs: sorting a text into whole, decimal or neither,
 * reading a y-axis limit, and formatting elapsed seconds.
 */
#include "run/run_values.h"

#include <gtest/gtest.h>

namespace {

TEST(RunValues, IsIntOrFloat) {
    const struct {
        const char* text;
        // 1 for whole-number forms, which here include "1e5", "inf" and "nan"; 2 when a decimal
        // point appears; -1 otherwise, as for "", "0x10" or "1,5".
        int kind;
    } cases[] = {
        {"5", 1},    {"-5", 1}, {" 7 ", 1}, {"1e5", 1},     {"inf", 1},  {"nan", 1},
        {"5.0", 2},  {".5", 2}, {"5.", 2},  {"-2.5e-3", 2}, {"abc", -1}, {"-", -1},
        {"1,5", -1}, {"", -1},  {".", -1},  {"1e", -1},     {"5 5", -1}, {"0x10", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(run::is_int_or_float(c.text), c.kind) << c.text;
}

TEST(RunValues, YLimitText) {
    EXPECT_FALSE(run::parse_y_limit("").contain);

    const run::YLimit whole = run::parse_y_limit("5");
    EXPECT_TRUE(whole.contain && whole.valid);
    EXPECT_EQ(whole.value, 5.0);
    EXPECT_EQ(run::parse_y_limit("+.5").value, 0.5);
    EXPECT_EQ(run::parse_y_limit("1e5").value, 100000.0);
    EXPECT_EQ(run::parse_y_limit(" -12.25 ").value, -12.25);

    // Not a number, or a number that is no usable limit.
    for (const char* bad : {"abc", "-", "1,5", "nan", "inf", "-Infinity", "1e999"}) {
        const run::YLimit limit = run::parse_y_limit(bad);
        // Any non-empty text asks for a limit, so contain stays true even when valid is false.
        EXPECT_TRUE(limit.contain) << bad;
        EXPECT_FALSE(limit.valid) << bad;
    }
}

TEST(RunValues, TimeTakenText) {
    const struct {
        double seconds;
        // Seconds round to two decimals, then a trailing zero is dropped while one decimal stays:
        // 0.604 becomes 0.60 and so "0.6", 1.996 becomes "2.0".
        const char* text;
    } cases[] = {
        {1.996, "2.0"}, {3.1, "3.1"}, {12.0, "12.0"},    {0.83, "0.83"},
        {0.604, "0.6"}, {0.0, "0.0"}, {65.129, "65.13"}, {0.005001, "0.01"},
    };
    for (const auto& c : cases) EXPECT_EQ(run::time_taken_text(c.seconds), c.text) << c.seconds;
}

}  // namespace
