#include "chart/export/png_writer.h"

#include <png.h>

#include <QImage>
#include <cmath>
#include <cstring>
#include <vector>

#include "chart/errors.h"

namespace chart {

namespace {

// libpng reports fatal errors through its error callback, which must not return: it jumps
// back to the setjmp of the call under way, and that call returns false with `message` set.
// Each call is a function of its own that holds no C++ object, so the jump skips no destructor.
struct PngState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PendingFile* file = nullptr;
    bool writeFailed = false;
    char message[256] = {};
    ~PngState() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};

void onError(png_structp png, png_const_charp msg) {
    auto* s = static_cast<PngState*>(png_get_error_ptr(png));
    std::strncpy(s->message, msg, sizeof s->message - 1);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void writeData(png_structp png, png_bytep data, png_size_t n) {
    auto* s = static_cast<PngState*>(png_get_io_ptr(png));
    if (s->writeFailed) return;  // reported after the rows in hand
    if (s->file->write(reinterpret_cast<const char*>(data), static_cast<qint64>(n)) !=
        static_cast<qint64>(n))
        s->writeFailed = true;
}

void flushData(png_structp) {}

bool start(PngState& s, int width, int height, double dpi) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_set_write_fn(s.png, &s, writeData, flushData);
    png_set_IHDR(s.png, s.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    const auto ppm = static_cast<png_uint_32>(std::lround(dpi / 0.0254));
    png_set_pHYs(s.png, s.info, ppm, ppm, PNG_RESOLUTION_METER);
    // Charts are mostly flat colour, in rows much like the row above: the one "up" filter and
    // level 4 give files as small as the adaptive filters at level 6, at about half the time
    // (measured on a 20000 x 20000 chart: 3.6 s and 2.8 MB against 8 s and 2.8 MB).
    png_set_filter(s.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(s.png, 4);
    png_set_compression_buffer_size(s.png, 1 << 16);
    png_write_info(s.png, s.info);
    // QImage::Format_RGB32 lies in memory as B, G, R, X on little-endian machines.
    png_set_bgr(s.png);
    png_set_filler(s.png, 0, PNG_FILLER_AFTER);
    return true;
}

bool writeRows(PngState& s, png_bytepp rows, int n) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_write_rows(s.png, rows, static_cast<png_uint_32>(n));
    return true;
}

bool finish(PngState& s) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_write_end(s.png, s.info);
    return true;
}

}  // namespace

void writePngStrips(PendingFile& file, int width, int height, double dpi,
                    const StripPainter& paintStrip) {
    if (width < 1 || height < 1)
        throw ExportError("Cannot save an empty image (" + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels)");
    if (!(dpi > 0) || !std::isfinite(dpi)) throw ExportError("Invalid resolution for saving");

    const auto fail = [&file](const std::string& what) { file.fail(what); };

    PngState s;
    s.file = &file;
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s, onError, onWarning);
    if (s.png) s.info = png_create_info_struct(s.png);
    if (!s.png || !s.info) fail("not enough memory");
    // libpng refuses larger images with a bare "Invalid IHDR data"; say what to change.
    const png_uint_32 maxWidth = png_get_user_width_max(s.png);
    const png_uint_32 maxHeight = png_get_user_height_max(s.png);
    if (static_cast<png_uint_32>(width) > maxWidth || static_cast<png_uint_32>(height) > maxHeight)
        throw ExportError("The image would be " + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels; PNG (libpng) allows at most " +
                          std::to_string(maxWidth) + " x " + std::to_string(maxHeight) +
                          ". Lower the size or the dpi, or save as SVG or PDF.");
    if (!start(s, width, height, dpi)) fail(s.message);

    std::vector<png_bytep> rows(static_cast<std::size_t>(stripRows(width)));
    forEachStrip(file.path(), width, height, dpi, paintStrip, [&](const QImage& strip, int) {
        const int n = strip.height();
        for (int r = 0; r < n; ++r)
            rows[static_cast<std::size_t>(r)] = const_cast<png_bytep>(strip.constScanLine(r));
        if (!writeRows(s, rows.data(), n)) fail(s.message);
        if (s.writeFailed) fail(file.writeError());
    });
    if (!finish(s)) fail(s.message);
    if (s.writeFailed) fail(file.writeError());
}

void writePngStrips(const QString& path, int width, int height, double dpi,
                    const StripPainter& paintStrip) {
    saveFile(path,
             [&](PendingFile& file) { writePngStrips(file, width, height, dpi, paintStrip); });
}

}  // namespace chart
