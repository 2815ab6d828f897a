#include "chart/artists/box_plot.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <random>

#include "chart/artists/pens.h"
#include "painting.h"

using namespace chart;

namespace {

const QSize kSize(120, 200);
const QRectF kArea(10, 10, 100, 180);
// x in [0, 2] over 100 px, y in [0, 1000] over 180 px (y up).
const CartesianProjection kProj(Scale1D{0, 2, 10, 110}, Scale1D{0, 1000, 190, 10});

// A box at x = 1 from 100 to 200, whiskers to 50 and 300, and the given outliers.
BoxPlot boxWith(std::vector<double> outliers) {
    BoxPlot::Stats s{100, 150, 200, 150, 50, 300, std::move(outliers), 0};
    s.count = 1000;
    return BoxPlot({{1.0, s}}, 0.5, PatchStyle{});
}

// The box drawn as a save paints it, in two strips at 100 dpi.
QImage drawn(const BoxPlot& box) {
    const Theme theme;
    return chart_test::paintedInStrips(
        kSize, {QRect(0, 0, 120, 83), QRect(0, 83, 120, 117)}, kArea, true,
        [&](QPainter& p, const QRect& strip) {
            box.draw(p, DrawContext{kProj, kArea, 100.0, theme, strip});
        });
}

// The box drawn whole, its outliers one by one, each as an outline of its own.
QImage everyOutline(const std::vector<double>& outliers) {
    QImage img = drawn(boxWith({}));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(kArea);
    p.setPen(makePen(Qt::black, 100.0 / 72, Dash::Solid));
    p.setBrush(Qt::NoBrush);
    for (double v : outliers)
        if (std::isfinite(v)) drawMarker(p, Marker::Circle, kProj.map(1.0, v), 600.0 / 72);
    return img;
}

}  // namespace

// Outliers are open circles of the box's edge. A few are drawn one by one, as they always
// were; thousands, which fall on top of one another, are drawn once per place (a quarter
// pixel) from a stamped outline and must look as if each were drawn: the same places, size
// and colour. Drawing any outlier again changes nothing then.
TEST(BoxPlotOutliers, DrawnOncePerPlaceLookAsEachDrawn) {
    std::mt19937 rng(5);
    std::lognormal_distribution<double> tail(std::log(350.0), 0.5);
    std::vector<double> few, many;
    for (int i = 0; i < 12; ++i) few.push_back(320 + 50 * i);
    for (int i = 0; i < 6000; ++i) many.push_back(std::round(tail(rng) * 4) / 4);
    many.push_back(std::nan(""));
    many.push_back(5000);  // beyond the plot box
    std::sort(many.begin(), many.end());

    EXPECT_EQ(drawn(boxWith(few)), everyOutline(few));

    const QImage once = drawn(boxWith(many));
    const chart_test::Difference d = chart_test::differenceOf(once, everyOutline(many));
    // Circles half a pixel off, or a pixel too large, make hundreds of pixels plainly differ.
    EXPECT_LT(d.mean, 0.5);
    EXPECT_LT(d.plain, kSize.width() * kSize.height() / 500);

    std::vector<double> twice = many;
    twice.insert(twice.end(), many.begin(), many.begin() + 3000);
    EXPECT_EQ(drawn(boxWith(twice)), once);
}
