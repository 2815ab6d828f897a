#pragma once

#include <QString>
#include <memory>

#include "run/input_table.h"
#include "run/message_sink.h"
#include "run/run_request.h"
#include "zephra/zephra_axes.h"

namespace run {

/// The "WindRose" kind: a wind rose of column 1 (directions, compass degrees) by column 2
/// (values) in a new figure, which becomes the current figure, with the legend titled
/// `Y_lab`, compass labels and `Plot_title`. Rows with a missing value in any column, a
/// direction outside 0 to 360 or a value below 0 are left out first, and `sink` notes how many
/// for each reason. Throws RunFailure with too few columns, and NoData when no row is left or
/// nothing is counted; and what the library throws. Gives the plot area, whose figure the run
/// saves.
/// `options` change the sectors, value bins, calm limit, direction and colours as they say.
/// The values of columns 1 and 2 move into the chart: `t` is spent.
std::shared_ptr<zephra::ZephraAxes> draw_wind_rose(InputTable& t, const QString& Plot_title,
                                                   const QString& Y_lab, MessageSink& sink,
                                                   const WindRoseOptions& options = {});

}  // namespace run
