/*
 * Checks the chart's tick locators, formatters and label layout. Each locator turns a view
 * interval and an axis length in inches into major and minor tick positions, and the matching
 * formatter turns those positions into labels plus an offset text. Tables pin exact labels for
 * chosen ranges. Sweeps over spans, starts and lengths run one shared sanity check that every
 * range must pass. Degenerate views must give empty or short tick lists rather than hang or abort,
 * and the layout tests check that labels are thinned, wrapped, shrunk or stacked in rows so that
 * they do not collide.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <limits>

#include "chart/ticks/category_ticks.h"
#include "chart/ticks/date_ticks.h"
#include "chart/ticks/number_ticks.h"
#include "chart/ticks/tick_layout.h"

namespace {

using chart::Interval;
using ::testing::ElementsAre;
// Used to build views that the locators must refuse, such as an infinite end or span.
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Joins labels with single spaces so a whole label set compares as one string and prints readably
// on failure; an empty label shows up as a leading, trailing or doubled space.
QString joined(const std::vector<QString>& labels) {
    return QStringList(labels.begin(), labels.end()).join(QLatin1Char(' '));
}

// What every axis needs from its ticks, whatever the range.
void expectSaneTicks(const chart::Locator& loc, const chart::Formatter& fmt, Interval view,
                     double lengthIn) {
    // Sorts the two ends so that a reversed view, whose lo is above hi, is checked against the
    // same bounds.
    const double lo = std::min(view.lo, view.hi), hi = std::max(view.lo, view.hi);
    const auto t = loc.ticks(view, lengthIn);
    ASSERT_GE(t.size(), 2u);
    // As many as the spacing allows, but two at least so that the axis has a scale.
    ASSERT_LE(t.size(), std::max<std::size_t>(3, lengthIn / chart::kDefaultTickSpacingIn + 1));
    // Allows one billionth of the span past either end, for ticks built by summing steps; a span
    // of 1 allows 1e-9.
    const double slack = (hi - lo) * 1e-9;
    for (std::size_t i = 0; i < t.size(); ++i) {
        EXPECT_GE(t[i], lo - slack);
        EXPECT_LE(t[i], hi + slack);
        if (i > 0) {
            // Strictly rising, which also rules out repeated ticks when the step is too small for
            // the magnitude.
            EXPECT_LT(t[i - 1], t[i]);
        }
    }
    const auto labels = fmt.labels(t);
    ASSERT_EQ(labels.size(), t.size());
    // Neighbouring ticks must read differently (a date axis may repeat "12:00" on other days),
    // and no label reads as a negative zero.
    for (std::size_t i = 1; i < labels.size(); ++i)
        EXPECT_NE(labels[i - 1], labels[i]) << joined(labels).toStdString();
    // Matches a label that is only a minus sign (ASCII hyphen or U+2212), a 0 and optional zero
    // decimals, such as "−0" or "−0.00", but not "−0.5".
    const QRegularExpression negativeZero(QStringLiteral("^[-\u2212]0(\\.0*)?$"));
    for (const auto& l : labels) EXPECT_FALSE(negativeZero.match(l).hasMatch()) << l.toStdString();
    // Minor ticks have no count bound here, but they must lie in the view and never land exactly
    // on a major tick.
    const auto minor = loc.minorTicks(view, lengthIn);
    for (std::size_t i = 0; i < minor.size(); ++i) {
        EXPECT_GE(minor[i], lo - slack);
        EXPECT_LE(minor[i], hi + slack);
        EXPECT_TRUE(std::find(t.begin(), t.end(), minor[i]) == t.end()) << "minor on a major tick";
    }
}

// One table row: the view, the axis length in inches, the expected labels joined by spaces, and
// the expected offset text, which is empty when none is shown.
struct LabelCase {
    Interval view;
    double lengthIn;
    const char* labels;
    const char* offset;
};

TEST(NumberTicks, NiceStepsAndLabelsOverRanges) {
    // Besides plain ranges, the rows cover a reversed view with the same ascending labels, large
    // values scaled by a multiplier offset such as 1e7, and narrow views far from zero labelled
    // relative to an added offset. For 123456..123457 the tick 123456.2 reads 6.2 beside
    // +1.2345e5, that is 123450 + 6.2. The last rows reach toward the largest double.
    const std::vector<LabelCase> cases = {
        {{0, 1}, 6, "0.0 0.2 0.4 0.6 0.8 1.0", ""},
        {{0, 0.3}, 6, "0.00 0.05 0.10 0.15 0.20 0.25 0.30", ""},  // no 0.30000000000000004
        {{-3, 7}, 4, "−2 0 2 4 6", ""},
        {{7, -3}, 4, "−2 0 2 4 6", ""},  // reversed axis
        {{0, 2.5}, 6, "0.0 0.5 1.0 1.5 2.0 2.5", ""},
        {{0.95, 1.05}, 6, "0.96 0.98 1.00 1.02 1.04", ""},
        {{0, 3.3e7}, 6, "0.0 0.5 1.0 1.5 2.0 2.5 3.0", "1e7"},
        {{-0.001, 0.001}, 6, "−1.00 −0.75 −0.50 −0.25 0.00 0.25 0.50 0.75 1.00", "1e−3"},
        {{1e-12, 3e-12}, 6, "1.00 1.25 1.50 1.75 2.00 2.25 2.50 2.75 3.00", "1e−12"},
        {{1000000.1, 1000000.2}, 6, "0.10 0.12 0.14 0.16 0.18 0.20", "+1e6"},
        {{-1000000.2, -1000000.1}, 6, "−0.20 −0.18 −0.16 −0.14 −0.12 −0.10", "−1e6"},
        {{123456, 123457}, 6, "6.0 6.2 6.4 6.6 6.8 7.0", "+1.2345e5"},
        {{-1e308, 1e308}, 6, "−1.00 −0.75 −0.50 −0.25 0.00 0.25 0.50 0.75 1.00", "1e308"},
        {{0, 1.7e308}, 6, "0.00 0.25 0.50 0.75 1.00 1.25 1.50", "1e308"},
    };
    chart::NumberLocator loc;
    chart::NumberFormatter fmt;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.view.lo << " .. " << c.view.hi);
        const auto t = loc.ticks(c.view, c.lengthIn);
        EXPECT_EQ(joined(fmt.labels(t)).toStdString(), c.labels);
        EXPECT_EQ(fmt.offsetText(t).toStdString(), c.offset);
    }
}

TEST(NumberTicks, SaneForSpansFromTinyToHugeAndFarFromZero) {
    chart::NumberLocator loc;
    chart::NumberFormatter fmt;
    for (double span : {1e-12, 3.7e-9, 1e-3, 0.7, 1.0, 13.0, 1e6, 4.2e50, 1e300}) {
        for (double start : {0.0, -span / 2, 1.0, -7.3e5, 1e6, 5e9}) {
            // Skips starts more than 1e12 times the span away from zero, where the view holds too
            // few distinct doubles for a tick set; 5e9 with span 1e-3 is 5e12 spans and is
            // skipped.
            if (start != 0 && std::abs(start) / span > 1e12)
                continue;  // beyond double precision: covered by the degenerate cases
            // The tick count bound in expectSaneTicks grows with the length, so short and long
            // axes are both exercised.
            for (double len : {1.0, 3.0, 12.0}) {
                SCOPED_TRACE(testing::Message()
                             << start << " + " << span << " on " << len << " in");
                expectSaneTicks(loc, fmt, {start, start + span}, len);
            }
        }
    }
}

TEST(NumberTicks, DegenerateViewsNeverHang) {
    chart::NumberLocator loc;
    chart::NumberFormatter fmt;
    // A NaN end, an infinite end or an infinite span each yields no ticks at all.
    for (Interval v : {Interval{kNaN, 1}, Interval{0, kInf}, Interval{-kInf, kInf}})
        EXPECT_TRUE(loc.ticks(v, 6).empty());
    // A zero-width view yields its single point as the one tick.
    EXPECT_THAT(loc.ticks({5, 5}, 6), ElementsAre(5));
    EXPECT_EQ(joined(fmt.labels({3.7})), "3.7");
    EXPECT_EQ(joined(fmt.labels({0})), "0");
    // A span of two units at 1e16 has no room for finer steps: a few distinct ticks, no loop.
    const auto t = loc.ticks({1e16, 1e16 + 2}, 6);
    EXPECT_GE(t.size(), 1u);
    EXPECT_LE(t.size(), 9u);
    // A zero or negative infinite length still yields at least one tick.
    EXPECT_GE(loc.ticks({0, 1}, 0).size(), 1u);
    EXPECT_GE(loc.ticks({0, 1}, -kInf).size(), 1u);
    // No ticks yield no labels.
    EXPECT_TRUE(fmt.labels({}).empty());
    // Float noise at zero from a sum of steps.
    EXPECT_EQ(joined(fmt.labels({-0.1, 0.1 - 0.2 + 0.1, 0.1})), "−0.1 0.0 0.1");
}

TEST(NumberTicks, MinorTicksSubdivideTheStep) {
    chart::NumberLocator loc;
    struct {
        Interval view;
        double lengthIn;
        std::size_t majors, perInterval;
    } cases[] = {
        {{0, 1}, 6, 6, 4},      // step 0.2: 4 parts of 0.05
        {{0, 10}, 2.25, 3, 5},  // step 5: 5 parts of 1
        {{0, 2.5}, 6, 6, 5},    // step 0.5: 5 parts of 0.1
        {{0, 7}, 6, 8, 5},      // step 1: 5 parts of 0.2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.view.hi << " on " << c.lengthIn);
        EXPECT_EQ(loc.ticks(c.view, c.lengthIn).size(), c.majors);
        // The minor count is the number of major intervals times the inner points per interval;
        // for 0..1 on 6 in, five intervals of 0.2 each hold three minors at 0.05 spacing, 15 in
        // all.
        EXPECT_EQ(loc.minorTicks(c.view, c.lengthIn).size(), (c.majors - 1) * (c.perInterval - 1));
    }
    // The four expected minors, 0.1 to 0.4, split the 0.5 span into fifths.
    EXPECT_THAT(loc.minorTicks({0, 0.5}, 0.75), ElementsAre(0.1, 0.2, 0.3, 0.4));
}

// Seconds per day; date views and ticks are in seconds since the Unix epoch, as the 1969 row below
// shows.
const double kDay = 86400;
const double k0900 = 1709629200;  // 2024-03-05 09:00:00

TEST(DateTicks, NaturalUnitsAndLabelsFromAMinuteToDecades) {
    // The offset text carries the part of the date that the labels leave out. A day label such as
    // Mar 06 takes the place of the midnight time, week steps land on Mondays, and a year change
    // gives the offset 2023-2024. Month and year labels need no offset, views before 1970 work,
    // and millisecond steps get three decimals. The two 365-day rows show the length choosing the
    // unit: 12 in gives monthly ticks, 6 in every second month.
    const std::vector<LabelCase> cases = {
        {{k0900, k0900 + 60},
         6,
         "09:00:00 09:00:10 09:00:20 09:00:30 09:00:40 09:00:50 09:01:00",
         "2024-03-05"},
        {{k0900, k0900 + 3600}, 6, "09:00 09:10 09:20 09:30 09:40 09:50 10:00", "2024-03-05"},
        {{k0900, k0900 + kDay},
         6,
         "09:00 12:00 15:00 18:00 21:00 Mar 06 03:00 06:00 09:00",
         "2024"},
        {{k0900, k0900 + 7 * kDay}, 6, "Mar 06 Mar 07 Mar 08 Mar 09 Mar 10 Mar 11 Mar 12", "2024"},
        {{k0900, k0900 + 30 * kDay}, 6, "Mar 11 Mar 18 Mar 25 Apr 01", "2024"},  // Mondays
        {{1703980800 - 2 * kDay, 1703980800 + 3 * kDay},
         6,
         "Dec 29 Dec 30 Dec 31 Jan 01 Jan 02 Jan 03",
         "2023-2024"},
        {{k0900, k0900 + 365 * kDay},
         12,
         "Apr 2024 May 2024 Jun 2024 Jul 2024 Aug 2024 Sep 2024 Oct 2024 Nov 2024 Dec 2024 Jan "
         "2025 Feb 2025 Mar 2025",
         ""},
        {{k0900, k0900 + 365 * kDay},
         6,
         "May 2024 Jul 2024 Sep 2024 Nov 2024 Jan 2025 Mar 2025",
         ""},
        {{k0900, k0900 + 3 * 365 * kDay},
         6,
         "Jul 2024 Jan 2025 Jul 2025 Jan 2026 Jul 2026 Jan 2027",
         ""},
        {{k0900, k0900 + 3652 * kDay}, 6, "2026 2028 2030 2032 2034", ""},
        {{k0900 - 30 * 365 * kDay, k0900}, 6, "1995 2000 2005 2010 2015 2020", ""},
        {{-5 * kDay, -kDay}, 4, "Dec 27 Dec 28 Dec 29 Dec 30 Dec 31", "1969"},
        {{k0900, k0900 + 0.003},
         6,
         "09:00:00.000 09:00:00.001 09:00:00.002 09:00:00.003",
         "2024-03-05"},
    };
    chart::DateLocator loc;
    chart::DateFormatter fmt;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.view.hi - c.view.lo) / kDay << " days on " << c.lengthIn << " in");
        const auto t = loc.ticks(c.view, c.lengthIn);
        EXPECT_EQ(joined(fmt.labels(t)).toStdString(), c.labels);
        EXPECT_EQ(fmt.offsetText(t).toStdString(), c.offset);
    }
}

TEST(DateTicks, SaneFromSecondsToCenturies) {
    chart::DateLocator loc;
    chart::DateFormatter fmt;
    for (double span : {1.0, 45.0, 600.0, 5000.0, 40000.0, 3 * kDay, 20 * kDay, 100 * kDay,
                        400 * kDay, 2000 * kDay, 11000 * kDay, 80000 * kDay}) {
        // Starts cover a chosen morning, the epoch itself, a time before 1970, and a time far
        // after it that is 17 seconds off a round value.
        for (double start : {k0900, 0.0, -1e9, 1e10 + 17.0})
            for (double len : {2.0, 8.0}) {
                SCOPED_TRACE(testing::Message()
                             << start << " + " << span << " s on " << len << " in");
                expectSaneTicks(loc, fmt, {start, start + span}, len);
            }
    }
}

TEST(DateTicks, MinorTicksAtTheNextFinerUnit) {
    chart::DateLocator loc;
    // Two-month majors over a year get the other month starts as minors.
    const auto minor = loc.minorTicks({k0900, k0900 + 365 * kDay}, 6);
    // Unlike the number axis, a minor may come before the first major: Apr 2024 precedes the May
    // 2024 major. The hourly check below expects 6 × 3 = 18, three quarter-hour minors in each of
    // six hours.
    ASSERT_EQ(minor.size(), 6u);
    EXPECT_EQ(joined(chart::DateFormatter().labels(minor)),
              "Apr 2024 Jun 2024 Aug 2024 Oct 2024 Dec 2024 Feb 2025");
    // Hourly majors, quarter-hour minors.
    EXPECT_EQ(loc.minorTicks({k0900, k0900 + 6 * 3600}, 6).size(), 6u * 3);
}

TEST(DateTicks, OutOfCalendarViewsAreCutNotFatal) {
    chart::DateLocator loc;
    chart::DateFormatter fmt;
    EXPECT_TRUE(loc.ticks({kNaN, 0}, 6).empty());
    // Times near 1e300 seconds lie outside the calendar that the locator handles, so they give no
    // ticks.
    EXPECT_TRUE(loc.ticks({1e300, 2e300}, 6).empty());
    // A view over the whole double range is cut to the calendar it can show and gives year ticks
    // from 2000 to 8000.
    const auto t = loc.ticks({-1e308, 1e308}, 6);
    EXPECT_EQ(joined(fmt.labels(t)), "2000 4000 6000 8000");
    EXPECT_THAT(loc.ticks({k0900, k0900}, 6), ElementsAre(k0900));
    // A value outside the calendar formats as an empty label while its neighbour still formats, so
    // the joined text begins with a space.
    EXPECT_EQ(joined(fmt.labels({1e300, k0900})), " 09:00");
}

TEST(CategoryTicks, OnePerCategoryInOrder) {
    chart::CategoryLocator loc(4);
    chart::CategoryFormatter fmt({"Jan", "Feb", "Mar", "Apr"});
    // Categories sit at integers 0 to n-1, so a view padded by half a unit on each side holds all
    // four.
    EXPECT_THAT(loc.ticks({-0.5, 3.5}, 6), ElementsAre(0, 1, 2, 3));
    EXPECT_THAT(loc.ticks({0.5, 2.5}, 6), ElementsAre(1, 2));
    EXPECT_EQ(joined(fmt.labels({0, 1, 2, 3})), "Jan Feb Mar Apr");
    // Indices outside 0..3 give empty labels, and a value a hair above 1 still reads Feb.
    EXPECT_EQ(joined(fmt.labels({-1, 1.0000001, 9})), " Feb ");
    EXPECT_TRUE(chart::CategoryLocator(0).ticks({-0.5, 0.5}, 6).empty());
}

TEST(TickLayout, OverlapAndWidening) {
    // Arguments are label centres and widths along the axis. Centres 1 apart with widths 0.9 leave
    // 0.1 free between neighbours. A 1.2-wide middle label reaches 0.6 each way, and 0.6 + 0.45 =
    // 1.05 exceeds the spacing of 1.
    EXPECT_FALSE(chart::labelsOverlap({0, 1, 2}, {0.9, 0.9, 0.9}));
    EXPECT_TRUE(chart::labelsOverlap({0, 1, 2}, {0.9, 1.2, 0.9}));
    // With a required gap of 0.2, the 0.1 of free space no longer suffices; the centres need not
    // be sorted.
    EXPECT_TRUE(chart::labelsOverlap({2, 0, 1}, {0.9, 0.9, 0.9}, 0.2));  // any order
    // A zero-width label never collides, even 0.1 from a 5-wide one.
    EXPECT_FALSE(chart::labelsOverlap({0, 0.1}, {0.0, 5.0}));            // empty label
    EXPECT_FALSE(chart::labelsOverlap({}, {}));

    // Labels 0.12 in per character on a 3 in axis: long date labels force wider spacing.
    const auto width = [](const QString& s) { return 0.12 * s.size(); };
    chart::DateLocator dates;
    chart::DateFormatter dateText;
    const Interval year{k0900, k0900 + 365 * kDay};
    const auto set = chart::layoutTicks(dates, dateText, year, 3.0, width);
    ASSERT_GE(set.major.size(), 2u);
    ASSERT_EQ(set.labels.size(), set.major.size());
    std::vector<double> centers, widths;
    for (std::size_t i = 0; i < set.major.size(); ++i) {
        // Maps each tick from seconds to inches along the 3 in axis, so a tick halfway through the
        // year sits at 1.5.
        centers.push_back((set.major[i] - year.lo) / (year.hi - year.lo) * 3.0);
        widths.push_back(width(set.labels[i]));
    }
    EXPECT_FALSE(chart::labelsOverlap(centers, widths, 0.05));
    // The layout must have dropped some of the ticks that the bare locator gives for the same
    // length.
    EXPECT_LT(set.major.size(), dates.ticks(year, 3.0).size());

    // An axis too short for two labels keeps one.
    chart::NumberLocator numbers;
    // Unlike the bare locator checked by expectSaneTicks, the layout may go below two ticks.
    const auto tiny = chart::layoutTicks(numbers, chart::NumberFormatter(), {0, 1000}, 0.3, width);
    EXPECT_EQ(tiny.major.size(), 1u);
}

TEST(TickLayout, CategoriesWrapShrinkStaggerThenThinEvenly) {
    // 0.1 in per character; categories one unit apart on an axis of `length` inches.
    const auto width = [](const QString& s) {
        // A wrapped label is as wide as its longest line.
        double w = 0;
        for (const QString& line : s.split(QLatin1Char('\n'))) w = std::max(w, 0.1 * line.size());
        return w;
    };
    // "Ring Road" is 0.9 in and fits within 0.95, while adding " West" makes 1.4, so the break
    // falls after Road.
    EXPECT_EQ(chart::wrapLabel("Ring Road West", 0.95, width), "Ring Road\nWest");
    // At 0.5 in even "Ring Road" is too wide, so each word takes its own line.
    EXPECT_EQ(chart::wrapLabel("Ring Road West", 0.5, width), "Ring\nRoad\nWest");
    EXPECT_EQ(chart::wrapLabel("Hillside", 0.1, width), "Hillside");  // one word stays whole
    EXPECT_EQ(chart::wrapLabel("$a b$ c", 0.1, width), "$a b$\nc");   // no blank inside math

    const std::vector<QString> names = {"Old Town",  "Ring Road", "Harbour", "Park",
                                        "Hill Side", "Airport",   "Bay",     "Dock"};
    chart::CategoryLocator loc(names.size());
    chart::CategoryFormatter fmt(names);
    const Interval view{-0.5, names.size() - 0.5};
    // In the cases, shrink lowers the label scale to 0.6 and no further, and rows allows two label
    // rows at full size.
    const chart::CategoryFit shrink{0.6, 0.1, 1}, rows{0.9, 0.1, 2};
    struct Case {
        double length;  // axis inches
        const char* want;
        // Left empty, the fit gives plain layout: full scale and one row.
        chart::CategoryFit fit = {};
        double scale = 1.0;
        int rows = 1;
    };
    // On 8 in the centres are 1 in apart. On 6 in they are 0.75 apart, and half of "Old Town" plus
    // half of "Ring Road" (0.4 + 0.45) no longer fits, so the labels wrap. On 4 in the centres are
    // 0.5 apart, and half of "Harbour" alone is 0.35, so only every second label stays, now 1 in
    // apart and unwrapped.
    const Case cases[] = {
        {8.0, "Old Town|Ring Road|Harbour|Park|Hill Side|Airport|Bay|Dock"},     // 1 in each
        {6.0, "Old\nTown|Ring\nRoad|Harbour|Park|Hill\nSide|Airport|Bay|Dock"},  // wrapped
        {4.0, "Old Town|Harbour|Hill Side|Bay"},  // every 2nd, the wider slots unwrapped
        {2.0, "Old Town|Park|Bay"},               // every 3rd
        {0.3, "Old Town"},                        // nothing else fits
        // Wrapped, then a smaller font before any label is lost ...
        {4.0, "Old\nTown|Ring\nRoad|Harbour|Park|Hill\nSide|Airport|Bay|Dock", shrink, 0.8},
        // ... then two rows in turn at the largest font that fits ...
        {4.0, "Old Town|Ring Road|Harbour|Park|Hill Side|Airport|Bay|Dock", rows, 1.0, 2},
        // ... and only then every k-th, at the smallest font.
        {1.6, "Old\nTown|Harbour|Hill\nSide|Bay", shrink, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // 0.05 is the gap in inches required between neighbouring labels.
        const auto set = chart::layoutCategoryTicks(loc, fmt, view, c.length, width, 0.05, c.fit);
        EXPECT_EQ(QStringList(set.labels.begin(), set.labels.end()).join('|').toStdString(),
                  c.want);
        EXPECT_NEAR(set.labelScale, c.scale, 1e-9);
        EXPECT_EQ(set.labelRows, c.rows);
        ASSERT_EQ(set.major.size(), set.labels.size());
        for (std::size_t i = 1; i < set.major.size(); ++i)  // evenly spaced
            EXPECT_DOUBLE_EQ(set.major[i] - set.major[i - 1], set.major[1] - set.major[0]);
    }
}

}  // namespace
