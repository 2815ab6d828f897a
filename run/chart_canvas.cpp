/*
 * Sets the process-wide bold default font and builds the one-subplot canvas figure.
 */
#include "run/chart_canvas.h"

#include "chart/style/styles.h"

namespace run {

void set_bold_chart_defaults() {
    chart::setDefaultFontWeight(chart::FontWeight::Bold);
}

// fig is declared before ax, so the figure exists when its subplot is added.
ChartCanvas::ChartCanvas() : fig(chart::newFigure()), ax(&fig->addSubplot()) {}

}  // namespace run
