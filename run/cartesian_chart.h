#pragma once

#include <QString>

#include "chart/plot/plot.h"
#include "run/chart_canvas.h"
#include "run/input_table.h"
#include "run/kind_drawing.h"
#include "run/message_sink.h"
#include "run/run_values.h"

namespace run {

/// What the six Cartesian kinds take from the run besides the table: sizes in inches,
/// the switches, the typeset texts and the settled y-limits.
struct ChartSettings {
    int X_size = 10;
    int Y_size = 5;
    bool X_grid = true;
    bool Y_grid = true;
    QString Plot_title;
    QString X_lab;
    QString Y_lab;
    YLimit y_min;
    YLimit y_max;
};

/// How one Cartesian kind draws on the canvas: how it reshapes the table and how it plots it.
/// Sizing and decoration are the same for all of them.
class CartesianKind final : public KindDrawing {
public:
    /// Reshapes the table in place, with the kind's progress messages.
    using Reshape = void (*)(InputTable& t, MessageSink& sink);
    /// Plots the reshaped table; with `spend`, the table being drawn, values move out of it.
    using Plot = void (*)(const InputTable& t, chart::CartesianAxes& ax, InputTable* spend);

    constexpr CartesianKind(Reshape reshapeStep, Plot plotStep)
        : reshape(reshapeStep), plot(plotStep) {}

    /// draw_cartesian_chart on the run's canvas, spending the table; a failure leaves the canvas
    /// empty. The drawn chart is the canvas's figure, emptied again after the save.
    DrawnChart draw(ChartInputs& in) const override;

    const Reshape reshape;
    const Plot plot;
};

/// Line and Point read column 0 as date-times named "Date", drop repeated dates keeping the last
/// row, sort by date and make it the row index, then draw a line (Line) or small circles (Point)
/// per column. Bar makes column 0 the row index and draws grouped bars; Histogram and Box drop
/// column 0 and draw overlaid histograms or one box per column; Scatter draws column 2 against 1.
extern const CartesianKind kLineChart, kPointChart, kBarChart, kBoxChart, kScatterChart,
    kHistogramChart;

/// Reshapes the table in place for `kind`, with its progress message. How the dates were read,
/// where their values left the day/month order open, goes to the sink's note. Throws RunFailure.
void reshape_table(const CartesianKind& kind, InputTable& t, MessageSink& sink);

/// Draws the reshaped table into the canvas at the chosen size and decorates it (labels,
/// grids, y-limits, legend rule, title). Throws RunFailure; the canvas may then hold a
/// partial drawing, which the caller clears.
void draw_table(const CartesianKind& kind, const InputTable& t, const ChartSettings& s,
                ChartCanvas& canvas);

/// The whole Cartesian step: reshape, "Plotting the data", draw and decorate. With `spend`,
/// for a caller that is done with the table: the data columns' values move into the chart
/// rather than being copied (the table's data columns are left without values), and Bar
/// takes the row index out of the table for its category names.
void draw_cartesian_chart(const CartesianKind& kind, InputTable& t, const ChartSettings& s,
                          ChartCanvas& canvas, MessageSink& sink, bool spend = false);

}  // namespace run
