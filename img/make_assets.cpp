// Draws the three images the window shows and writes them as PNG files into the folder
// given as the only argument (default "img"):
//   M_logo.png             window icon: a white K on a blue rounded square
//   HELMARA_logo_plot.png  maker logo for the blue header, shown at 151 x 62
//   DropDown_logo.png      down arrow of the selectors, shown at 15 x 15
// and, into its subfolder icons/, the same icon as the desktop menu shows it, drawn afresh at
// each of the usual sizes: korvane-16.png ... korvane-256.png.
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cstdio>

namespace {

const QColor kBlue(0x03, 0x6c, 0xb6);
const QColor kLightBlue(0x9f, 0xd3, 0xf5);

QImage transparentImage(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Largest pixel size at which `text` fits in `box` with the given font family and weight.
QFont fittedFont(const QString& text, const QSizeF& box, int weight) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setWeight(weight);
    for (int px = static_cast<int>(box.height()); px > 4; --px) {
        font.setPixelSize(px);
        const QRectF r = QFontMetricsF(font).tightBoundingRect(text);
        if (r.width() <= box.width() && r.height() <= box.height()) break;
    }
    return font;
}

// Draws `text` centred in `box` by its ink, not by its line box.
void drawCentred(QPainter& p, const QString& text, const QRectF& box, const QFont& font) {
    p.setFont(font);
    const QRectF ink = QFontMetricsF(font).tightBoundingRect(text);
    const QPointF origin(box.center().x() - ink.center().x(), box.center().y() - ink.center().y());
    p.drawText(origin, text);
}

// A light wind stroke: a gentle S-curve from left to right.
QPainterPath windStroke(double x0, double x1, double y, double amplitude) {
    QPainterPath path(QPointF(x0, y));
    const double third = (x1 - x0) / 3.0;
    path.cubicTo(QPointF(x0 + third, y - amplitude), QPointF(x0 + 2 * third, y + amplitude),
                 QPointF(x1, y));
    return path;
}

const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The icon at `size` pixels square, laid out on 256 units and drawn at the device size, so
// that the letter is fitted and hinted for each size. The wind stroke keeps at least 1.5
// pixels, so that it still shows at 16.
QImage drawIcon(int size = 256) {
    const double u = size / 256.0;
    QImage image = transparentImage(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(8 * u, 8 * u, size - 16 * u, size - 16 * u), 48 * u, 48 * u);

    p.setPen(Qt::white);
    const QSizeF letter(176 * u, 150 * u);
    drawCentred(p, QStringLiteral("K"), QRectF(QPointF(40 * u, 28 * u), letter),
                fittedFont(QStringLiteral("K"), letter, QFont::Black));

    QPen wind(kLightBlue, std::max(12 * u, 1.5), Qt::SolidLine, Qt::RoundCap);
    p.setPen(wind);
    p.setBrush(Qt::NoBrush);
    p.drawPath(windStroke(48 * u, 208 * u, 206 * u, 22 * u));
    return image;
}

QImage drawMakerLogo() {
    // Twice the size it is shown at, so the smooth down-scaling keeps the edges clean.
    const int w = 302, h = 124;
    QImage image = transparentImage(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The mark: a white ring holding three wind strokes.
    const QRectF ring(10, 18, 88, 88);
    p.setPen(QPen(Qt::white, 7));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ring.adjusted(3.5, 3.5, -3.5, -3.5));
    QPen stroke(Qt::white, 6, Qt::SolidLine, Qt::RoundCap);
    p.setPen(stroke);
    const double cx = ring.center().x(), cy = ring.center().y();
    p.drawPath(windStroke(cx - 26, cx + 26, cy - 16, 8));
    p.drawPath(windStroke(cx - 30, cx + 30, cy, 9));
    p.drawPath(windStroke(cx - 26, cx + 26, cy + 16, 8));

    // The name, as large as fits beside the mark, and a thin rule under it.
    p.setPen(Qt::white);
    const QRectF nameBox(110, 30, 184, 44);
    drawCentred(p, QStringLiteral("HELMARA"), nameBox,
                fittedFont(QStringLiteral("HELMARA"), nameBox.size(), QFont::Bold));
    p.setPen(QPen(kLightBlue, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(112, 90), QPointF(292, 90));
    return image;
}

QImage drawArrow() {
    const int size = 15;
    QImage image = transparentImage(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4a, 0x4a, 0x4a));
    const QPointF triangle[] = {{2.0, 5.0}, {13.0, 5.0}, {7.5, 11.0}};
    p.drawPolygon(triangle, 3);
    return image;
}

bool save(const QImage& image, const QDir& dir, const char* name) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("wrote %s (%dx%d)\n", qPrintable(path), image.width(), image.height());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);  // fonts need it
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("img"));
    if (!dir.exists()) {
        std::fprintf(stderr, "no such folder: %s\n", qPrintable(dir.path()));
        return 1;
    }
    bool ok = save(drawIcon(), dir, "M_logo.png") &&
              save(drawMakerLogo(), dir, "HELMARA_logo_plot.png") &&
              save(drawArrow(), dir, "DropDown_logo.png");
    const QDir icons(dir.filePath(QStringLiteral("icons")));
    if (ok && !dir.mkpath(QStringLiteral("icons"))) {
        std::fprintf(stderr, "could not make %s\n", qPrintable(icons.path()));
        ok = false;
    }
    for (const int size : kIconSizes) {
        if (!ok) break;
        ok = save(drawIcon(size), icons, qPrintable(QStringLiteral("korvane-%1.png").arg(size)));
    }
    return ok ? 0 : 1;
}
