#pragma once

// Painting as a save paints, and comparing what was painted, for the chart tests.

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace chart_test {

// An image painted as a save paints one: strip by strip, each strip a white image of its own,
// translated to its place, smoothed when `smooth`, clipped to `clip` unless that is empty;
// `paint(p, strip)` draws a strip. The strips cover the image.
inline QImage paintedInStrips(QSize size, const std::vector<QRect>& strips, const QRectF& clip,
                              bool smooth,
                              const std::function<void(QPainter&, const QRect&)>& paint) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (const QRect& strip : strips) {
        QImage part(strip.size(), QImage::Format_RGB32);
        part.fill(Qt::white);
        QPainter p(&part);
        p.setRenderHint(QPainter::Antialiasing, smooth);
        p.translate(-strip.topLeft());
        if (!clip.isEmpty()) p.setClipRect(clip);
        paint(p, strip);
        p.end();
        QPainter(&img).drawImage(strip.topLeft(), part);
    }
    return img;
}

// Strips `rows` high (the last one what is left) down an image of `size`.
inline std::vector<QRect> stripsOf(QSize size, int rows) {
    std::vector<QRect> strips;
    for (int top = 0; top < size.height(); top += rows)
        strips.emplace_back(0, top, size.width(), std::min(rows, size.height() - top));
    return strips;
}

// How two images of one size differ: the mean over pixels of the largest difference of a
// channel (0 to 255), and the number of pixels where that is over 64, plain to see.
struct Difference {
    double mean = 0;
    int plain = 0;
};

inline Difference differenceOf(const QImage& a, const QImage& b) {
    Difference d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q))});
            d.mean += most;
            d.plain += most > 64 ? 1 : 0;
        }
    d.mean /= static_cast<double>(a.width()) * a.height();
    return d;
}

}  // namespace chart_test
