#pragma once

// The wind-rose chart library. Its public names are gathered in zephra/api.h; beside them come
// the sector histogram, the preparation shared by every wind-rose drawing, the drawing modes as
// free functions and their geometry, legend texts, statistical sector input and the
// distribution plot's data.

#include "zephra/api.h"
#include "zephra/distribution.h"
#include "zephra/errors.h"
#include "zephra/histogram.h"
#include "zephra/legend_labels.h"
#include "zephra/plot_prep.h"
#include "zephra/rose_geometry.h"
#include "zephra/rose_modes.h"
#include "zephra/statistical_input.h"
