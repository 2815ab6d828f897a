#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "run/chart_canvas.h"
#include "run/input_table.h"
#include "run/message_sink.h"
#include "run/run_request.h"
#include "run/run_values.h"
#include "table/csv.h"

namespace run {

/// What a kind's drawing takes from the run: the table, which the drawing spends, the request
/// with its title and labels typeset, the settled y-limits, the canvas and the sink.
struct ChartInputs {
    InputTable& table;
    const RunRequest& request;
    YLimit y_min;
    YLimit y_max;
    ChartCanvas& canvas;
    MessageSink& sink;
};

/// What a drawing leaves the run: the figure to save, a table to write beside the image (none
/// when `tablePath` is empty), and how to empty the plot area once saved or failed (may be empty).
struct DrawnChart {
    std::shared_ptr<chart::Figure> figure;
    QString tablePath;
    std::string table;
    std::function<void()> clear;
};

/// How a kind draws: one object a kind, named by its row of the kind table (chart_kind.h).
class KindDrawing {
public:
    /// Changes the kind's reading of the input where the request asks for more of it.
    virtual void adaptReading(table::ReadOptions& /*reading*/,
                              const RunRequest& /*request*/) const {}
    /// Draws the chart; throws RunFailure and what the layers below throw. A drawing that fails
    /// leaves no part of itself on the canvas.
    virtual DrawnChart draw(ChartInputs& in) const = 0;

protected:
    constexpr KindDrawing() = default;
    ~KindDrawing() = default;
};

}  // namespace run
