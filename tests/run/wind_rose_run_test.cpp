#include "run/wind_rose_run.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chart/artists/patches.h"
#include "chart/figure.h"
#include "run/label_markup.h"
#include "run/run_failure.h"
#include "table/date_time.h"
#include "zephra/rose_summary.h"

namespace {

class QuietSink : public run::MessageSink {
public:
    void update_message(const QString& m) override { messages << m; }
    void note(const QString& line) override { notes << line; }
    QStringList messages, notes;
};

run::InputTable windTable() {
    // Date, direction, speed, an undrawn column; rows 1 and 3 are incomplete.
    table::Table t;
    t.addColumn(table::Column::texts("Date", {"a", "b", "", "d", "e"}));
    t.addColumn(table::Column::numbers("Direction", {0, 90, 180, 270, 45}));
    t.addColumn(table::Column::numbers("Speed", {1, 2, 3, 4, 5}));
    t.addColumn(table::Column::numbers("Gust", {2, NAN, 4, 5, 6}));
    return t;
}

TEST(WindRoseRun, DrawsTheRoseOfTheCompleteRows) {
    run::InputTable t = windTable();
    QuietSink sink;
    const QString ylab = run::string_conveter_func("PM10");
    const auto ax1 = run::draw_wind_rose(t, "Title", ylab, sink);

    EXPECT_EQ(sink.messages, QStringList{"Plotting the data"});
    EXPECT_EQ(t.rowCount(), 3u);
    // A new figure of 8 x 8 inches at 80 dpi, the area's and current, holding only this area.
    const auto fig = ax1->figure();
    EXPECT_EQ(fig, chart::currentFigure());
    EXPECT_EQ(fig->sizeInches(), QSizeF(8, 8));
    EXPECT_EQ(fig->dpi(), 80);
    ASSERT_EQ(fig->axes().size(), 1u);
    EXPECT_EQ(fig->axes()[0].get(), ax1.get());

    // Percentages of the three complete rows, 16 sectors by 6 value bins, white edges.
    EXPECT_EQ(ax1->_info.table.size(), 6u);
    EXPECT_EQ(ax1->_info.table[0].size(), 16u);
    EXPECT_DOUBLE_EQ(ax1->_info.table[0][0], 100.0 / 3);  // 0 degrees, speed 1
    EXPECT_DOUBLE_EQ(ax1->_info.table[5][2], 100.0 / 3);  // 45 degrees, speed 5
    std::size_t pieces = 0;
    for (const auto& a : ax1->artists())
        if (const auto* r = dynamic_cast<const chart::Rectangle*>(a.get())) {
            ++pieces;
            EXPECT_EQ(r->style().edge, QColor(Qt::white));
            EXPECT_DOUBLE_EQ(r->width(), 0.8 * M_PI / 8);
        }
    EXPECT_EQ(pieces, 96u);

    const chart::Legend* legend = ax1->currentLegend();
    ASSERT_TRUE(legend);
    EXPECT_EQ(legend->legendSpec().title, ylab);
    EXPECT_EQ(legend->legendSpec().fontSizePt, 8.0);
    EXPECT_EQ(legend->entries().size(), 6u);
    EXPECT_EQ(legend->entries().back().label, "[5.0 : inf)");
    EXPECT_EQ(ax1->thetaLabels(), QStringList({"E", "N-E", "N", "N-W", "W", "S-W", "S", "S-E"}));
    EXPECT_EQ(ax1->title(), "Title");
    EXPECT_EQ(ax1->titleStyle().sizePt, 14.0);
    EXPECT_EQ(ax1->titleStyle().weight, chart::FontWeight::Bold);

    // A second rose has its own figure.
    run::InputTable again = windTable();
    const auto second = run::draw_wind_rose(again, "", "", sink);
    EXPECT_NE(chart::currentFigure(), fig);
    EXPECT_EQ(chart::currentFigure()->axes().size(), 1u);
    EXPECT_EQ(fig->axes().size(), 1u);
}

TEST(WindRoseRun, TooFewColumnsOrNoCompleteRow) {
    QuietSink sink;
    table::Table two;
    two.addColumn(table::Column::texts("Date", {"a"}));
    two.addColumn(table::Column::numbers("Direction", {10}));
    try {
        run::draw_wind_rose(two, "", "", sink);
        ADD_FAILURE();
    } catch (const run::RunFailure& f) {
        EXPECT_EQ(f.id(), run::Message::WindRoseColumns);
    }
    run::InputTable t = windTable();
    t.column(3).numbers().assign(5, NAN);
    try {
        run::draw_wind_rose(t, "", "", sink);
        ADD_FAILURE();
    } catch (const run::RunFailure& f) {
        EXPECT_EQ(f.id(), run::Message::NoData);
    }
    EXPECT_TRUE(sink.messages.isEmpty());
}

TEST(WindRoseRun, FixedOuterRingAndColourMap) {
    run::InputTable t = windTable();
    QuietSink sink;
    run::WindRoseOptions options;
    options.rmax = 20.0;
    options.colormap = "viridis";
    const auto ax1 = run::draw_wind_rose(t, "", "", sink, options);
    EXPECT_DOUBLE_EQ(ax1->rmax(), 20.0);
    // Three sectors of a third each reach past 20 %; the lowest class takes the map's low end.
    EXPECT_EQ(sink.notes.last(),
              "3 of 16 sectors reach past the outer ring at 20 %: they are cut there");
    ASSERT_FALSE(ax1->patches_list.empty());
    const auto* low = dynamic_cast<const chart::Rectangle*>(ax1->patches_list.front());
    ASSERT_TRUE(low);
    EXPECT_EQ(low->style().face, QColor(0x440154));
}

TEST(WindRoseRun, TheUnitOfAColumnName) {
    const struct {
        const char* name;
        const char* unit;
    } cases[] = {
        {"Speed (m/s)", "m/s"},   {"PM10 [µg/m³] ", "µg/m³"}, {"Speed", ""},
        {"Speed (m/s) 10 m", ""}, {"(ppb)", "ppb"},           {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(run::unit_of(c.name), QString(c.unit)) << c.name;
}

// A long title wraps to the width of the round area, which gives up height for it, and a long
// y-label wraps in the legend: the picture stays within the 8 x 8 inch figure, the same in
// inches at every resolution.
TEST(WindRoseRun, LongTitleAndYLabelWrapInsideTheSquarePicture) {
    QString title;
    while (title.size() < 380) title += "Hourly wind at the coastal station ";
    title.truncate(380);
    const QString ylab = "Wind speed measured at ten metres above the ground (m/s)";
    QuietSink sink;
    run::InputTable t = windTable();
    const auto ax1 = run::draw_wind_rose(t, title, ylab, sink);
    const auto fig = chart::currentFigure();

    QSizeF inches[2];
    const double dpis[2] = {100, 3000};
    for (int i = 0; i < 2; ++i) {
        chart::SaveOptions o;
        o.dpi = dpis[i];
        const QRect r = fig->outputRect(o);
        inches[i] = QSizeF(r.width() / o.dpi, r.height() / o.dpi);
        EXPECT_LE(inches[i].width(), 8.0) << o.dpi;
        EXPECT_LE(inches[i].height(), 8.0) << o.dpi;
    }
    EXPECT_NEAR(inches[0].width(), inches[1].width(), 0.02);
    EXPECT_NEAR(inches[0].height(), inches[1].height(), 0.02);

    // The legend is no wider than a third of the area, its frame and pads included; the
    // y-label takes three lines or more where a short one takes one.
    const chart::Theme theme = chart::Theme::current();
    const QSizeF sizePx = fig->sizePx(100);
    const chart::PolarProjection proj = ax1->projection(sizePx);
    const chart::DrawContext ctx{proj, ax1->polarBox(sizePx), 100, theme, QRectF()};
    const QSizeF wrapped = ax1->currentLegend()->size(ctx);
    const double padsPx = 2 * 0.4 * ctx.px(8);
    EXPECT_LE(wrapped.width(), ctx.area.width() / 3 + padsPx);
    const QSizeF oneLine = ax1->set_legend({{"title", "Speed"}}).size(ctx);
    EXPECT_GE(wrapped.height() - oneLine.height(), 2 * ctx.px(theme.legendSizePt));
}

// A year of hourly wind, 2023, a row a hour, from a small fixed generator: directions all round
// the compass, speeds from 0 to about 12, a calm now and then; one row lacks its speed.
run::InputTable hourlyYear() {
    std::vector<std::int64_t> times;
    std::vector<double> dir, speed;
    const std::int64_t start = table::toMicros(2023, 1, 1);
    for (std::int64_t h = 0; h < 8760; ++h) {
        times.push_back(start + h * 3600 * std::int64_t(1000000));
        dir.push_back(static_cast<double>((h * 37) % 360));
        speed.push_back(static_cast<double>((h * 7919) % 121) / 10.0);
    }
    speed[100] = NAN;
    run::InputTable t;
    t.addColumn(table::Column::dateTimes("Date", std::move(times)));
    t.addColumn(table::Column::numbers("Direction", std::move(dir)));
    t.addColumn(table::Column::numbers("Speed", std::move(speed)));
    return t;
}

TEST(WindRoseRun, RosesBySeasonOfAYearShareOneScaleAndOneLegend) {
    for (const bool report : {false, true}) {
        SCOPED_TRACE(report);
        run::WindRoseOptions options;
        options.by = zephra::Period::Season;
        options.report = report;
        options.calmLimit = 0.5;
        run::InputTable t = hourlyYear();
        QuietSink sink;
        const zephra::ZephraGrid grid =
            run::draw_wind_rose_grid(t, "Wind, 2023", "Speed (m/s)", sink, options);

        EXPECT_EQ(chart::currentFigure(), grid.figure);
        ASSERT_EQ(grid.roses.size(), 4u);
        const QStringList titles{"DJF (n = 2159)", "MAM (n = 2208)", "JJA (n = 2208)",
                                 "SON (n = 2184)"};
        std::size_t samples = 0;
        for (std::size_t k = 0; k < grid.roses.size(); ++k) {
            const auto& ax = *grid.roses[k];
            EXPECT_EQ(ax.title(), titles[static_cast<int>(k)]);
            samples += ax.summary.samples;
            // One radial scale: the same outer radius and, in the report, the same ring step.
            EXPECT_DOUBLE_EQ(ax.rmax(), grid.roses.front()->rmax());
            EXPECT_DOUBLE_EQ(ax.ring_step(), grid.roses.front()->ring_step());
            EXPECT_FALSE(ax.currentLegend());
        }
        EXPECT_EQ(samples, 8760u - 1);  // every complete row, in exactly one season

        // The one legend stands beside the grid: six value bins, and the calms in the report.
        ASSERT_TRUE(grid.frame && grid.frame->currentLegend());
        EXPECT_EQ(grid.frame->currentLegend()->legendSpec().loc, chart::LegendLoc::OutsideRight);
        EXPECT_EQ(grid.frame->currentLegend()->entries().size(), report ? 7u : 6u);
        EXPECT_EQ(grid.frame->title(), "Wind, 2023");
    }

    // Without date-times in column 0 there are no periods.
    QuietSink sink;
    run::WindRoseOptions byMonth;
    byMonth.by = zephra::Period::Month;
    run::InputTable texts = windTable();
    run::InputTable numbers = windTable();
    numbers.column(0) = table::Column::numbers("Date", {1, 2, 3, 4, 5});
    for (run::InputTable* t : {&texts, &numbers}) {
        try {
            run::draw_wind_rose_grid(*t, "", "", sink, byMonth);
            ADD_FAILURE();
        } catch (const run::RunFailure& f) {
            EXPECT_EQ(f.id(), run::Message::NotDateTime);
            EXPECT_NE(f.reason().find("--by month needs date-times in column 0"), std::string::npos)
                << f.reason();
        }
    }
}

// The report's rose states its scale and its calm share, and its legend stands clear of the
// rose and of every label.
TEST(WindRoseRun, ReportRoseStatesItsScaleAndKeepsItsLegendBesideIt) {
    run::InputTable t;
    t.addColumn(table::Column::dateTimes(
        "Date", {table::toMicros(2024, 1, 1, 0), table::toMicros(2024, 1, 1, 1),
                 table::toMicros(2024, 1, 1, 2), table::toMicros(2024, 1, 1, 3),
                 table::toMicros(2024, 1, 1, 4), table::toMicros(2024, 1, 1, 5)}));
    t.addColumn(table::Column::numbers("Direction", {200, 220, 240, 90, 180, 500}));
    t.addColumn(table::Column::numbers("Speed", {4, 6, 0.2, 3, 8, 2}));
    run::WindRoseOptions options;
    options.report = true;
    options.calmLimit = 0.5;
    QuietSink sink;
    const auto ax = run::draw_wind_rose(t, "Title", "Speed (m/s)", sink, options);

    const chart::Legend* legend = ax->currentLegend();
    ASSERT_TRUE(legend);
    EXPECT_EQ(legend->legendSpec().loc, chart::LegendLoc::OutsideRight);
    EXPECT_EQ(legend->legendSpec().frameAlpha, 1.0);
    EXPECT_EQ(legend->entries().back().label, QString::fromUtf8("calm \u2264 0.5 m/s"));
    for (const QString& ring : ax->radialGridLabels()) EXPECT_TRUE(ring.endsWith(" %"));
    ASSERT_TRUE(ax->calm_count);
    EXPECT_DOUBLE_EQ(*ax->calm_count, 20.0);  // one of the five rows kept
    EXPECT_TRUE(ax->summary.resultant);
    EXPECT_TRUE(ax->footnote().startsWith(QString::fromUtf8(
        "5 samples from 2024-01-01 00:00 to 2024-01-01 04:00, 1 row left out. Mean 4.24\u00A0m/s")))
        << ax->footnote().toStdString();

    // Everything but the legend ends left of the legend's left edge.
    const auto fig = chart::currentFigure();
    const chart::Theme theme = chart::Theme::current();
    const QSizeF sizePx = fig->sizePx(100);
    const chart::FigureContext figure{sizePx, 100, theme, QRectF(-1e9, -1e9, 2e9, 2e9)};
    const chart::PolarProjection proj = ax->projection(sizePx);
    const chart::DrawContext ctx{proj, ax->polarBox(sizePx), 100, theme, figure.clip};
    const double legendWidth = legend->size(ctx).width();
    const QRectF with = ax->deviceExtent(figure);
    ax->removeLegend();
    const QRectF without = ax->deviceExtent(figure);
    EXPECT_GT(with.right() - legendWidth, without.right());
}

}  // namespace
