// What vector files say about themselves, and SVGs of text without empty elements.
#include "chart/export/vector_document.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include "chart/figure.h"
#include "chart/plot/plot.h"

using namespace chart;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The second plot area's title names the file when the first has none; its markup is dropped
// and its characters are escaped where the format needs it.
TEST(VectorDocument, TitledByTheChartAndDescribedByTheProgram) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Figure fig(4, 3, 100);
    fig.addSubplot(1, 2, 1);
    CartesianAxes& ax = fig.addSubplot(1, 2, 2);
    plot(ax, {0, 1, 2}, {1, 3, 2});
    ax.setTitle("PM$\\mathregular{_{10}}$ <daily> & O$\\mathregular{_{3}}$");
    SaveOptions o;
    o.dpi = 100;

    const QString svgPath = dir.path() + "/chart.svg";
    fig.save(svgPath, o);
    const QString svg = QString::fromUtf8(readAll(svgPath));
    EXPECT_TRUE(svg.contains("<title>PM10 &lt;daily&gt; &amp; O3</title>"));
    EXPECT_TRUE(svg.contains("<desc>Chart drawn by KORVANE</desc>"));
    // Texts stay text, each run of a label (the subscript too) in an element of its own, and
    // no element is left empty.
    EXPECT_TRUE(svg.contains(">PM</text>"));
    EXPECT_TRUE(svg.contains(">10</text>"));
    EXPECT_FALSE(svg.contains(QRegularExpression("<text[^>]*>\\s*</text>")));
    EXPECT_FALSE(svg.contains(QRegularExpression("<g [^>]*>\\s*</g>")));
    // The texts are drawn: the title's band holds dark pixels.
    QSvgRenderer renderer(svgPath);
    ASSERT_TRUE(renderer.isValid());
    QImage img(renderer.defaultSize(), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    renderer.render(&p);
    p.end();
    int dark = 0;
    for (int y = 0; y < img.height() / 8; ++y)
        for (int x = img.width() / 2; x < img.width(); ++x) dark += qGray(img.pixel(x, y)) < 100;
    EXPECT_GT(dark, 50);

    const QString pdfPath = dir.path() + "/chart.pdf";
    fig.save(pdfPath, o);
    const QByteArray pdf = readAll(pdfPath);
    QByteArray utf16Title("\xfe\xff", 2);
    for (const QChar c : QString("PM10 <daily> & O3"))
        utf16Title += QByteArray(1, 0) + c.toLatin1();
    EXPECT_TRUE(pdf.contains("/Title (" + utf16Title + ")"));
    EXPECT_TRUE(
        pdf.contains("<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">Chart drawn "
                     "by KORVANE</rdf:li>"));
}

// Empty groups are dropped however the text arrives, also split inside a tag; a '>' inside an
// attribute value does not end the tag.
TEST(VectorDocument, SvgTidyDropsEmptyGroupsInAnyPieces) {
    const QByteArray in =
        "<svg>\n<g a=\"1\"\n>\n</g>\n<g b=\"x>y\">\n<path/>\n</g>\n<g c=\"2\">\n </g></svg>\n<g";
    const QByteArray out = "<svg>\n\n<g b=\"x>y\">\n<path/>\n</g>\n</svg>\n<g";
    for (int piece = 1; piece <= in.size(); ++piece) {
        QBuffer target;
        target.open(QIODevice::WriteOnly);
        SvgTidy tidy(&target);
        for (int at = 0; at < in.size(); at += piece) tidy.write(in.mid(at, piece));
        EXPECT_TRUE(tidy.finish());
        EXPECT_EQ(target.data(), out) << piece;
    }
    // A target that takes nothing fails the write.
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    SvgTidy tidy(&readOnly);
    tidy.write("<svg>\n<path/>\n</svg>\n");
    EXPECT_FALSE(tidy.finish());
}

}  // namespace
