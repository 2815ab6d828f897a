#pragma once

// Every plot kind: the free functions that build artists and add them to a plot area.
#include "chart/plot/bars.h"
#include "chart/plot/box_plots.h"
#include "chart/plot/histograms.h"
#include "chart/plot/lines.h"
#include "chart/plot/polar_items.h"
#include "chart/plot/series.h"
#include "chart/plot/shapes.h"
