/*
 * Holds a figure made of plot areas, lays them out and measures them, and paints or saves them as
 * raster or vector images. Saving runs prepare once into a Prepared record of layouts, a cache and
 * lazily computed extents. outputRect uses that record for the tight crop, and paint uses it for
 * every strip or for the single vector pass, so all of them agree. Raster formats are painted
 * through a StripPainter, strip by strip and in column tiles within each strip; vector formats
 * paint the whole cropped region once. A process-wide current figure is kept behind a mutex and
 * created on first use.
 */
#include "chart/figure.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>

#include "chart/errors.h"
#include "chart/export/image_format.h"
#include "chart/export/jpeg_writer.h"
#include "chart/export/png_writer.h"
#include "chart/export/save_target.h"
#include "chart/export/strips.h"
#include "chart/export/vector_writer.h"
#include "chart/text/math_text.h"

namespace chart {

namespace {

// A tight crop may be at most this many times the figure's width and height.
constexpr double kMaxCropScale = 10.0;
// How far beyond its extent a plot area is still painted into a strip, in inches.
constexpr double kCullMarginIn = 0.25;

// Guards g_current; both currentFigure and setCurrentFigure lock it.
std::mutex g_currentMutex;
std::shared_ptr<Figure> g_current;

void checkPositive(double v, const char* what) {
    // The negated comparison also rejects NaN, which compares false with everything.
    if (!(v > 0) || !std::isfinite(v))
        throw OptionError(std::string("The figure ") + what + " must be a positive number");
}

// The format `path` names; ExportError for another extension.
ImageFormat formatOf(const QString& path) {
    const std::optional<ImageFormat> format = imageFormatOf(path);
    if (!format)
        throw ExportError("Cannot write '" + path.toStdString() +
                          "': unknown image format; the name must end in " +
                          imageFormatList().toStdString());
    return *format;
}

// What a vector file of the figure says about itself: the first title of its plot areas, as
// plain text, and the program that drew it.
VectorDocument documentOf(const std::vector<std::unique_ptr<Axes>>& axes) {
    VectorDocument doc;
    for (const auto& a : axes) {
        // Takes the first title that is not empty, with runs of whitespace collapsed; with no
        // title anywhere, the document title stays empty.
        doc.title = plainText(a->title()).simplified();
        if (!doc.title.isEmpty()) break;
    }
    doc.description = QStringLiteral("Chart drawn by ") + QLatin1String(kProgramName);
    return doc;
}

void beginPainter(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

}  // namespace

// The members start with valid values, and the setters then check and store the requested size and
// dpi, so a bad argument throws OptionError from the constructor.
Figure::Figure(double widthIn, double heightIn, double dpi, QColor face, QColor edge)
    : m_sizeIn(1, 1), m_dpi(100), m_face(face), m_edge(edge) {
    setSizeInches(widthIn, heightIn);
    setDpi(dpi);
}

Figure::~Figure() = default;

void Figure::setSizeInches(double widthIn, double heightIn) {
    checkPositive(widthIn, "width");
    checkPositive(heightIn, "height");
    m_sizeIn = QSizeF(widthIn, heightIn);
}

void Figure::setDpi(double dpi) {
    checkPositive(dpi, "resolution");
    m_dpi = dpi;
}

void Figure::throwNoAxes() {
    throw OptionError("No plot area to add to the figure");
}

QRectF subplotRect(int rows, int cols, int index) {
    if (rows < 1 || cols < 1 || index < 1 || index > rows * cols)
        throw OptionError("Invalid subplot cell " + std::to_string(index) + " of a " +
                          std::to_string(rows) + " x " + std::to_string(cols) + " grid");
    // Grid bounds and gaps as fractions of the figure: cells span 0.125 to 0.9 across and 0.11 to
    // 0.88 upward, with gaps of 0.2 times a cell.
    const double left = 0.125, right = 0.9, bottom = 0.11, top = 0.88, wspace = 0.2, hspace = 0.2;
    // Example: with 2 columns, w = 0.775 / 2.2 ≈ 0.352 and the gap is about 0.070.
    const double w = (right - left) / (cols + wspace * (cols - 1));
    const double h = (top - bottom) / (rows + hspace * (rows - 1));
    // Cells are numbered from 1, row by row from the top; y runs upward, so the returned rect's y
    // is its bottom edge. Example: index 2 of a 1 x 2 grid has c = 1 and x ≈ 0.125 + 0.352 * 1.2 ≈
    // 0.548.
    const int r = (index - 1) / cols, c = (index - 1) % cols;
    const double x = left + c * w * (1 + wspace);
    const double yTop = top - r * h * (1 + hspace);
    return QRectF(x, yTop - h, w, h);
}

CartesianAxes& Figure::addSubplot(int rows, int cols, int index) {
    return addAxes<CartesianAxes>(subplotRect(rows, cols, index));
}

void Figure::clear() {
    m_axes.clear();
}

void Figure::prepare(double dpi, Prepared& out) const {
    // Every plot area is prepared before the first layout is taken; at this stage the clip is
    // empty and there is no layout yet.
    const Theme theme = Theme::current();
    const FigureContext ctx{sizePx(dpi), dpi, theme, QRectF(), nullptr, &out.cache};
    for (const auto& a : m_axes) a->prepare(ctx);
    for (const auto& a : m_axes) out.layouts.push_back(a->layout(ctx));
}

QRectF Figure::contentBox(double dpi) const {
    // Without a Prepared from the caller, the layouts are empty and extents are measured with null
    // layouts.
    Prepared unprepared;
    return contentBox(dpi, unprepared);
}

const std::vector<QRectF>& Figure::extentsOf(double dpi, Prepared& prep) const {
    // Computed once per Prepared: a vector as long as m_axes means the extents are cached. Each
    // extent is measured with a practically unbounded clip, so nothing is cut off.
    if (prep.extents.size() == m_axes.size()) return prep.extents;
    const Theme theme = Theme::current();
    const auto& laid = prep.layouts;
    prep.extents.clear();
    for (std::size_t i = 0; i < m_axes.size(); ++i) {
        const FigureContext ctx{sizePx(dpi),
                                dpi,
                                theme,
                                QRectF(-1e9, -1e9, 2e9, 2e9),
                                i < laid.size() ? laid[i].get() : nullptr,
                                &prep.cache};
        prep.extents.push_back(m_axes[i]->deviceExtent(ctx));
    }
    return prep.extents;
}

QRectF Figure::contentBox(double dpi, Prepared& prep) const {
    const QSizeF size = sizePx(dpi);
    // With no plot area, or when every extent is empty, the whole figure is the content box; empty
    // extents are left out of the union.
    if (m_axes.empty()) return QRectF(QPointF(0, 0), size);
    QRectF r;
    for (const QRectF& e : extentsOf(dpi, prep))
        if (!e.isEmpty()) r = r.isNull() ? e : r.united(e);
    return r.isNull() ? QRectF(QPointF(0, 0), size) : r;
}

QRect Figure::outputRect(const SaveOptions& opts) const {
    Prepared unprepared;
    return outputRect(opts, unprepared);
}

QRect Figure::outputRect(const SaveOptions& opts, Prepared& prep) const {
    checkPositive(opts.dpi, "resolution");
    if (!opts.tight) {
        const QSizeF s = sizePx(opts.dpi);
        return QRect(0, 0, static_cast<int>(std::lround(s.width())),
                     static_cast<int>(std::lround(s.height())));
    }
    // Negative padding counts as none, and padding converts to pixels: 0.1 in at 200 dpi adds 20
    // px on each side.
    const double pad = std::max(0.0, opts.padIn) * opts.dpi;
    const QRectF r = contentBox(opts.dpi, prep).adjusted(-pad, -pad, pad, pad);
    // Only a text can reach this far out (a word longer than any line it could wrap to): no
    // image of it would be of use, and painting it would take long.
    const QSizeF figure = sizePx(opts.dpi);
    // Example: a 6 x 4 inch figure refuses a crop wider than 60 inches or taller than 40.
    if (r.width() > kMaxCropScale * figure.width() || r.height() > kMaxCropScale * figure.height())
        throw ExportError("The chart's texts reach far beyond the figure: the image would be " +
                          QString::number(r.width() / opts.dpi, 'f', 1).toStdString() + " x " +
                          QString::number(r.height() / opts.dpi, 'f', 1).toStdString() +
                          " inches for a " + QString::number(m_sizeIn.width()).toStdString() +
                          " x " + QString::number(m_sizeIn.height()).toStdString() +
                          " inch figure. Shorten the longest title, label or name");
    // Keep the numbers in int range; a box this large is refused by the writer anyway.
    const double lim = 1e9;
    // Floor at the top-left and ceil at the bottom-right, so the integer rect covers every partly
    // covered pixel of the content.
    const double x0 = std::floor(std::max(-lim, r.left())),
                 y0 = std::floor(std::max(-lim, r.top()));
    const double x1 = std::ceil(std::min(lim, r.right())),
                 y1 = std::ceil(std::min(lim, r.bottom()));
    return QRect(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                 static_cast<int>(y1 - y0));
}

void Figure::paint(QPainter& p, double dpi, const QRectF& clip) const {
    Prepared unprepared;
    paint(p, dpi, clip, unprepared);
}

void Figure::paint(QPainter& p, double dpi, const QRectF& clip, Prepared& prep) const {
    const Theme theme = Theme::current();
    // A face colour that is not fully opaque is painted as white instead.
    p.fillRect(clip, m_face.alpha() == 255 ? m_face : QColor(Qt::white));
    const auto& laid = prep.layouts;
    // With several plot areas (a grid of roses, subplots), a strip paints only those that
    // reach into it. Their extents bound what they draw; the margin covers smoothing and pens.
    const double margin = std::max(8.0, kCullMarginIn * dpi);
    for (std::size_t i = 0; i < m_axes.size(); ++i) {
        const AxesLayout* layout = i < laid.size() ? laid[i].get() : nullptr;
        // A single plot area is always drawn; culling needs the extents, which are computed on
        // their first use here.
        if (m_axes.size() > 1) {
            const QRectF& e = extentsOf(dpi, prep)[i];
            // An area whose extent is empty is always drawn.
            if (!e.isEmpty() && !e.adjusted(-margin, -margin, margin, margin).intersects(clip))
                continue;
        }
        const FigureContext ctx{sizePx(dpi), dpi, theme, clip, layout, &prep.cache};
        // save and restore keep one area's painter state from carrying over into the next.
        p.save();
        m_axes[i]->draw(p, ctx);
        p.restore();
    }
}

namespace {

// Paints `region` of the figure (from its row y0 on) into `strip`, in column tiles.
template <class Paint>
void paintRegion(QImage& strip, const QRect& region, int y0, const Paint& paint) {
    forEachColumnTile(strip, [&](QImage& tile, int x0) {
        QPainter p(&tile);
        if (!p.isActive()) throw ExportError("Cannot paint the image");
        beginPainter(p);
        // The tile holds the region's pixels from column x0 and row y0 on, and translating by the
        // clip's corner maps figure device coordinates onto it. Example: a region at (-20, -10)
        // with y0 = 512 and x0 = 0 gives a clip corner of (-20, 502).
        const QRectF clip(region.x() + x0, region.y() + y0, tile.width(), tile.height());
        p.translate(-clip.x(), -clip.y());
        paint(p, clip);
        p.end();
    });
}

}  // namespace

QImage Figure::render(const SaveOptions& opts) const {
    Prepared prep;
    prepare(opts.dpi, prep);
    const QRect r = outputRect(opts, prep);
    // At least 1 x 1, so the image is never made with a zero size.
    QImage img(std::max(1, r.width()), std::max(1, r.height()), QImage::Format_RGB32);
    if (img.isNull())
        throw ExportError("Not enough memory for a " + std::to_string(r.width()) + " x " +
                          std::to_string(r.height()) + " image");
    // Dots per metre from dpi: 300 dpi / 0.0254 ≈ 11811.
    const int dpm = static_cast<int>(std::lround(opts.dpi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    // render paints the whole image as one strip, which paintRegion still cuts into column tiles.
    paintRegion(img, r, 0,
                [&](QPainter& p, const QRectF& clip) { paint(p, opts.dpi, clip, prep); });
    return img;
}

void Figure::save(const QString& path, const SaveOptions& opts) const {
    if (!(opts.dpi > 0) || !std::isfinite(opts.dpi))
        throw ExportError("Invalid resolution for saving");
    // The target and the format are checked before saveFile is called, so a bad path or extension
    // fails first.
    checkSaveTarget(path);
    formatOf(path);
    saveFile(path, [&](PendingFile& file) { save(file, opts); });
}

void Figure::save(PendingFile& file, const SaveOptions& opts) const {
    // Checked again, because this overload can be called directly with a PendingFile.
    if (!(opts.dpi > 0) || !std::isfinite(opts.dpi))
        throw ExportError("Invalid resolution for saving");
    const ImageFormat format = formatOf(file.path());
    // Prepared and laid out once: the crop and every strip are measured and painted from the
    // same layout and the same reductions.
    Prepared prep;
    prepare(opts.dpi, prep);
    const QRect r = outputRect(opts, prep);
    const bool raster = format == ImageFormat::Jpeg || format == ImageFormat::Png;
    const int rows = stripRows(r.width());
    // Progress counts strips: a 1000-row image at 512 rows per strip reports 2 steps, and vector
    // output reports one.
    const int count = raster ? std::max(1, (r.height() + rows - 1) / rows) : 1;
    if (opts.progress) opts.progress(0, count);
    const StripPainter strips = [&](QImage& strip, int y0) {
        paintRegion(strip, r, y0,
                    [&](QPainter& p, const QRectF& clip) { paint(p, opts.dpi, clip, prep); });
        // y0 / rows + 1 is the number of strips done, this one included; min keeps it at most
        // count.
        if (opts.progress) opts.progress(std::min(count, y0 / rows + 1), count);
    };
    switch (format) {
        case ImageFormat::Jpeg:
            writeJpegStrips(file, r.width(), r.height(), opts.dpi, opts.quality, strips);
            break;
        case ImageFormat::Png:
            writePngStrips(file, r.width(), r.height(), opts.dpi, strips);
            break;
        case ImageFormat::Svg:
        case ImageFormat::Pdf:
            // The same painting as a strip, once, over the whole cropped region.
            writeVector(
                file, format, r.size(), opts.dpi,
                [&](QPainter& p) {
                    beginPainter(p);
                    // The same translation a strip uses: the cropped region's corner becomes the
                    // device origin.
                    p.translate(-r.x(), -r.y());
                    paint(p, opts.dpi, QRectF(r), prep);
                    if (opts.progress) opts.progress(1, 1);
                },
                documentOf(m_axes));
            break;
    }
}

std::shared_ptr<Figure> newFigure(double widthIn, double heightIn, double dpi, QColor face,
                                  QColor edge) {
    auto fig = std::make_shared<Figure>(widthIn, heightIn, dpi, face, edge);
    // The new figure becomes the current one and replaces any earlier one.
    setCurrentFigure(fig);
    return fig;
}

std::shared_ptr<Figure> currentFigure() {
    std::lock_guard<std::mutex> lock(g_currentMutex);
    // Created with default arguments on first use; callers holding the shared pointer keep the
    // figure even after another one becomes current.
    if (!g_current) g_current = std::make_shared<Figure>();
    return g_current;
}

void setCurrentFigure(std::shared_ptr<Figure> fig) {
    std::lock_guard<std::mutex> lock(g_currentMutex);
    g_current = std::move(fig);
}

}  // namespace chart
