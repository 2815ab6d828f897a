#pragma once

#include <QString>
#include <memory>
#include <string>

#include "run/input_table.h"
#include "run/message_sink.h"
#include "run/run_request.h"
#include "zephra/rose_grid.h"
#include "zephra/zephra_axes.h"

namespace run {

/// The "WindRose" kind: a wind rose of column 1 (directions, compass degrees) by column 2
/// (values) in a new figure (the area's figure(), also made the current figure), with the
/// legend titled `Y_lab`, the area's compass labels and `Plot_title`. Rows with a missing value in
/// any column, a direction outside 0 to 360 or a value below 0 are left out first, and `sink` notes
/// how many for each reason. Throws RunFailure with too few columns, and NoData when no row is left
/// or nothing is counted; and what the library throws. Gives the plot area, whose figure the run
/// saves.
/// `options` change the sectors, value bins, calm limit, direction, colours and outer ring as
/// they say, and `report` draws the rose for a report (whose footnote gives the period column 0
/// covers when it holds date-times). `by` is not read here (draw_wind_rose_grid). With `table`,
/// the frequency table of the samples drawn (zephra::frequency_table, by the rose's classes and
/// sectors, in percent or counts as `options` say, the classes carrying the unit of column 2's
/// name) goes there.
/// The values of columns 1 and 2 move out of `t`, which is spent.
std::shared_ptr<zephra::ZephraAxes> draw_wind_rose(InputTable& t, const QString& Plot_title,
                                                   const QString& Y_lab, MessageSink& sink,
                                                   const WindRoseOptions& options = {},
                                                   std::string* table = nullptr);

/// The unit in a column name: the text in its last brackets, round or square, at its end
/// ("Speed (m/s)" gives "m/s", "PM10 [µg/m³]" gives "µg/m³"); empty when there is none.
QString unit_of(const QString& name);

/// As draw_wind_rose, one rose per period `options.by` of column 0's date-times, in a grid on a
/// new figure that becomes the current figure, with `Plot_title` above it and one legend
/// beside it, titled `Y_lab`. Throws RunFailure NotDateTime when column 0 does not hold
/// date-times, and what draw_wind_rose throws.
zephra::ZephraGrid draw_wind_rose_grid(InputTable& t, const QString& Plot_title,
                                       const QString& Y_lab, MessageSink& sink,
                                       const WindRoseOptions& options);

}  // namespace run
