/*
 * Writes a chart as SVG or PDF into a pending file and reports every failure through that file as
 * an ExportError. writeVector checks the size and resolution, then sets up either a QSvgGenerator
 * behind an SvgTidy filter or a QPdfWriter whose page is exactly the image's size in inches.
 * paintOn then runs the caller's painter over that device. The path overload hands the work to
 * saveFile, which supplies the PendingFile.
 */
#include "chart/export/vector_writer.h"

#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>

#include "chart/errors.h"

namespace chart {

namespace {

// Paints through `paint` onto `device`, which writes into `file`, turning every failure into an
// ExportError for the file. A failed write is the reason that tells most.
void paintOn(QPaintDevice& device, PendingFile& file, const VectorPainter& paint) {
    // A begin or end failure is reported with the file's own write error when one is recorded,
    // because that names the cause better than the generic text.
    const auto reason = [&file](const char* otherwise) {
        return file.writeError().empty() ? std::string(otherwise) : file.writeError();
    };
    QPainter p;
    if (!p.begin(&device)) file.fail(reason("cannot paint"));
    try {
        paint(p);
    } catch (const ExportError&) {
        // An ExportError already names its cause and passes through unchanged; any other exception
        // from paint is reported through the file.
        throw;
    } catch (const std::exception& e) {
        file.fail(e.what());
    }
    // end() completes the output, so a write failure can surface here.
    if (!p.end()) file.fail(reason("cannot finish the image"));
    // A write error recorded while end() still succeeded also fails the file.
    if (!file.writeError().empty()) file.fail(file.writeError());
}

}  // namespace

void writeVector(PendingFile& file, ImageFormat format, QSize sizePx, double dpi,
                 const VectorPainter& paint, const VectorDocument& doc) {
    if (sizePx.width() < 1 || sizePx.height() < 1)
        throw ExportError("Cannot save an empty image (" + std::to_string(sizePx.width()) + " x " +
                          std::to_string(sizePx.height()) + " pixels)");
    // Both devices take a whole number of dots per inch; text is measured at that too.
    const long res = std::isfinite(dpi) ? std::lround(dpi) : 0;
    if (res < 1 || res > 1000000) throw ExportError("Invalid resolution for saving");
    if (format != ImageFormat::Svg && format != ImageFormat::Pdf) file.fail("not a vector format");

    if (format == ImageFormat::Svg) {
        // tidy must outlive painting and be finished after paintOn, so that the bytes it holds
        // back reach the file.
        SvgTidy tidy(&file);
        QSvgGenerator svg;
        svg.setOutputDevice(&tidy);
        describeSvg(svg, doc);
        svg.setResolution(static_cast<int>(res));
        svg.setSize(sizePx);
        // A view box in pixels makes user units equal device pixels, so painter coordinates match
        // those of the raster output.
        svg.setViewBox(QRect(QPoint(0, 0), sizePx));
        paintOn(svg, file, paint);
        if (!tidy.finish())
            file.fail(file.writeError().empty() ? "cannot write the image" : file.writeError());
    } else {
        QPdfWriter pdf(&file);
        describePdf(pdf, doc, QLatin1String(kProgramName));
        pdf.setResolution(static_cast<int>(res));
        // The page in inches is the pixel size divided by the rounded dpi: 1000 x 500 px at 100
        // dpi gives a 10 x 5 inch page, and ExactMatch keeps it from snapping to a standard size.
        const QPageSize page(QSizeF(sizePx.width() / double(res), sizePx.height() / double(res)),
                             QPageSize::Inch, QString(), QPageSize::ExactMatch);
        // Zero margins put the painter's origin at the page corner, so the image fills the page.
        if (!pdf.setPageSize(page) || !pdf.setPageMargins(QMarginsF(0, 0, 0, 0)))
            file.fail("the page size is out of range");
        paintOn(pdf, file, paint);
    }
}

void writeVector(const QString& path, ImageFormat format, QSize sizePx, double dpi,
                 const VectorPainter& paint, const VectorDocument& doc) {
    saveFile(path, [&](PendingFile& file) { writeVector(file, format, sizePx, dpi, paint, doc); });
}

}  // namespace chart
