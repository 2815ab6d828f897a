#pragma once

// The wind-rose chart library: its public names (zephra/api.h) and, beside them, the steps of a
// drawing (binning, plan, modes, scale, legend), grids by period and the distribution's data.

#include "zephra/api.h"
#include "zephra/distribution.h"
#include "zephra/errors.h"
#include "zephra/histogram.h"
#include "zephra/legend_labels.h"
#include "zephra/plot_prep.h"
#include "zephra/rose_geometry.h"
#include "zephra/rose_grid.h"
#include "zephra/rose_legend.h"
#include "zephra/rose_modes.h"
#include "zephra/rose_plan.h"
#include "zephra/rose_scale.h"
#include "zephra/sector_binning.h"
#include "zephra/statistical_input.h"
