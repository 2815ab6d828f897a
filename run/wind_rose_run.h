#pragma once

#include <QString>
#include <memory>

#include "run/input_table.h"
#include "run/message_sink.h"
#include "run/run_request.h"
#include "zephra/rose_grid.h"
#include "zephra/zephra_axes.h"

namespace run {

/// The "WindRose" kind: a wind rose of column 1 (directions, compass degrees) by column 2
/// (values) in a new figure, which becomes the current figure, with the legend titled
/// `Y_lab`, compass labels and `Plot_title`. Rows with a missing value in any column, a
/// direction outside 0 to 360 or a value below 0 are left out first, and `sink` notes how many
/// for each reason. Throws RunFailure with too few columns, and NoData when no row is left or
/// nothing is counted; and what the library throws. Gives the plot area, whose figure the run
/// saves.
/// `options` change the sectors, value bins, calm limit, direction and colours as they say, and
/// `report` draws the rose for a report (whose footnote gives the period column 0 covers when
/// it holds date-times). `by` is not read here (draw_wind_rose_grid).
/// The values of columns 1 and 2 move into the chart: `t` is spent.
std::shared_ptr<zephra::ZephraAxes> draw_wind_rose(InputTable& t, const QString& Plot_title,
                                                   const QString& Y_lab, MessageSink& sink,
                                                   const WindRoseOptions& options = {});

/// As draw_wind_rose, one rose per period `options.by` of column 0's date-times, in a grid on a
/// new figure that becomes the current figure, with `Plot_title` above it and one legend
/// beside it, titled `Y_lab`. Throws RunFailure NotDateTime when column 0 does not hold
/// date-times, and what draw_wind_rose throws.
zephra::ZephraGrid draw_wind_rose_grid(InputTable& t, const QString& Plot_title,
                                       const QString& Y_lab, MessageSink& sink,
                                       const WindRoseOptions& options);

}  // namespace run
