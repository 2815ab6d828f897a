#pragma once

#include <memory>

#include "chart/figure.h"
#include "run/input_table.h"
#include "run/message_sink.h"

namespace run {

/// The "WindRose" kind: needs column 1 (directions) and column 2 (values); rows with a
/// missing value in any column are dropped first. Throws RunFailure: with too few
/// columns, with no complete row, and, while this build has no wind-rose charts, always.
/// Gives the figure to save.
std::shared_ptr<chart::Figure> draw_wind_rose(InputTable& t, MessageSink& sink);

}  // namespace run
