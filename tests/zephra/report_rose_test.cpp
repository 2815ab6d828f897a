// The rose for reports: round ring steps, the emptiest bearing, one total for wedges and calms,
// the resultant direction, the footnote and the grouping of samples by period.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <optional>

#include "chart/artists/disc.h"
#include "table/date_time.h"
#include "tests/zephra/expect_error.h"
#include "zephra/errors.h"
#include "zephra/periods.h"
#include "zephra/plot_prep.h"
#include "zephra/rose_geometry.h"
#include "zephra/rose_marks.h"
#include "zephra/rose_summary.h"
#include "zephra/zephra_axes.h"

namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAreArray;
using ::testing::Pointwise;
using zephra::Options;
using zephra::ZephraAxes;

TEST(ReportRose, RoundRingStepsForATableOfMaxima) {
    const struct {
        double reach;  // the largest sector total
        double step;
        double outer;  // rounded up to whole steps
        std::vector<std::string> labels;
    } cases[] = {
        {0.3, 0.1, 0.3, {"0.1", "0.2", "0.3"}},
        {4.3, 1, 5, {"1", "2", "3", "4", "5"}},
        {5.0, 1, 5, {"1", "2", "3", "4", "5"}},
        {5.01, 2, 6, {"2", "4", "6"}},
        {11, 2.5, 12.5, {"2.5", "5", "7.5", "10", "12.5"}},
        {14.1, 5, 15, {"5", "10", "15"}},  // the default rose's 3.5, 7.0, 10.6, 14.1
        {17.7, 5, 20, {"5", "10", "15", "20"}},
        {26, 10, 30, {"10", "20", "30"}},
        {240, 50, 250, {"50", "100", "150", "200", "250"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reach);
        const double step = zephra::roundRingStep(c.reach);
        EXPECT_DOUBLE_EQ(step, c.step);
        const double outer = zephra::roundUpToStep(c.reach, step);
        EXPECT_DOUBLE_EQ(outer, c.outer);
        EXPECT_EQ(zephra::roundRingStep(outer), step);  // the rounded reach keeps its step
        EXPECT_EQ(zephra::steppedRadialGrid(0, outer, step).labels, c.labels);
    }
    EXPECT_EQ(zephra::roundRingStep(0), 0);
    EXPECT_TRUE(zephra::steppedRadialGrid(0, 0, 0).radii.empty());

    // Beyond a calm disc of 12.6 the rings measure the stacks from its edge.
    const zephra::RadialGrid calm = zephra::steppedRadialGrid(12.6, 20, 5);
    EXPECT_THAT(calm.radii, Pointwise(DoubleNear(1e-12), {17.6, 22.6, 27.6, 32.6}));
    EXPECT_EQ(calm.labels, (std::vector<std::string>{"5", "10", "15", "20"}));
    // A ring a hair inside the rim would double it; a fixed reach that is no whole step keeps
    // the rings below it.
    EXPECT_EQ(zephra::steppedRadialGrid(0, 10.3, 2.5).labels,
              (std::vector<std::string>{"2.5", "5", "7.5"}));
    EXPECT_EQ(zephra::steppedRadialGrid(0, 11, 2.5).labels,
              (std::vector<std::string>{"2.5", "5", "7.5", "10"}));
}

TEST(ReportRose, RingLabelsTakeTheEmptiestGap) {
    // 16 sectors full but for the three around east: the gaps beside east are empty, and of
    // the two the one nearer the preferred bearing (plot 67.5, north-north-east) wins.
    std::vector<std::vector<double>> table{std::vector<double>(16, 10.0)};
    for (int j : {3, 4, 5}) table[0][static_cast<std::size_t>(j)] = 0;
    EXPECT_DOUBLE_EQ(zephra::emptiestBearing(table, 67.5), 11.25);  // compass 78.75
    EXPECT_DOUBLE_EQ(zephra::emptiestBearing(table, -45), 348.75);  // compass 101.25
    // Only sector 8 (south) is empty: a gap beside it still has a full neighbour, so the least
    // loaded gap is beside south all the same.
    std::vector<std::vector<double>> south{std::vector<double>(16, 1.0)};
    south[0][8] = 0;
    south[0][0] = 9;  // north is the fullest
    const double deg = zephra::emptiestBearing(south, 67.5);
    EXPECT_NE(std::fmod(deg, 360.0), 90.0 - 11.25);  // never beside the full north
    EXPECT_DOUBLE_EQ(zephra::emptiestBearing({}, 67.5), 67.5);

    // On the area the label ray follows the data at every drawing.
    auto ax = ZephraAxes::from_ax({}, {}, {}, {}, {}, {{"radii_angle", "emptiest"}});
    ax->bar({0, 0, 90, 180, 270, 22.5, 337.5}, {1, 1, 1, 1, 1, 1, 1}, {{"normed", true}});
    const double bearing = ax->radii_angle();
    EXPECT_EQ(ax->radialLabelAngleDeg(), bearing);
    EXPECT_NE(bearing, 67.5);  // the default ray crosses the full north-north-east

    // A number given afterwards fixes the ray again, for later drawings too; a text other than
    // "emptiest" is refused wherever the ray is given.
    ax->set_radii_angle({{"angle", 30.0}});
    ax->bar({0, 0, 90, 180, 270, 22.5, 337.5}, {1, 1, 1, 1, 1, 1, 1}, {{"normed", true}});
    EXPECT_EQ(ax->radii_angle(), 30);
    EXPECT_EQ(ax->radialLabelAngleDeg(), 30);
    expectError<zephra::InvalidValueError>(
        [&] {
            ax->set_radii_angle({{"angle", "widest"}});
        },
        zephra::msg::kRadiiAngle);
    expectError<zephra::InvalidValueError>(
        [] {
            ZephraAxes(QRectF(0, 0, 1, 1), {{"radii_angle", "widest"}});
        },
        zephra::msg::kRadiiAngle);
}

TEST(ReportRose, CalmsAndWedgesShareOneTotal) {
    // Ten samples: three calm (at or below 0.5), one below the first value edge (counted in
    // neither), six counted. One total: six counted plus three calm.
    const std::vector<double> dir{0, 90, 180, 270, 0, 90, 10, 200, 300, 45};
    const std::vector<double> var{1, 2, 3, 4, 5, 6, 0.2, 0.5, 0.3, 0.8};
    auto ax =
        ZephraAxes::from_ax({}, {}, {}, {}, {}, {{"ring_steps", "round"}, {"ring_units", "%"}});
    ax->bar(dir, var,
            {{"bins", std::vector<double>{1, 3, 5}},
             {"normed", true},
             {"calm_limit", 0.5},
             {"calm_in_total", true},
             {"calm_color", "#dddddd"},
             {"calm_label", true}});
    double wedges = 0;
    for (const auto& row : ax->_info.table)
        wedges = std::accumulate(row.begin(), row.end(), wedges);
    ASSERT_TRUE(ax->calm_count);
    EXPECT_DOUBLE_EQ(*ax->calm_count, 100.0 * 3 / 9);
    EXPECT_DOUBLE_EQ(wedges + *ax->calm_count, 100.0);
    EXPECT_DOUBLE_EQ(ax->_info.table[0][0], 100.0 / 9);  // north, speed 1

    // An opaque grey disc, its share at its centre, the rings counted from its edge.
    const chart::Disc* disc = nullptr;
    const zephra::CalmLabel* label = nullptr;
    for (const auto& a : ax->artists()) {
        if (!disc) disc = dynamic_cast<const chart::Disc*>(a.get());
        if (!label) label = dynamic_cast<const zephra::CalmLabel*>(a.get());
    }
    ASSERT_TRUE(disc && label);
    EXPECT_EQ(disc->color(), QColor("#dddddd"));
    EXPECT_EQ(disc->style().alpha, 1.0);
    EXPECT_EQ(label->text(), "Calm 33.3 %");
    const std::vector<double> rings = ax->radialGridRadii();
    ASSERT_FALSE(rings.empty());
    EXPECT_DOUBLE_EQ(rings.front(), *ax->calm_count + ax->ring_step());
    EXPECT_TRUE(ax->radialGridLabels().front().endsWith(" %"));

    // The legend names the limit in the disc's colour.
    Options legend{{"calm_entry", "m/s"}};
    const zephra::LegendEntries entries = ax->legend_entries(legend);
    EXPECT_EQ(entries.labels.back(), QString::fromUtf8("calm \u2264 0.5 m/s"));
    EXPECT_EQ(entries.swatches.back(), QColor("#dddddd"));
    EXPECT_EQ(entries.labels.size(), 4);  // three value bins and the calms
}

TEST(ReportRose, ResultantDirectionOfSampleSets) {
    const struct {
        const char* what;
        std::vector<double> dir, var;
        std::optional<double> bearing;
    } cases[] = {
        {"due east", {90, 90}, {3, 5}, 90.0},
        {"north and east alike", {0, 90}, {2, 2}, 45.0},
        {"weighted by the values", {0, 90}, {1, std::sqrt(3.0)}, 60.0},
        {"across north", {350, 10}, {4, 4}, 0.0},
        {"calm", {72, 180}, {0, 0}, std::nullopt},
        {"opposite pairs cancel", {0, 180, 90, 270}, {5, 5, 3, 3}, std::nullopt},
        {"a pair cancels, the rest stays", {90, 270, 225}, {3, 3, 2}, 225.0},
        {"not a number adds nothing", {NAN, 270}, {5, 1}, 270.0},
        {"nothing", {}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<double> got = zephra::resultantDirection(c.dir, c.var);
        ASSERT_EQ(got.has_value(), c.bearing.has_value());
        if (got) {
            const double off = std::fmod(std::abs(*got - *c.bearing), 360.0);
            EXPECT_NEAR(std::min(off, 360 - off), 0.0, 1e-9) << *got;
            EXPECT_GE(*got, 0.0);
            EXPECT_LT(*got, 360.0);
        }
    }
    expectError<zephra::InvalidValueError>([] { zephra::resultantDirection({1}, {}); },
                                           zephra::msg::kVarDirectionLength);

    // Drawn as an arrow along its bearing, turned half a circle when the rose shows where the
    // wind blows to.
    for (const bool blowto : {false, true}) {
        auto ax = ZephraAxes::from_ax();
        ax->bar({90, 90, 80}, {3, 5, 1}, {{"resultant", true}, {"blowto", blowto}});
        const zephra::RimArrow* arrow = nullptr;
        for (const auto& a : ax->artists())
            if (!arrow) arrow = dynamic_cast<const zephra::RimArrow*>(a.get());
        ASSERT_TRUE(arrow);
        ASSERT_TRUE(ax->summary.resultant);
        EXPECT_NEAR(arrow->theta(),
                    zephra::compassToPlotRad(*ax->summary.resultant + (blowto ? 180 : 0)), 1e-12);
    }
}

TEST(ReportRose, FootnoteSaysWhatIsKnown) {
    zephra::RoseSummary s;
    s.samples = 8760;
    s.mean = 5.268;
    s.resultant = 235.6;
    s.calmLimit = 0.5;
    s.calmShare = 7.14;
    zephra::FootnoteFacts f;
    f.period = "2023-01-01 00:00 to 2023-12-31 23:00";
    f.leftOut = 0;
    f.units = "m/s";
    EXPECT_EQ(zephra::footnoteText(s, f),
              QString::fromUtf8(
                  "8760 samples from 2023-01-01 00:00 to 2023-12-31 23:00, no rows "
                  "left out. Mean 5.27\u00A0m/s; calm (\u2264\u00A00.5\u00A0m/s) 7.1\u00A0%; "
                  "resultant "
                  "from 236\u00B0. Wedges show where the wind blows from."));
    zephra::RoseSummary to;
    to.samples = 1;
    to.mean = 123.4;
    to.resultant = 350;
    to.blowto = true;
    zephra::FootnoteFacts some;
    some.leftOut = 12;
    EXPECT_EQ(zephra::footnoteText(to, some),
              QString::fromUtf8("1 sample, 12 rows left out. Mean 123; resultant to 170\u00B0. "
                                "Wedges show where the wind blows to."));
}

TEST(ReportRose, SamplesGroupByPeriodInCalendarOrder) {
    // Wall-clock date-times; December joins the winter of the January after it.
    const std::vector<std::int64_t> times{
        table::toMicros(2023, 12, 31, 23), table::toMicros(2024, 1, 1, 0),
        table::toMicros(2024, 3, 4, 5),    table::toMicros(2024, 7, 14, 12),
        table::toMicros(2024, 7, 15, 0),   table::kMissingTime};
    const std::vector<double> dir(times.size(), 90), var{1, 2, 3, 4, 5, 6};
    const struct {
        zephra::Period period;
        std::vector<QString> names;
        std::vector<std::size_t> counts;
    } cases[] = {
        {zephra::Period::Season, {"DJF", "MAM", "JJA"}, {2, 1, 2}},
        {zephra::Period::Month, {"January", "March", "July", "December"}, {1, 1, 2, 1}},
        {zephra::Period::Year, {"2023", "2024"}, {1, 4}},
        {zephra::Period::Weekday, {"Monday", "Sunday"}, {3, 2}},
        {zephra::Period::Hour, {"Hour 0", "Hour 5", "Hour 12", "Hour 23"}, {2, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        const auto groups = zephra::group_by_period(times, dir, var, c.period);
        std::vector<QString> names;
        std::vector<std::size_t> counts;
        for (const auto& g : groups) {
            names.push_back(g.name);
            counts.push_back(g.var.size());
            EXPECT_EQ(g.direction.size(), g.var.size());
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(counts, c.counts);
    }
    EXPECT_EQ(zephra::period_from_text("Month"), zephra::Period::Month);
    EXPECT_FALSE(zephra::period_from_text("decade"));
    expectError<zephra::InvalidValueError>(
        [&] { zephra::group_by_period(times, {1}, var, zephra::Period::Hour); },
        zephra::msg::kTimesLength);
}

}  // namespace
