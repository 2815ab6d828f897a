#include "chart/export/strips.h"

#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "chart/errors.h"

namespace chart {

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

namespace {

// Strips up to this size are written on a second thread while the next one is painted: two
// buffers instead of one, and compressing overlaps with painting.
constexpr std::size_t kOverlapStripBytes = std::size_t(16) << 20;

QImage stripBuffer(int width, int rows, int dpm) {
    QImage strip(width, rows, QImage::Format_RGB32);
    if (strip.isNull())
        throw ExportError("Not enough memory for a strip of " + std::to_string(width) + " pixels");
    strip.setDotsPerMeterX(dpm);
    strip.setDotsPerMeterY(dpm);
    return strip;
}

// Paints or writes the first `rows` rows of `strip`: the strip itself, or a view of its
// buffer (the last strip may be shorter), never a copy: painting into a shared image would
// paint into a copy of it.
template <class Use>
void withRows(QImage& strip, int rows, const Use& use) {
    if (rows == strip.height()) {
        use(strip);
        return;
    }
    QImage view(strip.bits(), strip.width(), rows, strip.bytesPerLine(), QImage::Format_RGB32);
    view.setDotsPerMeterX(strip.dotsPerMeterX());
    view.setDotsPerMeterY(strip.dotsPerMeterY());
    use(view);
}

void paintChecked(const QString& path, const StripPainter& paintStrip, QImage& view, int y0) {
    try {
        paintStrip(view, y0);
    } catch (const ExportError&) {
        throw;
    } catch (const std::exception& e) {
        throw ExportError("Cannot write '" + path.toStdString() + "': " + e.what());
    }
}

// While this thread paints strip k into buffer k % 2, a thread of its own writes strip k - 1
// from the other buffer. Painting stays on the calling thread (text is rasterised as it always
// is there) and strips are written in order, so the image is the same; errors come in the
// order of painting and writing in turn.
class StripWriter {
public:
    StripWriter(int rowsPerStrip, int height, QImage (&buffers)[2],
                const std::function<void(const QImage& strip, int y0)>& consume)
        : m_rows(rowsPerStrip), m_height(height), m_buf(buffers), m_consume(consume) {}

    // Paints every strip with `paint(strip, y0)`. False, with nothing painted or written,
    // when no thread can be started.
    template <class Paint>
    bool run(const Paint& paint) {
        std::thread writer;
        try {
            writer = std::thread([this] { writeAll(); });
        } catch (const std::system_error&) {
            return false;
        }
        try {
            for (int k = 0; k * m_rows < m_height; ++k) {
                {
                    // Buffer k % 2 is free once strip k - 2 is written.
                    std::unique_lock<std::mutex> lock(m_mutex);
                    m_changed.wait(lock, [&] { return m_written >= k - 1 || m_failure; });
                    if (m_failure) std::rethrow_exception(m_failure);
                }
                const int y0 = k * m_rows;
                withRows(m_buf[k % 2], std::min(m_rows, m_height - y0),
                         [&](QImage& rows) { paint(rows, y0); });
                std::lock_guard<std::mutex> lock(m_mutex);
                m_painted = k + 1;
                m_changed.notify_all();
            }
        } catch (...) {
            // The strips painted so far are still written, as they would have been before
            // this failure; a failure in writing them comes first.
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_done = true;
                m_changed.notify_all();
            }
            writer.join();
            if (m_failure) std::rethrow_exception(m_failure);
            throw;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
            m_changed.notify_all();
        }
        writer.join();
        if (m_failure) std::rethrow_exception(m_failure);
        return true;
    }

private:
    void writeAll() {
        try {
            for (int k = 0; k * m_rows < m_height; ++k) {
                {
                    std::unique_lock<std::mutex> lock(m_mutex);
                    m_changed.wait(lock, [&] { return m_painted > k || m_done; });
                    if (m_painted <= k) return;
                }
                const int y0 = k * m_rows;
                withRows(m_buf[k % 2], std::min(m_rows, m_height - y0),
                         [&](const QImage& rows) { m_consume(rows, y0); });
                std::lock_guard<std::mutex> lock(m_mutex);
                m_written = k + 1;
                m_changed.notify_all();
            }
        } catch (...) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_failure = std::current_exception();
            m_changed.notify_all();
        }
    }

    const int m_rows, m_height;
    QImage (&m_buf)[2];
    const std::function<void(const QImage& strip, int y0)>& m_consume;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_painted = 0, m_written = 0;
    bool m_done = false;  // no more strips come
    std::exception_ptr m_failure;
};

}  // namespace

void forEachStrip(const QString& path, int width, int height, double dpi,
                  const StripPainter& paintStrip,
                  const std::function<void(const QImage& strip, int y0)>& consume) {
    const int rowsPerStrip = stripRows(width);
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    const int firstRows = std::min(rowsPerStrip, height);
    const std::size_t stripBytes = static_cast<std::size_t>(width) * 4 * firstRows;
    if (height > rowsPerStrip && stripBytes <= kOverlapStripBytes) {
        QImage buffers[2] = {stripBuffer(width, firstRows, dpm),
                             stripBuffer(width, firstRows, dpm)};
        StripWriter writer(rowsPerStrip, height, buffers, consume);
        if (writer.run([&](QImage& rows, int y0) { paintChecked(path, paintStrip, rows, y0); }))
            return;
        // No thread to be had: paint and write in turn.
    }
    QImage strip = stripBuffer(width, firstRows, dpm);
    for (int y0 = 0; y0 < height; y0 += rowsPerStrip)
        withRows(strip, std::min(rowsPerStrip, height - y0), [&](QImage& rows) {
            paintChecked(path, paintStrip, rows, y0);
            consume(rows, y0);
        });
}

}  // namespace chart
