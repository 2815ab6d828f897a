#pragma once

// The names the wind-rose library offers other code: `using namespace zephra::api;` brings in
// exactly those below. Call initialise() once at start-up; the options, result types and errors
// the functions use come with the headers included here.

#include "zephra/cleaning.h"
#include "zephra/constants.h"
#include "zephra/convenience.h"
#include "zephra/dispatch.h"
#include "zephra/errors.h"
#include "zephra/frequency_table.h"
#include "zephra/options.h"
#include "zephra/wind_axes.h"
#include "zephra/zephra_axes.h"

namespace zephra::api {
using zephra::clean;
using zephra::clean_df;
using zephra::D_KIND_PLOT;
using zephra::DPI_DEFAULT;
using zephra::FIGSIZE_DEFAULT;
using zephra::frequency_table;
using zephra::plot_zephra;
using zephra::plot_zephra_df;
using zephra::plot_zephra_np;
using zephra::table_shape;
using zephra::WindAxes;
using zephra::WindAxesFactory;
using zephra::write_frequency_table;
using zephra::ZephraAxes;
using zephra::zpbar;
using zephra::zpbox;
using zephra::zpcontour;
using zephra::zpcontourf;
using zephra::zppdf;
using zephra::zpscatter;
}  // namespace zephra::api
