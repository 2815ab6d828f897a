#pragma once

// The wind-rose chart library: sector histogram, the preparation shared by every wind-rose
// drawing, the geometry of its modes, legend texts, statistical sector input, cleaning and the
// distribution plot's data.

#include "zephra/cleaning.h"
#include "zephra/constants.h"
#include "zephra/distribution.h"
#include "zephra/errors.h"
#include "zephra/histogram.h"
#include "zephra/legend_labels.h"
#include "zephra/plot_prep.h"
#include "zephra/rose_geometry.h"
#include "zephra/statistical_input.h"
