// Renders of small figures probed at a few pixels, the tight crop, and saving.
#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <thread>
#include <vector>

#include "chart/errors.h"
#include "chart/export/jpeg_writer.h"
#include "chart/export/png_writer.h"
#include "chart/export/vector_writer.h"
#include "chart/figure.h"
#include "chart/plot/plot.h"

using namespace chart;

namespace {

// Every figure here is built and rendered at 100 dots per inch, so one inch is 100 pixels and the
// tenth-inch pad of a tight crop is 10 pixels.
constexpr double kDpi = 100;

// Near-white rather than exact white, so antialiased edges and JPEG noise a few levels below 255
// still count as background.
bool isWhite(QRgb c) {
    return qRed(c) > 245 && qGreen(c) > 245 && qBlue(c) > 245;
}

// A figure of a line kept low in the plot box, so its upper part shows only grid lines.
std::unique_ptr<Figure> lowLineFigure(CartesianAxes*& axOut) {
    // The data reach only y = 1 while the y axis is raised to 10, so the line stays in about the
    // bottom tenth of the plot box and the upper half holds only grid lines.
    auto fig = std::make_unique<Figure>(4, 3, kDpi);
    CartesianAxes& ax = fig->addSubplot();
    plot(ax, {0, 5, 10}, {0, 1, 0});
    ax.setHigh(AxisId::Y, 10);
    // The axes live inside the returned figure; the pointer stays valid only while the caller
    // keeps that figure.
    axOut = &ax;
    return fig;
}

// Walks from a to b in steps + 1 samples, one per pixel along the longer direction, and counts the
// non-white ones. For (0,9) to (399,9), steps is 399 and 400 pixels are read; with a equal to b,
// max(1, steps) avoids a division by zero and the single pixel is checked once.
int countNonWhite(const QImage& img, QPoint a, QPoint b) {
    int n = 0;
    const int steps = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
    for (int i = 0; i <= steps; ++i) {
        const QPoint p = a + (b - a) * i / std::max(1, steps);
        n += isWhite(img.pixel(p)) ? 0 : 1;
    }
    return n;
}

}  // namespace

// Probes the untight render at data points: the test expects bars centred on x = 0 and x = 1 with
// heights 10 and 4, wider than 0.6, and no red above a bar's top or in the gap between the bars.
TEST(Render, RedBarIsRedWhereItShouldBe) {
    Figure fig(3, 3, kDpi);
    CartesianAxes& ax = fig.addSubplot();
    groupedBars(ax, {"a", "b"}, {{"s", {10, 4}}}, 0, {{"color", "red"}});
    const QImage img = fig.render(SaveOptions{kDpi, false});
    // The projection is taken for the full figure size, which is the size of the untight render,
    // so mapped data points land on the matching pixels.
    const CartesianProjection proj = ax.projection(fig.sizePx(kDpi));
    struct Probe {
        double x, y;
        bool red;
    };
    for (Probe pr : {Probe{0, 5, true}, Probe{-0.3, 1, true}, Probe{0, 10.3, false},
                     Probe{1, 3.5, true}, Probe{1, 5, false}, Probe{0.5, 2, false}}) {
        const QPointF d = proj.map(pr.x, pr.y);
        const QColor c = img.pixelColor(d.toPoint());
        // A loose test for red, so antialiasing or rounding of the colour does not fail a probe
        // inside a bar.
        const bool red = c.red() > 200 && c.green() < 60 && c.blue() < 60;
        EXPECT_EQ(red, pr.red) << pr.x << "," << pr.y << " " << c.name().toStdString();
    }
}

// Each of the four on/off combinations of the x and y grids is drawn on a fresh figure and read
// back along two pixel lines.
TEST(Render, GridLinesFollowTheirSwitches) {
    struct Case {
        std::optional<double> xGrid, yGrid;
    };
    for (Case c : {Case{{}, {}}, Case{1.0, {}}, Case{{}, 1.0}, Case{1.0, 1.0}}) {
        CartesianAxes* ax = nullptr;
        auto fig = lowLineFigure(ax);
        ax->setGrid(AxisId::X, GridWhich::Both, 1.0);  // on, then set as the case says
        ax->setGrid(AxisId::X, GridWhich::Both, c.xGrid);
        ax->setGrid(AxisId::Y, GridWhich::Both, c.yGrid);
        const QImage img = fig->render(SaveOptions{kDpi, false});
        // The plot box is shrunk by 4 pixels on every side so the probes stay off the box edges
        // and meet only grid lines.
        const QRect box = ax->plotBox(fig->sizePx(kDpi)).toAlignedRect().adjusted(4, 4, -4, -4);
        // a row near the top crosses the vertical (x) grid lines only
        const int xHits = countNonWhite(img, box.topLeft(), box.topRight());
        // a column near the left edge crosses the horizontal (y) grid lines, above the data
        const int yHits = countNonWhite(img, box.topLeft(), QPoint(box.left(), box.center().y()));
        // An empty spacing must turn the grid off even after the earlier call switched it on.
        EXPECT_EQ(xHits > 0, c.xGrid.has_value()) << xHits;
        EXPECT_EQ(yHits > 0, c.yGrid.has_value()) << yHits;
    }
}

// At 100 dpi the tenth-inch pad is 10 pixels a side, so the cropped output is the content box plus
// 20 pixels each way, within 2 pixels for rounding to whole pixels.
TEST(Render, TightCropHoldsEverythingWithTheTenthInchPad) {
    Figure fig(5, 3, kDpi);
    CartesianAxes& ax = fig.addSubplot();
    plot(ax, {0, 1, 2}, {1, 3, 2}, {{"label", "PM$\\mathregular{_{2.5}}$"}});
    ax.setLabel(AxisId::X, "Date", textStyle(12.0, FontWeight::Bold));
    ax.setLabel(AxisId::Y, "Concentration (µg/m$\\mathregular{^{3}}$)", textStyle(12.0));
    ax.setTitle("A rather long title that reaches beyond the plot box", textStyle(14.0));
    ax.legend();
    const QRectF content = fig.contentBox(kDpi);
    const QRect out = fig.outputRect(SaveOptions{kDpi});
    EXPECT_NEAR(out.width(), content.width() + 20, 2);
    EXPECT_NEAR(out.height(), content.height() + 20, 2);

    // Everything drawn lies inside the content box: a large untight canvas is white outside it.
    const QImage whole = fig.render(SaveOptions{kDpi, false});
    // One extra pixel on each side allows for antialiasing that spills just past the aligned
    // content rectangle.
    const QRect inside = content.toAlignedRect().adjusted(-1, -1, 1, 1);
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            if (!inside.contains(x, y)) {
                ASSERT_TRUE(isWhite(whole.pixel(x, y))) << x << "," << y;
            }
        }
    }

    // The crop is tight: the pad is white, and content comes within a few pixels of it.
    const QImage img = fig.render(SaveOptions{kDpi});
    const int pad = 10, near = 6;
    // Row pad-1 and column pad-1 are the innermost pad pixels at the top and left; any ink there
    // would mean content reached into the pad.
    EXPECT_EQ(countNonWhite(img, {0, pad - 1}, {img.width() - 1, pad - 1}), 0);
    EXPECT_EQ(countNonWhite(img, {pad - 1, 0}, {pad - 1, img.height() - 1}), 0);
    // Four bands 6 pixels deep just inside the pad, one per side; each must hold some non-white
    // pixel, showing the crop leaves no more than the pad plus a few pixels of empty margin.
    const QRect band[] = {
        QRect(0, pad, img.width(), near), QRect(0, img.height() - pad - near, img.width(), near),
        QRect(pad, 0, near, img.height()), QRect(img.width() - pad - near, 0, near, img.height())};
    for (const QRect& b : band) {
        int n = 0;
        for (int y = b.top(); y <= b.bottom(); ++y)
            for (int x = b.left(); x <= b.right(); ++x) n += isWhite(img.pixel(x, y)) ? 0 : 1;
        EXPECT_GT(n, 0) << b.x() << "," << b.y();
    }
}

// The save runs on a worker while the main thread runs an event loop; a 1 ms timer counts ticks
// and quits the loop once the worker has set done, so ticks above zero show the main thread kept
// running during the save.
TEST(Save, FromAWorkerThreadWhileTheMainThreadRunsAnEventLoop) {
    QTemporaryDir dir;
    const QString path = dir.filePath("chart.jpg");
    // An existing file at the target path checks that saving replaces it rather than failing or
    // writing beside it.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier image");
    old.close();

    Figure fig(4, 3, kDpi);
    CartesianAxes& ax = fig.addSubplot();
    plot(ax, {0, 1, 2}, {1, 3, 2}, {{"label", "Temperature ($\\degree$C)"}});
    ax.setTitle("Worker");
    ax.legend();

    QEventLoop loop;
    std::atomic<bool> done{false};
    // Written by the worker and read only after join, which orders the two accesses; done is
    // atomic because the timer reads it while the worker runs.
    std::string error;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        if (done) loop.quit();
    });
    timer.start(1);
    std::thread worker([&] {
        try {
            fig.save(path, SaveOptions{300});
        } catch (const std::exception& e) {
            error = e.what();
        }
        done = true;
    });
    loop.exec();
    worker.join();
    ASSERT_EQ(error, "");
    EXPECT_GT(ticks, 0);

    const QImage img(path);  // replaced the earlier file
    ASSERT_FALSE(img.isNull());
    const QRect r = fig.outputRect(SaveOptions{300});
    EXPECT_EQ(img.size(), r.size());
    // 300 dpi over 0.0254 metres per inch is about 11811.02 dots per metre, so the stored
    // resolution reads back as 11811.
    EXPECT_EQ(img.dotsPerMeterX(), qRound(300 / 0.0254));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // In a JFIF header, bytes 6 to 9 spell JFIF, byte 13 is the density unit and bytes 14 and 15
    // hold the horizontal density big-endian, so 300 is stored as 0x01 then 0x2C.
    const QByteArray head = f.read(20);
    EXPECT_EQ(head.mid(6, 4), QByteArray("JFIF"));
    EXPECT_EQ(head[13], 1);  // dots per inch
    EXPECT_EQ((static_cast<uchar>(head[14]) << 8) | static_cast<uchar>(head[15]), 300);
    // Hidden files are listed too, so any temporary file left beside the image would fail this
    // check.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"chart.jpg"});
}

// Each case must throw an Error whose message holds the given text, and afterwards the folder must
// hold only keep.jpg with its first bytes, so no failure leaves a partial or temporary file or
// alters an existing one.
TEST(Save, AFailedSaveLeavesNothingBehind) {
    QTemporaryDir dir;
    const QString keep = dir.filePath("keep.jpg");
    {
        QFile f(keep);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    Figure small(2, 2, kDpi);
    plot(small.addSubplot(), {0, 1}, {0, 1});
    // 1000 inches at 100 dpi makes a figure 100,000 pixels wide; its save must be refused with a
    // message containing 65500, and keep.jpg, its target, must survive.
    Figure huge(1000, 2, kDpi);  // a plot box 77,500 px wide
    huge.addSubplot();

    struct Case {
        const char* name;
        std::function<void()> save;
        const char* msg;
    };
    // Each entry pairs a name for messages, a save that should fail, and a fragment its error must
    // contain; the /proc path is one where new files cannot be created.
    const Case cases[] = {
        {"too wide", [&] { huge.save(keep, SaveOptions{kDpi}); }, "65500"},
        {"missing folder", [&] { small.save(dir.filePath("no/such/x.jpg"), SaveOptions{kDpi}); },
         "folder does not exist"},
        {"a folder", [&] { small.save(dir.path(), SaveOptions{kDpi}); }, "it is a folder"},
        {"not writable", [&] { small.save("/proc/korvane_chart.jpg", SaveOptions{kDpi}); },
         "Cannot write"},
        {"painting fails midway",
         [&] {
             // 2000 rows are painted in strips; the painter succeeds on the strip at row 0 and
             // throws on the next, so the failure comes after part of the image has reached the
             // writer.
             writeJpegStrips(keep, 100, 2000, kDpi, 90, [](QImage& strip, int y0) {
                 strip.fill(Qt::white);
                 if (y0 > 0) throw std::runtime_error("out of paint");
             });
         },
         "out of paint"},
        {"bad dpi", [&] { small.save(keep, SaveOptions{0}); }, "resolution"},
        {"unknown format", [&] { small.save(dir.filePath("keep.gif"), SaveOptions{kDpi}); },
         "unknown image format"},
        {"PNG painting fails midway",
         [&] {
             // The PNG writer gets the same midway failure as the JPEG strips, and must likewise
             // leave keep.jpg untouched.
             writePngStrips(keep, 100, 2000, kDpi, [](QImage& strip, int y0) {
                 strip.fill(Qt::white);
                 if (y0 > 0) throw std::runtime_error("out of paint");
             });
         },
         "out of paint"},
        {"PNG past libpng's limit",
         [&] { writePngStrips(keep, 1000001, 10, kDpi, [](QImage&, int) {}); },
         "PNG (libpng) allows at most 1000000 x 1000000. Lower the size or the dpi"},
        {"SVG painting fails",
         [&] {
             // A painter that throws at once must leave no SVG or PDF output, and keep.jpg, the
             // target here, must keep its bytes.
             writeVector(keep, ImageFormat::Svg, QSize(100, 100), kDpi,
                         [](QPainter&) { throw std::runtime_error("out of paint"); });
         },
         "out of paint"},
        {"PDF painting fails",
         [&] {
             writeVector(keep, ImageFormat::Pdf, QSize(100, 100), kDpi,
                         [](QPainter&) { throw std::runtime_error("out of paint"); });
         },
         "out of paint"},
    };
    for (const Case& c : cases) {
        try {
            c.save();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const Error& e) {
            // Only chart Error is caught; any other exception escapes and fails the test.
            EXPECT_NE(std::string(e.what()).find(c.msg), std::string::npos)
                << c.name << ": " << e.what();
        }
        // AllEntries with Hidden and NoDotAndDotDot lists every leftover file or folder, hidden
        // temporary ones included, apart from the two dot entries.
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"keep.jpg"})
            << c.name;
        QFile f(keep);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("old")) << c.name;
    }
}

// Strips are painted on the calling thread, in order, while the ones before are written;
// the file holds every row where it belongs.
TEST(Save, StripsArePaintedHereInOrderAndWrittenAsOneImage) {
    QTemporaryDir dir;
    const int width = 300, height = 2100;  // five strips, the last one shorter
    // Smooth within a strip (JPEG keeps it), a step from strip to strip.
    const auto shade = [&](int y) { return qRgb(y * 255 / height, (y / 512) * 50, 255 - y / 9); };
    for (const char* name : {"rows.png", "rows.jpg"}) {
        const QString path = dir.filePath(name);
        std::vector<int> painted;
        bool elsewhere = false;
        const std::thread::id caller = std::this_thread::get_id();
        // Records each strip's first row and whether it ran off the calling thread; each row gets
        // one flat colour from shade, so a misplaced strip shows as a wrong colour. For row 600,
        // shade gives red 72, green 50 and blue 189.
        const StripPainter paint = [&](QImage& strip, int y0) {
            painted.push_back(y0);
            elsewhere |= std::this_thread::get_id() != caller;
            for (int r = 0; r < strip.height(); ++r)
                std::fill_n(reinterpret_cast<QRgb*>(strip.scanLine(r)), width, shade(y0 + r));
        };
        if (QString(name).endsWith(".png"))
            writePngStrips(path, width, height, kDpi, paint);
        else
            writeJpegStrips(path, width, height, kDpi, 100, paint);
        // Strips are 512 rows tall, so 2100 rows need five, starting at 0, 512, 1024, 1536 and
        // 2048, the last only 52 rows.
        EXPECT_EQ(painted, (std::vector<int>{0, 512, 1024, 1536, 2048})) << name;
        EXPECT_FALSE(elsewhere) << name;
        const QImage back(path);
        ASSERT_EQ(back.size(), QSize(width, height)) << name;
        // PNG is lossless so colours must match exactly; JPEG at quality 100 may still shift a
        // channel by a few levels.
        const int tolerance = QString(name).endsWith(".png") ? 0 : 12;
        for (int y = 0; y < height; y += 7) {
            const QRgb want = shade(y), got = back.pixel(width / 2, y);
            EXPECT_LE(std::abs(qRed(got) - qRed(want)), tolerance) << name << " row " << y;
            EXPECT_LE(std::abs(qGreen(got) - qGreen(want)), tolerance) << name << " row " << y;
            EXPECT_LE(std::abs(qBlue(got) - qBlue(want)), tolerance) << name << " row " << y;
        }
    }
}

TEST(Save, WideImagesArePaintedInColumnTiles) {
    // Past 32767 px the raster painter draws nothing, so the right part must come from a tile.
    QImage strip(40000, 4, QImage::Format_RGB32);
    strip.fill(Qt::white);
    std::vector<int> starts;
    // The callback draws in whole-strip coordinates by translating by -x0, so each tile receives
    // only its own slice of the red rectangle.
    forEachColumnTile(strip, [&](QImage& tile, int x0) {
        starts.push_back(x0);
        QPainter p(&tile);
        p.translate(-x0, 0);
        p.fillRect(QRectF(39990, 0, 5, 4), Qt::red);
    });
    // Two tiles, starting at 0 and at kMaxPaintCoord, cover the 40000 columns; the rectangle
    // spanning 39990 to 39994 falls only in the second.
    EXPECT_EQ(starts, (std::vector<int>{0, kMaxPaintCoord}));
    EXPECT_EQ(strip.pixelColor(39992, 2), QColor(Qt::red));
    // Column 39980 lies left of the rectangle, so it stays white: the tile puts no paint outside
    // the drawn area.
    EXPECT_EQ(strip.pixelColor(39980, 2), QColor(Qt::white));
}
