/*
 * Streams a figure into a JPEG: strips painted through forEachStrip go to libjpeg row by row, and
 * the compressed bytes pass through a 65536-byte buffer into a PendingFile. Each libjpeg call runs
 * in a small function with its own setjmp, so a fatal libjpeg error jumps back there and makes it
 * return false; the caller then throws through file.fail. The destination callbacks only record a
 * failed write, which is checked after each strip and at the end. Compressor releases the libjpeg
 * state on every exit, throws included.
 */
#include "chart/export/jpeg_writer.h"

#include <jpeglib.h>

#include <QImage>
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
    // Must stay the first member, because cinfo->err is cast back to ErrorManager*.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings and trace messages are dropped; only fatal errors stop the save.
void onMessage(j_common_ptr, int) {}

// Compressed bytes go into a buffer that is flushed to the file.
struct Destination {
    jpeg_destination_mgr pub;
    PendingFile* file;
    std::vector<JOCTET> buffer;
    // Set by flush; once set, nothing more is written to the file.
    bool failed;
};

void initDestination(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<Destination*>(cinfo->dest);
    d->pub.next_output_byte = d->buffer.data();
    d->pub.free_in_buffer = d->buffer.size();
}

bool flush(Destination* d, std::size_t n) {
    // An empty flush succeeds, and after a failure every flush is skipped and reports false.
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
    // TRUE tells libjpeg the buffer is free again.
    return TRUE;
}

void termDestination(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<Destination*>(cinfo->dest);
    // Only the used part goes out: with 1000 bytes still free, 64536 are written.
    flush(d, d->buffer.size() - d->pub.free_in_buffer);
}

// The libjpeg calls, each behind its own setjmp; they return false with err.message set.
bool startCompress(jpeg_compress_struct& c, ErrorManager& err, int width, int height, double dpi,
                   int quality) {
    // A longjmp from onError returns here a second time with a nonzero value.
    if (setjmp(err.jump)) return false;
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    // Four bytes a pixel, matching the 32-bit rows of the strips.
    c.input_components = 4;
    c.in_color_space = JCS_EXT_BGRX;  // QImage::Format_RGB32 in memory on little-endian
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    c.write_JFIF_header = TRUE;
    c.density_unit = 1;  // dots per inch
    const long d = std::lround(dpi);
    // Rounded and clamped to the 16-bit field: 96.4 gives 96, 0.3 gives 1, 100000 gives 65535.
    c.X_density = c.Y_density = static_cast<UINT16>(std::max(1L, std::min(65535L, d)));
    jpeg_start_compress(&c, TRUE);
    return true;
}

bool writeRows(jpeg_compress_struct& c, ErrorManager& err, JSAMPROW* rows, int n) {
    if (setjmp(err.jump)) return false;
    int done = 0;
    // jpeg_write_scanlines may take fewer rows than offered, so the loop repeats until all are in.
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

}  // namespace

void writeJpegStrips(PendingFile& file, int width, int height, double dpi, int quality,
                     const StripPainter& paintStrip) {
    // Sizes and dpi are checked before any libjpeg state exists.
    if (width < 1 || height < 1)
        throw ExportError("Cannot save an empty image (" + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels)");
    if (width > kMaxJpegSide || height > kMaxJpegSide)
        throw ExportError("The image would be " + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels; JPEG allows at most " +
                          std::to_string(kMaxJpegSide) +
                          " pixels a side. Lower the size or the dpi.");
    if (!(dpi > 0) || !std::isfinite(dpi)) throw ExportError("Invalid resolution for saving");
    // Clamped to libjpeg's range: 0 becomes 1, 150 becomes 100.
    quality = std::max(1, std::min(100, quality));

    Compressor comp;
    comp.c.err = jpeg_std_error(&comp.err.pub);
    comp.err.pub.error_exit = onError;
    comp.err.pub.emit_message = onMessage;
    const auto fail = [&file](const std::string& what) { file.fail(what); };
    // fail throws, so created is set only after the struct exists; jpeg_destroy_compress never
    // meets an uncreated struct.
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

    // One pointer per row, sized by stripRows(width); each strip's rows are pointed to in turn
    // from the start.
    std::vector<JSAMPROW> rows(static_cast<std::size_t>(stripRows(width)));
    forEachStrip(file.path(), width, height, dpi, paintStrip, [&](const QImage& strip, int) {
        const int n = strip.height();
        for (int r = 0; r < n; ++r)
            rows[static_cast<std::size_t>(r)] = const_cast<JSAMPROW>(strip.constScanLine(r));
        if (!writeRows(comp.c, comp.err, rows.data(), n)) fail(comp.err.message);
        // A failed write inside emptyOutput surfaces here, once the strip is in.
        if (comp.dest.failed) fail(file.writeError());
    });
    // finishCompress also runs termDestination, whose last flush can fail, hence the check after
    // it.
    if (!finishCompress(comp.c, comp.err)) fail(comp.err.message);
    if (comp.dest.failed) fail(file.writeError());
}

void writeJpegStrips(const QString& path, int width, int height, double dpi, int quality,
                     const StripPainter& paintStrip) {
    // saveFile publishes the image at path only after this returns without throwing.
    saveFile(path, [&](PendingFile& file) {
        writeJpegStrips(file, width, height, dpi, quality, paintStrip);
    });
}

}  // namespace chart
