/*
 * Turns an input table into one of six Cartesian charts in two stages: a reshape step rewrites the
 * table in place (dates parsed, deduplicated, sorted and indexed, or column 0 made the index or
 * dropped), then a plot step draws the remaining columns onto the axes. Each kind constant pairs
 * one reshape function with one plot function. draw_cartesian_chart runs reshape_table, posts the
 * plotting message, then drawTable, which sizes the figure, plots and decorates. With spend, the
 * plot steps move column values out of the table into the chart, so the table's data columns must
 * not be read afterwards; CartesianKind::draw always spends and clears the axes on failure.
 */
#include "run/cartesian_chart.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/style/options.h"
#include "chart/style/styles.h"
#include "chart/ticks/category_ticks.h"
#include "run/run_failure.h"

namespace run {

namespace {

using chart::AxisId;
namespace opt = chart::opt;

// The x value of a row whose instant is missing; a NaN x never counts as finite in anyFinitePair,
// so such rows never make a series count as data.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

QString nameOf(const table::Column& c) {
    return QString::fromStdString(c.name());
}

// Stops at the first finite value; an empty vector, or one of only NaN and infinities, gives
// false.
bool anyFinite(const std::vector<double>& v) {
    for (double d : v) {
        if (std::isfinite(d)) return true;
    }
    return false;
}

// Looks only at the rows both vectors have: with 3 x values and 5 y values, rows 3 and 4 are never
// checked. True only when one row has both x and y finite.
bool anyFinitePair(const std::vector<double>& x, const std::vector<double>& y) {
    for (size_t i = 0; i < x.size() && i < y.size(); ++i) {
        if (std::isfinite(x[i]) && std::isfinite(y[i])) return true;
    }
    return false;
}

// Every column of the table as a named series, in table order. With `spend`, the table
// being drawn, the values move out of its columns instead of being copied.
std::vector<chart::Series> seriesOf(const InputTable& t, InputTable* spend) {
    std::vector<chart::Series> series;
    series.reserve(t.columnCount());
    for (std::size_t k = 0; k < t.columnCount(); ++k) {
        const table::Column& c = t.column(k);
        // The braced list is evaluated left to right, so the name is read before the numbers are
        // moved; with spend, t and *spend are the same table and c's numbers are left moved-from.
        series.push_back({nameOf(c), spend ? std::move(spend->column(k).numbers()) : c.numbers()});
    }
    return series;
}

// The bar categories: the row index's values as written, each made into a text only when
// the axis shows it.
class IndexNames : public chart::CategoryNames {
public:
    // Owns its column, moved or copied in, so the category names stay valid after the table is
    // spent or gone.
    explicit IndexNames(table::Column column) : m_column(std::move(column)) {}
    std::size_t size() const override { return m_column.size(); }
    // Text is made per call, only for the categories the axis asks for.
    QString at(std::size_t i) const override { return QString::fromStdString(m_column.toText(i)); }

private:
    table::Column m_column;
};

// False for a table with no columns as well as for one whose columns hold no finite number.
bool anySeriesFinite(const InputTable& t) {
    for (const table::Column& c : t.columns()) {
        if (anyFinite(c.numbers())) return true;
    }
    return false;
}

// The reshaping steps of the kinds.
void reshapeByDate(InputTable& t, MessageSink& sink) {
    sink.update_message(message_text(Message::Processing));
    const size_t rows = t.rowCount();
    // A first column without any value (a file of headers only, say) has nothing to
    // convert; it becomes an empty date column and the drawing finds no data.
    if (t.column(0).missingCount() == rows) {
        t.replaceColumn(0, table::Column::missing("Date", table::Kind::DateTimes, rows));
    } else {
        std::string note;
        try {
            // May fill note with how dates that left the day/month order open were read; any
            // failure becomes NotDateTime carrying the reader's own text.
            t.toDateTimes(0, &note);
        } catch (const std::exception& e) {
            throw RunFailure(Message::NotDateTime, e.what());
        }
        if (!note.empty()) sink.note(QString::fromStdString(note));
    }
    t.renameColumn(0, "Date");
    // Sorting by column 0 before setIndex gives an ordered, duplicate-free date index for
    // drawByDate to read through t.index().
    t.dropDuplicatesAndSort(0);
    t.setIndex(0);
}

void indexFirstColumn(InputTable& t, MessageSink&) {
    t.setIndex(0);
}

void dropFirstColumn(InputTable& t, MessageSink&) {
    t.removeColumn(0);
}

// Scatter keeps the table as read; its plot step picks columns 1 and 2 itself.
void asRead(InputTable&, MessageSink&) {}

// One series per column against the dates of the row index, as lines or as small circles. With
// `spend`, the table being drawn, the series' values move into the chart instead of being
// copied: a large file's columns are not held twice.
enum class DateSeries { Lines, Points };
void drawByDate(DateSeries as, const InputTable& t, chart::CartesianAxes& ax, InputTable* spend) {
    const table::Column* index = t.index();
    // Guards a table not reshaped by reshapeByDate, for example one passed straight to draw_table.
    if (index == nullptr || index->kind() != table::Kind::DateTimes)
        throw RunFailure(Message::NotDateTime);
    // One x for every series: the lines share it.
    auto shared = std::make_shared<std::vector<double>>();
    std::vector<double>& x = *shared;
    table::reserveValues(x, index->size());
    x.resize(index->size());
    const std::vector<std::int64_t>& micros = index->dateTimes();
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = micros[i] == table::kMissingTime ? kNaN : static_cast<double>(micros[i]) / 1e6;
    const chart::Line2D::Values xValues = std::move(shared);
    const QString xName = QString::fromStdString(index->name());
    // The instants live on as x: a spent table's index goes before the drawing needs memory.
    if (spend) {
        spend->takeIndex();
        // Nulled so the taken index cannot be reached through this pointer afterwards.
        index = nullptr;
    }

    bool any = false;
    // A column counts only when one of its finite values sits at a present date.
    for (const table::Column& c : t.columns()) any = any || anyFinitePair(x, c.numbers());
    if (!any) throw RunFailure(Message::NoData);

    ax.setDateTime(AxisId::X, true);
    for (std::size_t k = 0; k < t.columnCount(); ++k) {
        const table::Column& c = t.column(k);
        chart::Options o{{opt::label, nameOf(c)}};
        if (as == DateSeries::Points) {
            o.set(opt::marker, QStringLiteral("o"));
            o.set(opt::markersize, 1.5);
            o.set(opt::linestyle, QStringLiteral("none"));
        }
        // With spend, c is the same column being moved from, so it is not read after this.
        auto y =
            spend
                ? std::make_shared<const std::vector<double>>(std::move(spend->column(k).numbers()))
                : std::make_shared<const std::vector<double>>(c.numbers());
        chart::plotShared(ax, xValues, std::move(y), std::move(o));
    }
    ax.setLabel(AxisId::X, xName);
    ax.legend();
}

void drawLines(const InputTable& t, chart::CartesianAxes& ax, InputTable* spend) {
    drawByDate(DateSeries::Lines, t, ax, spend);
}

void drawPoints(const InputTable& t, chart::CartesianAxes& ax, InputTable* spend) {
    drawByDate(DateSeries::Points, t, ax, spend);
}

void drawBars(const InputTable& t, chart::CartesianAxes& ax, InputTable* spend) {
    if (!anySeriesFinite(t)) throw RunFailure(Message::NoData);
    std::vector<chart::Series> series = seriesOf(t, spend);
    std::shared_ptr<const chart::CategoryNames> categories;
    // Spending moves the row index out of the table into the category names; otherwise the index
    // is copied. Without an index, categories stays null.
    if (spend) {
        if (std::optional<table::Column> index = spend->takeIndex())
            categories = std::make_shared<IndexNames>(std::move(*index));
    } else if (const table::Column* index = t.index()) {
        categories = std::make_shared<IndexNames>(*index);
    }
    chart::groupedBars(ax, std::move(categories), std::move(series), 0.0);
    ax.legend();
}

void drawScatter(const InputTable& t, chart::CartesianAxes& ax, InputTable* spend) {
    // Column 0 must still be present: columns 1 and 2 are x and y, column 0 is not drawn.
    if (t.columnCount() < 3) throw RunFailure(Message::ScatterColumns);
    const std::vector<double>& x = t.column(1).numbers();
    const std::vector<double>& y = t.column(2).numbers();
    if (!anyFinitePair(x, y)) throw RunFailure(Message::NoData);
    if (spend)
        chart::scatter(ax, std::move(spend->column(1).numbers()),
                       std::move(spend->column(2).numbers()));
    else
        chart::scatter(ax, x, y);
}

void drawHistograms(const InputTable& t, chart::CartesianAxes& ax, InputTable* spend) {
    if (!anySeriesFinite(t)) throw RunFailure(Message::NoData);
    const std::vector<chart::Series> series = seriesOf(t, spend);
    // Alpha 0.75 lets overlaid histograms show through one another.
    chart::hist(ax, series, 10, chart::Options{{opt::alpha, 0.75}});
    ax.legend();
}

void drawBoxes(const InputTable& t, chart::CartesianAxes& ax, InputTable* spend) {
    if (!anySeriesFinite(t)) throw RunFailure(Message::NoData);
    const std::vector<chart::Series> series = seriesOf(t, spend);
    chart::boxplot(ax, series);
}

void decorate(const InputTable& t, const ChartSettings& s, chart::CartesianAxes& ax) {
    chart::TextStyle labelStyle;
    labelStyle.sizePt = 12.0;
    labelStyle.weight = chart::FontWeight::Bold;
    // Set even when empty, so that no label from the drawing stays.
    ax.setLabel(AxisId::Y, s.Y_lab, labelStyle);
    ax.setLabel(AxisId::X, s.X_lab, labelStyle);

    static constexpr double kGridWidthPt = 0.2;
    // On gives a grid line width of 0.2 pt; off gives nullopt, which is passed on as well.
    const auto grid = [](bool on) {
        return on ? std::optional<double>(kGridWidthPt) : std::nullopt;
    };
    ax.setGrid(AxisId::X, chart::GridWhich::Both, grid(s.X_grid));
    ax.setGrid(AxisId::Y, chart::GridWhich::Both, grid(s.Y_grid));

    // Applied after the plot step, and only for a limit whose contain is set.
    if (s.y_min.contain) ax.setLow(AxisId::Y, s.y_min.value);
    if (s.y_max.contain) ax.setHigh(AxisId::Y, s.y_max.value);

    // A single series needs no legend (Box draws none); Scatter keeps column 0 and both drawn
    // columns.
    if (t.columnCount() < 2) ax.removeLegend();

    chart::TextStyle titleStyle;
    titleStyle.sizePt = 14.0;
    titleStyle.weight = chart::FontWeight::Bold;
    ax.setTitle(s.Plot_title, titleStyle);
}

void drawTable(const CartesianKind& kind, const InputTable& t, const ChartSettings& s,
               ChartCanvas& canvas, InputTable* spend) {
    chart::CartesianAxes& ax = *canvas.ax;
    // The figure is sized before the plot step draws.
    canvas.fig->setSizeInches(s.X_size, s.Y_size);
    kind.plot(t, ax, spend);
    decorate(t, s, ax);
}

// Texts, sizes and switches come from the request; the y-limits come from the inputs themselves.
ChartSettings settingsOf(const ChartInputs& in) {
    const RunRequest& r = in.request;
    ChartSettings s;
    s.X_size = r.X_size;
    s.Y_size = r.Y_size;
    s.X_grid = r.X_grid;
    s.Y_grid = r.Y_grid;
    s.Plot_title = r.Plot_title;
    s.X_lab = r.X_lab;
    s.Y_lab = r.Y_lab;
    s.y_min = in.y_min;
    s.y_max = in.y_max;
    return s;
}

}  // namespace

// Box and Histogram drop column 0 so every remaining column is a series; Bar keeps it as the
// category index.
const CartesianKind kLineChart{reshapeByDate, drawLines};
const CartesianKind kPointChart{reshapeByDate, drawPoints};
const CartesianKind kBarChart{indexFirstColumn, drawBars};
const CartesianKind kBoxChart{dropFirstColumn, drawBoxes};
const CartesianKind kScatterChart{asRead, drawScatter};
const CartesianKind kHistogramChart{dropFirstColumn, drawHistograms};

DrawnChart CartesianKind::draw(ChartInputs& in) const {
    ChartCanvas& canvas = in.canvas;
    try {
        // Spending here leaves in.table's data columns without values.
        draw_cartesian_chart(*this, in.table, settingsOf(in), canvas, in.sink, /*spend=*/true);
    } catch (...) {
        // Any exception clears the axes, so the shared canvas holds no partial drawing for the
        // next run, then rethrows.
        canvas.ax->clear();
        throw;
    }
    chart::CartesianAxes* ax = canvas.ax;
    // The returned chart carries the canvas's figure and a cleanup that clears the same axes
    // again.
    return {canvas.fig, {}, {}, [ax] { ax->clear(); }};
}

void reshape_table(const CartesianKind& kind, InputTable& t, MessageSink& sink) {
    // An empty table fails here, before a reshape step such as reshapeByDate reads column 0.
    if (t.columnCount() == 0) throw RunFailure(Message::NoData);
    kind.reshape(t, sink);
}

void draw_table(const CartesianKind& kind, const InputTable& t, const ChartSettings& s,
                ChartCanvas& canvas) {
    drawTable(kind, t, s, canvas, nullptr);
}

void draw_cartesian_chart(const CartesianKind& kind, InputTable& t, const ChartSettings& s,
                          ChartCanvas& canvas, MessageSink& sink, bool spend) {
    reshape_table(kind, t, sink);
    sink.update_message(message_text(Message::Plotting));
    // The const table and the spend pointer then name the same table.
    drawTable(kind, t, s, canvas, spend ? &t : nullptr);
}

}  // namespace run
