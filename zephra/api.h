#pragma once

// The names the wind-rose library offers other code: the figure defaults DPI_DEFAULT and
// FIGSIZE_DEFAULT, the plot area ZephraAxes (with its options and initialise(), which registers
// it as the projection "zephra"), the cleaning functions clean and clean_df, and the
// sector-frequency table of a drawn area (frequency_table, write_frequency_table).

#include "zephra/cleaning.h"
#include "zephra/constants.h"
#include "zephra/frequency_table.h"
#include "zephra/options.h"
#include "zephra/zephra_axes.h"
