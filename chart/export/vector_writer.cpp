#include "chart/export/vector_writer.h"

#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <cmath>
#include <memory>

#include "chart/errors.h"
#include "chart/export/save_target.h"

namespace chart {

namespace {

std::string text(const QString& s) {
    return s.toStdString();
}

// Paints through `paint` onto `device`, turning every failure into an ExportError for `path`.
void paintOn(QPaintDevice& device, const QString& path, const VectorPainter& paint) {
    QPainter p;
    if (!p.begin(&device)) throw ExportError("Cannot write '" + text(path) + "': cannot paint");
    try {
        paint(p);
    } catch (const ExportError&) {
        throw;
    } catch (const std::exception& e) {
        throw ExportError("Cannot write '" + text(path) + "': " + e.what());
    }
    if (!p.end()) throw ExportError("Cannot write '" + text(path) + "': cannot finish the image");
}

}  // namespace

void writeVector(const QString& path, ImageFormat format, QSize sizePx, double dpi,
                 const VectorPainter& paint, const VectorDocument& doc) {
    if (sizePx.width() < 1 || sizePx.height() < 1)
        throw ExportError("Cannot save an empty image (" + std::to_string(sizePx.width()) + " x " +
                          std::to_string(sizePx.height()) + " pixels)");
    // Both devices take a whole number of dots per inch; text is measured at that too.
    const long res = std::isfinite(dpi) ? std::lround(dpi) : 0;
    if (res < 1 || res > 1000000) throw ExportError("Invalid resolution for saving");
    if (format != ImageFormat::Svg && format != ImageFormat::Pdf)
        throw ExportError("Cannot write '" + text(path) + "': not a vector format");

    const std::unique_ptr<QSaveFile> target = openSaveTarget(path);
    QSaveFile& file = *target;  // dropped uncommitted on any error: nothing is left behind

    if (format == ImageFormat::Svg) {
        SvgTidy tidy(&file);
        QSvgGenerator svg;
        svg.setOutputDevice(&tidy);
        describeSvg(svg, doc);
        svg.setResolution(static_cast<int>(res));
        svg.setSize(sizePx);
        svg.setViewBox(QRect(QPoint(0, 0), sizePx));
        paintOn(svg, path, paint);
        tidy.finish();  // a failed write shows at the commit
    } else {
        QPdfWriter pdf(&file);
        describePdf(pdf, doc, QLatin1String(kProgramName));
        pdf.setResolution(static_cast<int>(res));
        const QPageSize page(QSizeF(sizePx.width() / double(res), sizePx.height() / double(res)),
                             QPageSize::Inch, QString(), QPageSize::ExactMatch);
        if (!pdf.setPageSize(page) || !pdf.setPageMargins(QMarginsF(0, 0, 0, 0)))
            throw ExportError("Cannot write '" + text(path) + "': the page size is out of range");
        paintOn(pdf, path, paint);
    }
    commitSaveTarget(file);
}

}  // namespace chart
