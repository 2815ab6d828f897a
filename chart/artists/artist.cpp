#include "chart/artists/artist.h"

namespace chart {

bool Artist::drawSwatch(QPainter&, const QRectF&, const DrawContext&) const {
    return false;
}

double Artist::overlap(const QRectF&, const DrawContext&) const {
    return 0.0;
}

}  // namespace chart
