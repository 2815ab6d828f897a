/*
 * Default behaviour of Artist's optional hooks: nothing to prepare, no swatch, zero overlap, and a
 * radial reach taken as the top of the data extent.
 */
#include "chart/artists/artist.h"

namespace chart {

void Artist::prepare(const DrawContext&, const DrawContext*) const {}

bool Artist::drawSwatch(QPainter&, const QRectF&, const DrawContext&) const {
    return false;
}

std::optional<double> Artist::radialReach() const {
    if (const auto b = dataBounds()) return b->y1;
    return std::nullopt;
}

double Artist::overlap(const QRectF&, const DrawContext&) const {
    return 0.0;
}

}  // namespace chart
