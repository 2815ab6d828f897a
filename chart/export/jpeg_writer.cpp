#include "chart/export/jpeg_writer.h"

#include <jpeglib.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include "chart/errors.h"

namespace chart {

namespace {

constexpr std::size_t kOutBufferSize = 1 << 16;

// libjpeg reports fatal errors through error_exit, which must not return: jump back to the
// call that started the libjpeg work and turn the message into an exception there.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void onMessage(j_common_ptr, int) {}

// Compressed bytes go into a buffer that is flushed to the save file.
struct Destination {
    jpeg_destination_mgr pub;
    QSaveFile* file;
    std::vector<JOCTET> buffer;
    bool failed;
};

void initDestination(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<Destination*>(cinfo->dest);
    d->pub.next_output_byte = d->buffer.data();
    d->pub.free_in_buffer = d->buffer.size();
}

bool flush(Destination* d, std::size_t n) {
    if (d->failed || n == 0) return !d->failed;
    const qint64 written =
        d->file->write(reinterpret_cast<const char*>(d->buffer.data()), static_cast<qint64>(n));
    if (written != static_cast<qint64>(n)) d->failed = true;
    return !d->failed;
}

boolean emptyOutput(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<Destination*>(cinfo->dest);
    flush(d, d->buffer.size());  // a failure is recorded and reported after the strip
    d->pub.next_output_byte = d->buffer.data();
    d->pub.free_in_buffer = d->buffer.size();
    return TRUE;
}

void termDestination(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<Destination*>(cinfo->dest);
    flush(d, d->buffer.size() - d->pub.free_in_buffer);
}

// The libjpeg calls, each behind its own setjmp; they return false with err.message set.
bool startCompress(jpeg_compress_struct& c, ErrorManager& err, int width, int height, double dpi,
                   int quality) {
    if (setjmp(err.jump)) return false;
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    c.input_components = 4;
    c.in_color_space = JCS_EXT_BGRX;  // QImage::Format_RGB32 in memory on little-endian
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    c.write_JFIF_header = TRUE;
    c.density_unit = 1;  // dots per inch
    const long d = std::lround(dpi);
    c.X_density = c.Y_density = static_cast<UINT16>(std::max(1L, std::min(65535L, d)));
    jpeg_start_compress(&c, TRUE);
    return true;
}

bool writeRows(jpeg_compress_struct& c, ErrorManager& err, JSAMPROW* rows, int n) {
    if (setjmp(err.jump)) return false;
    int done = 0;
    while (done < n)
        done += static_cast<int>(
            jpeg_write_scanlines(&c, rows + done, static_cast<JDIMENSION>(n - done)));
    return true;
}

bool finishCompress(jpeg_compress_struct& c, ErrorManager& err) {
    if (setjmp(err.jump)) return false;
    jpeg_finish_compress(&c);
    return true;
}

bool createCompress(jpeg_compress_struct& c, ErrorManager& err) {
    if (setjmp(err.jump)) return false;
    jpeg_create_compress(&c);
    return true;
}

// Owns the libjpeg state so that every exit path releases it.
struct Compressor {
    jpeg_compress_struct c{};
    ErrorManager err{};
    Destination dest{};
    bool created = false;
    ~Compressor() {
        if (created) jpeg_destroy_compress(&c);
    }
};

std::string text(const QString& s) {
    return s.toStdString();
}

}  // namespace

int stripRows(int width) {
    const std::size_t rows = kStripBytes / (static_cast<std::size_t>(std::max(1, width)) * 4);
    return static_cast<int>(std::max<std::size_t>(64, std::min<std::size_t>(kStripRows, rows)));
}

void forEachColumnTile(QImage& strip, const std::function<void(QImage& tile, int x0)>& paintTile) {
    const int w = strip.width();
    for (int x0 = 0; x0 < w; x0 += kMaxPaintCoord) {
        const int tw = std::min(kMaxPaintCoord, w - x0);
        QImage tile(strip.bits() + static_cast<std::ptrdiff_t>(x0) * 4, tw, strip.height(),
                    strip.bytesPerLine(), QImage::Format_RGB32);
        tile.setDotsPerMeterX(strip.dotsPerMeterX());
        tile.setDotsPerMeterY(strip.dotsPerMeterY());
        paintTile(tile, x0);
    }
}

void writeJpegStrips(const QString& path, int width, int height, double dpi, int quality,
                     const StripPainter& paintStrip) {
    if (width < 1 || height < 1)
        throw ExportError("Cannot save an empty image (" + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels)");
    if (width > kMaxJpegSide || height > kMaxJpegSide)
        throw ExportError("The image would be " + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels; JPEG allows at most " +
                          std::to_string(kMaxJpegSide) +
                          " pixels a side. Lower the size or the dpi.");
    if (!(dpi > 0) || !std::isfinite(dpi)) throw ExportError("Invalid resolution for saving");
    quality = std::max(1, std::min(100, quality));

    const QFileInfo info(path);
    if (info.isDir()) throw ExportError("Cannot write '" + text(path) + "': it is a folder");
    if (!info.absoluteDir().exists())
        throw ExportError("Cannot write '" + text(path) + "': the folder does not exist");

    QSaveFile file(path);  // a temporary beside the target, renamed over it by commit()
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw ExportError("Cannot write '" + text(path) + "': " + text(file.errorString()));

    const int rowsPerStrip = stripRows(width);
    QImage strip(width, std::min(rowsPerStrip, height), QImage::Format_RGB32);
    if (strip.isNull()) {
        file.cancelWriting();
        throw ExportError("Not enough memory for a strip of " + std::to_string(width) + " pixels");
    }
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    strip.setDotsPerMeterX(dpm);
    strip.setDotsPerMeterY(dpm);

    Compressor comp;
    comp.c.err = jpeg_std_error(&comp.err.pub);
    comp.err.pub.error_exit = onError;
    comp.err.pub.emit_message = onMessage;
    auto fail = [&](const std::string& what) {
        file.cancelWriting();
        throw ExportError("Cannot write '" + text(path) + "': " + what);
    };
    if (!createCompress(comp.c, comp.err)) fail(comp.err.message);
    comp.created = true;
    comp.dest.file = &file;
    comp.dest.buffer.resize(kOutBufferSize);
    comp.dest.failed = false;
    comp.dest.pub.init_destination = initDestination;
    comp.dest.pub.empty_output_buffer = emptyOutput;
    comp.dest.pub.term_destination = termDestination;
    comp.c.dest = &comp.dest.pub;
    if (!startCompress(comp.c, comp.err, width, height, dpi, quality)) fail(comp.err.message);

    std::vector<JSAMPROW> rows(static_cast<std::size_t>(rowsPerStrip));
    for (int y0 = 0; y0 < height; y0 += rowsPerStrip) {
        const int n = std::min(rowsPerStrip, height - y0);
        // The last strip may be shorter: a view of the same buffer, never a copy.
        QImage partial;
        if (n != strip.height()) {
            partial = QImage(strip.bits(), width, n, strip.bytesPerLine(), QImage::Format_RGB32);
            partial.setDotsPerMeterX(dpm);
            partial.setDotsPerMeterY(dpm);
        }
        QImage& view = n == strip.height() ? strip : partial;
        try {
            paintStrip(view, y0);
        } catch (const ExportError&) {
            file.cancelWriting();
            throw;
        } catch (const std::exception& e) {
            fail(e.what());
        }
        for (int r = 0; r < n; ++r)
            rows[static_cast<std::size_t>(r)] = const_cast<JSAMPROW>(view.constScanLine(r));
        if (!writeRows(comp.c, comp.err, rows.data(), n)) fail(comp.err.message);
        if (comp.dest.failed) fail(text(file.errorString()));
    }
    if (!finishCompress(comp.c, comp.err)) fail(comp.err.message);
    if (comp.dest.failed) fail(text(file.errorString()));
    if (!file.commit())
        throw ExportError("Cannot write '" + text(path) + "': " + text(file.errorString()));
}

}  // namespace chart
