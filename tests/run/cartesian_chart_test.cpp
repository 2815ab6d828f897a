/*
 * Tests draw_cartesian_chart for each Cartesian chart kind, by building a small input table,
 * drawing it on the fixture's canvas and inspecting what was drawn. Line and Point charts parse
 * the first column as date-times, sort the rows and keep the last row of a repeated date. Bar
 * keeps rows and categories as they are, while Histogram and Box summarise each column. The checks
 * cover the artists, legend, axis settings and the messages and notes sent to the sink, along with
 * taking values from a spent table and the RunFailure raised for unusable input. A rendered
 * subclass compares pixels to confirm grid switches and y limits.
 */
#include "run/cartesian_chart.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <limits>

#include "qt_print.h"
#include "run/run_failure.h"
#include "table/date_time.h"

namespace {

using chart::AxisId;
using table::Column;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Records every message and note so that tests can compare them with the expected text.
class NullSink : public run::MessageSink {
public:
    void update_message(const QString& m) override { messages << m; }
    void note(const QString& n) override { notes << n; }
    QStringList messages;
    QStringList notes;
};

// Moves each column into a new table in the order given.
run::InputTable makeTable(std::vector<Column> columns) {
    run::InputTable t;
    for (Column& c : columns) t.addColumn(std::move(c));
    return t;
}

// Scales the parsed date-time down by 1e6 to the unit that the drawn line x values are compared
// in.
double seconds(const char* iso) {
    return *table::parseIsoDateTime(iso) / 1e6;
}

// Returns the X axis category names, or an empty list when the axis has none.
QStringList categoriesOf(const chart::CartesianAxes& ax) {
    QStringList out;
    if (const auto& names = ax.axis(AxisId::X).categories)
        for (std::size_t i = 0; i < names->size(); ++i) out << names->at(i);
    return out;
}

// Picks the Line2D artists out of all artists, in the order they were added.
std::vector<const chart::Line2D*> lines(const chart::CartesianAxes& ax) {
    std::vector<const chart::Line2D*> found;
    for (const auto& a : ax.artists())
        if (auto* l = dynamic_cast<const chart::Line2D*>(a.get())) found.push_back(l);
    return found;
}

template <class T>
int countOf(const chart::CartesianAxes& ax) {
    int n = 0;
    for (const auto& a : ax.artists()) n += dynamic_cast<const T*>(a.get()) != nullptr;
    return n;
}

// Returns the legend's labels, or an empty list when no legend was made.
QStringList legendLabels(const chart::CartesianAxes& ax) {
    QStringList labels;
    if (const chart::Legend* legend = ax.currentLegend())
        for (const auto& e : legend->entries()) labels << e.label;
    return labels;
}

// Treats NaN as equal to NaN, because missing values are NaN and == is false for them.
bool sameValues(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) return false;
    return true;
}

// Settings, canvas and sink persist across all draws within one test, so a test that draws twice
// clears the axes in between.
class CartesianChartTest : public ::testing::Test {
protected:
    // Draws without the spend argument, so the table is kept by whatever the default is.
    void draw(const run::CartesianKind& kind, run::InputTable& t) {
        run::draw_cartesian_chart(kind, t, settings, canvas, sink);
    }
    chart::CartesianAxes& ax() { return *canvas.ax; }

    run::ChartSettings settings;
    run::ChartCanvas canvas;
    NullSink sink;
};

// A monthly series from a month-first export: nothing in the values settles the order, so it
// is read month first and the reading says so beside the chart.
TEST_F(CartesianChartTest, UndecidedDateOrderIsNoted) {
    run::InputTable t = makeTable({
        Column::texts("Month", {"03/01/2024", "04/01/2024", "05/01/2024"}),
        Column::numbers("a", {1, 2, 3}),
    });
    draw(run::kLineChart, t);
    ASSERT_EQ(lines(ax()).size(), 1u);
    EXPECT_EQ(lines(ax())[0]->x(),
              (std::vector<double>{seconds("2024-03-01 00:00:00"), seconds("2024-04-01 00:00:00"),
                                   seconds("2024-05-01 00:00:00")}));
    EXPECT_EQ(sink.notes, QStringList{"column 'Month': no value tells the day from the month; "
                                      "read month first, so '03/01/2024' is 1 March 2024"});
}

// The rows are sorted by date and the last of the two 02:00 rows wins, leaving 00:00 (2, 20),
// 01:00 (NaN, 40) and 02:00 (3, 30). The dates move into the table's index, which leaves two data
// columns.
TEST_F(CartesianChartTest, LineKeepsLastOfRepeatedDatesInDateOrder) {
    run::InputTable t = makeTable({
        Column::texts("When", {"2024-01-01 02:00", "2024-01-01 00:00", "2024-01-01 02:00",
                               "2024-01-01 01:00"}),
        Column::numbers("PM$\\mathregular{_{10}}$", {1, 2, 3, kNaN}),
        Column::numbers("NO2", {10, 20, 30, 40}),
    });
    draw(run::kLineChart, t);

    // Line charts report a processing step before plotting, whereas Bar and Box report only
    // plotting.
    EXPECT_EQ(sink.messages, (QStringList{"Processing the input file", "Plotting the data"}));
    ASSERT_NE(t.index(), nullptr);
    EXPECT_EQ(t.index()->name(), "Date");
    EXPECT_EQ(t.columnCount(), 2u);
    EXPECT_TRUE(sameValues(t.column(0).numbers(), {2, kNaN, 3}));
    EXPECT_TRUE(sameValues(t.column(1).numbers(), {20, 40, 30}));

    const auto drawn = lines(ax());
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_TRUE(sameValues(drawn[0]->x(), {seconds("2024-01-01 00:00"), seconds("2024-01-01 01:00"),
                                           seconds("2024-01-01 02:00")}));
    EXPECT_TRUE(sameValues(drawn[0]->y(), {2, kNaN, 3}));
    EXPECT_NE(drawn[0]->style().dash, chart::Dash::None);
    EXPECT_NE(drawn[0]->color(), drawn[1]->color());
    EXPECT_EQ(legendLabels(ax()), (QStringList{"PM$\\mathregular{_{10}}$", "NO2"}));
    EXPECT_EQ(ax().axis(AxisId::X).kind, chart::AxisKind::DateTime);
    // An empty X-LABEL also removes the "Date" label of the drawing.
    EXPECT_TRUE(ax().axis(AxisId::X).label.isEmpty());
}

// A run that is done with its table lets the chart take the values instead of copying them:
// the lines hold the same series, the shared dates included.
TEST_F(CartesianChartTest, ASpentTableGivesTheLinesItsValues) {
    // Sorting and keeping the last repeat leaves 2024-01-01 with (2, 5) and 2024-01-02 with (3,
    // 6), and the NaN row is the one dropped.
    run::InputTable t = makeTable({
        Column::texts("Date", {"2024-01-02", "2024-01-01", "2024-01-02"}),
        Column::numbers("a", {1, 2, 3}),
        Column::numbers("b", {kNaN, 5, 6}),
    });
    run::draw_cartesian_chart(run::kLineChart, t, settings, canvas, sink, /*spend=*/true);
    const auto drawn = lines(ax());
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_TRUE(sameValues(drawn[0]->y(), {2, 3}));
    EXPECT_TRUE(sameValues(drawn[1]->y(), {5, 6}));
    // Equal addresses show that both lines hold one shared date vector instead of two copies.
    EXPECT_EQ(&drawn[0]->x(), &drawn[1]->x());
    EXPECT_TRUE(
        sameValues(drawn[1]->x(), {seconds("2024-01-01 00:00"), seconds("2024-01-02 00:00")}));
    EXPECT_EQ(t.index(), nullptr);  // the dates are held once, by the lines
}

// Bar, Histogram and Box take a spent table's columns (and Bar its row index) instead of
// copying them: the chart is the same as from a table that is kept.
TEST_F(CartesianChartTest, ASpentTableGivesBarsHistogramsAndBoxesTheSameValues) {
    // Builds a fresh table for each draw, because a spent draw consumes its columns.
    auto table = [] {
        return makeTable({
            Column::texts("Date", {"2024-01-02 10:00", "x y", "2024-01-02 10:00"}),
            Column::numbers("a", {1, 2, 40}),
            Column::numbers("b", {kNaN, 5, 6}),
        });
    };
    // What each kind drew: its bars' rectangles or its boxes' statistics, then the categories.
    auto drawn = [&](const run::CartesianKind& kind, bool spend) {
        ax().clear();
        run::InputTable t = table();
        run::draw_cartesian_chart(kind, t, settings, canvas, sink, spend);
        std::vector<double> out;
        for (const auto& a : ax().artists()) {
            if (const auto* bars = dynamic_cast<const chart::BarSet*>(a.get()))
                for (const auto& b : bars->bars()) out.insert(out.end(), {b.x0, b.x1, b.y0, b.y1});
            if (const auto* boxes = dynamic_cast<const chart::BoxPlot*>(a.get()))
                for (const auto& b : boxes->boxes())
                    out.insert(out.end(), {b.stats.q1, b.stats.median, b.stats.q3, b.stats.mean,
                                           double(b.stats.count)});
        }
        return std::make_pair(out, categoriesOf(ax()));
    };
    const struct {
        const char* name;
        const run::CartesianKind& kind;
    } kinds[] = {
        {"Bar", run::kBarChart}, {"Histogram", run::kHistogramChart}, {"Box", run::kBoxChart}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        const auto kept = drawn(k.kind, false);
        const auto spent = drawn(k.kind, true);
        EXPECT_FALSE(kept.first.empty());
        EXPECT_TRUE(sameValues(kept.first, spent.first));
        EXPECT_EQ(kept.second, spent.second);
    }
    // Even from a spent table, Bar uses the raw first-column texts as categories, repeats and
    // non-dates included.
    EXPECT_EQ(drawn(run::kBarChart, true).second,
              (QStringList{"2024-01-02 10:00", "x y", "2024-01-02 10:00"}));
}

// The rows are reordered by date, so February's 2 comes before March's 1.
TEST_F(CartesianChartTest, PointDrawsSmallCirclesWithoutLines) {
    run::InputTable t = makeTable({
        Column::texts("Date", {"2024-03-01", "2024-02-01"}),
        Column::numbers("O3", {1, 2}),
    });
    draw(run::kPointChart, t);
    const auto drawn = lines(ax());
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0]->style().marker, chart::Marker::Circle);
    EXPECT_EQ(drawn[0]->style().markerSizePt, 1.5);
    EXPECT_EQ(drawn[0]->style().dash, chart::Dash::None);
    EXPECT_TRUE(sameValues(drawn[0]->y(), {2, 1}));
    EXPECT_EQ(ax().currentLegend(), nullptr);  // one series: no legend
}

// Bar neither sorts nor deduplicates, draws one BarSet for each data column and shows a legend
// because there are two series.
TEST_F(CartesianChartTest, BarKeepsRowsAndRepeatedCategories) {
    run::InputTable t = makeTable({
        Column::texts("Station", {"North", "South", "North"}),
        Column::numbers("PM10", {1, 2, 3}),
        Column::numbers("NO2", {4, kNaN, 6}),
    });
    draw(run::kBarChart, t);
    EXPECT_EQ(sink.messages, QStringList{"Plotting the data"});
    EXPECT_EQ(t.columnCount(), 2u);
    EXPECT_EQ(categoriesOf(ax()), (QStringList{"North", "South", "North"}));
    EXPECT_EQ(ax().axis(AxisId::X).tickRotationDeg, 0.0);
    EXPECT_EQ(countOf<chart::BarSet>(ax()), 2);
    EXPECT_EQ(legendLabels(ax()), (QStringList{"PM10", "NO2"}));
}

// Scatter uses the first data column as x and the second as y, ignores the third and leaves the
// table with all four columns.
TEST_F(CartesianChartTest, ScatterDrawsColumnTwoAgainstColumnOne) {
    run::InputTable t = makeTable({
        Column::texts("Date", {"a", "b", "c"}),
        Column::numbers("x", {1, 2, kNaN}),
        Column::numbers("y", {5, 6, 7}),
        Column::numbers("z", {9, 9, 9}),
    });
    draw(run::kScatterChart, t);
    EXPECT_EQ(t.columnCount(), 4u);
    const auto drawn = lines(ax());
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_TRUE(sameValues(drawn[0]->x(), {1, 2, kNaN}));
    EXPECT_TRUE(sameValues(drawn[0]->y(), {5, 6, 7}));
    EXPECT_EQ(drawn[0]->style().dash, chart::Dash::None);
}

// Histogram drops the first column and overlays one BarSet for each data column at alpha 0.75.
TEST_F(CartesianChartTest, HistogramsOverlaidTranslucent) {
    run::InputTable t = makeTable({
        Column::numbers("Date", {1, 2, 3}),
        Column::numbers("PM10", {1, 2, 2}),
        Column::numbers("NO2", {3, kNaN, 1}),
    });
    draw(run::kHistogramChart, t);
    EXPECT_EQ(t.columnCount(), 2u);
    EXPECT_EQ(t.column(0).name(), "PM10");
    int sets = 0;
    for (const auto& a : ax().artists()) {
        if (auto* b = dynamic_cast<const chart::BarSet*>(a.get())) {
            ++sets;
            EXPECT_DOUBLE_EQ(b->style().alpha, 0.75);
        }
    }
    EXPECT_EQ(sets, 2);
    EXPECT_EQ(legendLabels(ax()), (QStringList{"PM10", "NO2"}));
}

// Box draws a single BoxPlot for all columns, with the column names as X categories and no legend.
TEST_F(CartesianChartTest, BoxPerColumnWithoutLegend) {
    run::InputTable t = makeTable({
        Column::texts("Date", {"a", "b", "c", "d"}),
        Column::numbers("PM10", {1, 2, 3, 40}),
        Column::numbers("NO2", {4, 5, kNaN, 6}),
    });
    draw(run::kBoxChart, t);
    EXPECT_EQ(sink.messages, QStringList{"Plotting the data"});
    ASSERT_EQ(countOf<chart::BoxPlot>(ax()), 1);
    EXPECT_EQ(categoriesOf(ax()), (QStringList{"PM10", "NO2"}));
    EXPECT_EQ(ax().currentLegend(), nullptr);
}

// Besides the chosen values, the test expects fixed styles: bold 12 pt labels, a bold 14 pt title
// even when the title is empty, and 0.2 pt major and minor grid lines on the switched-on axis
// only.
TEST_F(CartesianChartTest, DecorationSwitchesAndLimits) {
    settings.Plot_title = "";
    settings.X_lab = "Time";
    settings.Y_lab = "PM";
    settings.X_grid = false;
    settings.Y_grid = true;
    settings.y_min = run::parse_y_limit("5");
    settings.X_size = 7;
    settings.Y_size = 2;
    run::InputTable t = makeTable({
        Column::texts("Date", {"2024-01-01", "2024-01-02"}),
        Column::numbers("a", {10, 20}),
        Column::numbers("b", {1, 2}),
    });
    draw(run::kLineChart, t);

    EXPECT_EQ(canvas.fig->sizeInches(), QSizeF(7, 2));
    const chart::AxisSettings& x = ax().axis(AxisId::X);
    const chart::AxisSettings& y = ax().axis(AxisId::Y);
    EXPECT_EQ(x.label, "Time");
    EXPECT_EQ(x.labelStyle.sizePt, 12.0);
    EXPECT_EQ(x.labelStyle.weight, chart::FontWeight::Bold);
    EXPECT_EQ(y.label, "PM");
    EXPECT_FALSE(x.majorGridPt || x.minorGridPt);
    EXPECT_EQ(y.majorGridPt, 0.2);
    EXPECT_EQ(y.minorGridPt, 0.2);
    EXPECT_EQ(y.lo, 5.0);
    EXPECT_FALSE(y.hi.has_value());
    EXPECT_EQ(ax().titleStyle().sizePt, 14.0);
    EXPECT_EQ(ax().titleStyle().weight, chart::FontWeight::Bold);
    EXPECT_EQ(legendLabels(ax()), (QStringList{"a", "b"}));

    // The second draw checks that an upper limit alone leaves the lower limit unset.
    ax().clear();
    settings.y_min = {};
    settings.y_max = run::parse_y_limit("15.5");
    run::InputTable again = makeTable({
        Column::texts("Date", {"2024-01-01", "2024-01-02"}),
        Column::numbers("a", {10, 20}),
    });
    draw(run::kLineChart, again);
    EXPECT_FALSE(ax().axis(AxisId::Y).lo.has_value());
    EXPECT_EQ(ax().axis(AxisId::Y).hi, 15.5);
}

// Each bad input must raise a RunFailure with the exact message, and an input that draws without
// failing is reported by name.
TEST_F(CartesianChartTest, FailuresBeforeAnythingIsDrawnAsData) {
    const struct {
        const char* name;
        const run::CartesianKind& kind;
        std::vector<Column> columns;
        QString message;
    } cases[] = {
        {"numbers as dates",
         run::kLineChart,
         {Column::numbers("Date", {1, 2}), Column::numbers("a", {1, 2})},
         "Error!! First column is not a date-time"},
        {"words as dates",
         run::kPointChart,
         {Column::texts("Date", {"x", "y"}), Column::numbers("a", {1, 2})},
         "Error!! First column is not a date-time"},
        {"no data column",
         run::kLineChart,
         {Column::texts("Date", {"2024-01-01"})},
         "Error!! No data to plot"},
        {"all missing",
         run::kBoxChart,
         {Column::texts("Date", {"x"}), Column::numbers("a", {kNaN})},
         "Error!! No data to plot"},
        {"missing dates only",
         run::kLineChart,
         {Column::texts("Date", {"", ""}), Column::numbers("a", {1, 2})},
         "Error!! No data to plot"},
        {"scatter of one column",
         run::kScatterChart,
         {Column::texts("Date", {"x"}), Column::numbers("a", {1})},
         "Error!! Scatter needs at least two data columns"},
        {"bar without rows",
         run::kBarChart,
         {Column::texts("Date", {}), Column::numbers("a", {})},
         "Error!! No data to plot"},
    };
    for (const auto& c : cases) {
        run::InputTable t = makeTable(c.columns);
        try {
            draw(c.kind, t);
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const run::RunFailure& f) {
            EXPECT_EQ(f.message(), c.message) << c.name;
        }
        // Clears the axes so that a case cannot see what an earlier case drew.
        ax().clear();
    }
}

// Structure cannot show what the painted image holds: look at the pixels of renders
// that differ only in their switches.
class RenderedChartTest : public CartesianChartTest {
protected:
    // Every render uses the same 4 by 3 inch figure at 150 dpi without tight cropping, so all
    // images are 600 by 450 pixels and can be compared pixel by pixel.
    QImage render(bool xGrid, bool yGrid, std::optional<double> lowLimit = std::nullopt) {
        ax().clear();
        settings.X_grid = xGrid;
        settings.Y_grid = yGrid;
        settings.X_size = 4;
        settings.Y_size = 3;
        // The lower limit passes through parse_y_limit as text, the same way a user setting would.
        settings.y_min = lowLimit ? run::parse_y_limit(QString::number(*lowLimit)) : run::YLimit{};
        run::InputTable t = makeTable({
            Column::texts("Date", {"2024-01-01", "2024-01-02", "2024-01-03"}),
            Column::numbers("a", {1, 2, 3}),
        });
        draw(run::kLineChart, t);
        chart::SaveOptions o;
        o.dpi = 150;
        o.tight = false;
        return canvas.fig->render(o);
    }

    // Rows and columns in which more than half of the pixels differ between two renders:
    // the full-length grid lines that one has and the other lacks.
    static std::pair<int, int> lineDifferences(const QImage& a, const QImage& b) {
        int rows = 0, columns = 0;
        for (int y = 0; y < a.height(); ++y) {
            int n = 0;
            for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
            rows += n > a.width() / 2;
        }
        for (int x = 0; x < a.width(); ++x) {
            int n = 0;
            for (int y = 0; y < a.height(); ++y) n += a.pixel(x, y) != b.pixel(x, y);
            columns += n > a.height() / 2;
        }
        return {rows, columns};
    }

    // Counts pixels with saturation above 80 on QColor's 0 to 255 scale, so white, black and grey
    // are left out and only the coloured plot marks count.
    static int colouredPixels(const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y).saturation() > 80;
        return n;
    }
};

// A y grid adds horizontal lines, which show up as differing rows and no differing columns, and an
// x grid does the reverse.
TEST_F(RenderedChartTest, GridSwitchesDrawOnlyTheirOwnLines) {
    const QImage none = render(false, false);
    const auto [yRows, yColumns] = lineDifferences(render(false, true), none);
    EXPECT_GT(yRows, 3);
    EXPECT_EQ(yColumns, 0);
    const auto [xRows, xColumns] = lineDifferences(render(true, false), none);
    EXPECT_EQ(xRows, 0);
    EXPECT_GT(xColumns, 3);
}

// The boxes show whatever the size of the values: their quartiles, fences and the axis
// may lie further apart than a double holds.
TEST_F(RenderedChartTest, BoxesOfAnySizeAreDrawn) {
    const std::vector<double> cases[] = {
        {1, 2, 3, 40},
        {1e308, -1e308, 5e307, -5e307},
        {-1.7e308, 1.7e308, 1e308, -1e308, 1.6e308, -1.5e308},
    };
    // Each sample is drawn on its own, with all-equal dates, and must still paint coloured marks.
    for (const auto& values : cases) {
        SCOPED_TRACE(values.front());
        ax().clear();
        run::InputTable t = makeTable({
            Column::texts("Date", std::vector<std::string>(values.size(), "a")),
            Column::numbers("PM10", values),
        });
        draw(run::kBoxChart, t);
        chart::SaveOptions o;
        o.tight = false;
        EXPECT_GT(colouredPixels(canvas.fig->render(o)), 20);  // the median line and the mean
    }
}

// A lower limit of 100 lies above the values 1 to 3, so the coloured line is clipped away
// completely.
TEST_F(RenderedChartTest, LowerLimitAboveTheDataHidesIt) {
    EXPECT_GT(colouredPixels(render(false, false)), 50);
    EXPECT_EQ(colouredPixels(render(false, false, 100.0)), 0);
}

}  // namespace
