#include "run/wind_rose_run.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chart/artists/patches.h"
#include "chart/figure.h"
#include "run/label_markup.h"
#include "run/run_failure.h"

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
    // A new figure of 8 x 8 inches at 80 dpi, current, holding only this area.
    const auto fig = chart::currentFigure();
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

}  // namespace
