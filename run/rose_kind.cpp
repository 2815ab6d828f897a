/*
 * Draws the WindRose kind. draw goes to a grid of roses when the request's by is set, otherwise to
 * a single rose. adaptReading asks for date-times in column 0 when a report or periods need them.
 * The single rose also gives its frequency table text, when a path is asked for, and a clear
 * action that holds its axes.
 */
#include "run/rose_kind.h"

#include "chart/figure.h"
#include "run/wind_rose_run.h"

namespace run {

namespace {

// A rose of chosen columns is titled with its value column's name unless told else: a pollution
// rose then names its pollutant and unit.
QString legendTitle(const ChartInputs& in) {
    const RunRequest& r = in.request;
    // Column 2 is taken as the value column when columns were chosen and the table has more than
    // two.
    if (r.Y_lab.isEmpty() && !r.columns.isEmpty() && in.table.columnCount() > 2)
        return QString::fromStdString(in.table.column(2).name());
    return r.Y_lab;
}

DrawnChart rosesByPeriod(ChartInputs& in) {
    const RunRequest& r = in.request;
    DrawnChart drawn;
    drawn.figure = draw_wind_rose_grid(in.table, r.Plot_title, r.Y_lab, in.sink, r.wind).figure;
    return drawn;
}

DrawnChart oneRose(ChartInputs& in) {
    const RunRequest& r = in.request;
    DrawnChart drawn;
    drawn.tablePath = r.wind.table;
    // A null pointer tells draw_wind_rose not to build the table text.
    std::string* table = drawn.tablePath.isEmpty() ? nullptr : &drawn.table;
    std::shared_ptr<zephra::ZephraAxes> ax1 =
        draw_wind_rose(in.table, r.Plot_title, legendTitle(in), in.sink, r.wind, table);
    drawn.figure = ax1->figure();
    // The lambda holds ax1, so the axes live until the run has cleared them.
    drawn.clear = [ax1] { ax1->cla(); };
    return drawn;
}

}  // namespace

const WindRoseKind kWindRoseChart;

void WindRoseKind::adaptReading(table::ReadOptions& reading, const RunRequest& request) const {
    if (!request.wind.report && !request.wind.by) return;
    // at(0) throws when keep has no entry, rather than writing past it.
    reading.keep.at(0) = table::Keep::Values;
    reading.firstColumn = table::FirstColumn::DateTimes;
}

DrawnChart WindRoseKind::draw(ChartInputs& in) const {
    return in.request.wind.by ? rosesByPeriod(in) : oneRose(in);
}

}  // namespace run
