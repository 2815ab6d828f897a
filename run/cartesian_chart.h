#pragma once

#include <QString>

#include "chart/plot/plot.h"
#include "run/chart_canvas.h"
#include "run/chart_kind.h"
#include "run/input_table.h"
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

/// Reshapes the table in place for `kind` (not WindRose), with its progress message:
/// Line/Point read column 0 as date-times named "Date", drop repeated dates keeping the
/// last row, sort by date and make it the row index; Bar makes column 0 the row index;
/// Histogram and Box drop column 0; Scatter keeps the table. How the dates were read, where
/// their values left the day/month order open, goes to the sink's note. Throws RunFailure.
void reshape_table(ChartKind kind, InputTable& t, MessageSink& sink);

/// Draws the reshaped table into the canvas at the chosen size and decorates it (labels,
/// grids, y-limits, legend rule, title). Throws RunFailure; the canvas may then hold a
/// partial drawing, which the caller clears.
void draw_table(ChartKind kind, const InputTable& t, const ChartSettings& s, ChartCanvas& canvas);

/// The whole Cartesian step: reshape, "Plotting the data", draw and decorate. With `spend`,
/// for a caller that is done with the table: the data columns' values move into the chart
/// rather than being copied (the table's data columns are left without values), and Bar
/// takes the row index out of the table for its category names.
void draw_cartesian_chart(ChartKind kind, InputTable& t, const ChartSettings& s,
                          ChartCanvas& canvas, MessageSink& sink, bool spend = false);

}  // namespace run
