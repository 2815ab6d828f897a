// Saving big charts: the whole save of a 30,000 x 15,000 chart against encoding the same strips
// rendered beforehand, and the peak memory of a 20 x 20 in chart at 3000 dpi (in a child process).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>

#include "chart/export/jpeg_writer.h"
#include "chart/figure.h"
#include "chart/plot/plot.h"

using namespace chart;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// A chart that is typical of the program's output: two noisy series, grids, labels, a legend.
std::unique_ptr<Figure> typicalChart(double wIn, double hIn, double dpi, std::size_t n) {
    auto fig = std::make_unique<Figure>(wIn, hIn, dpi);
    CartesianAxes& ax = fig->addSubplot();
    std::mt19937 rng(3);
    std::normal_distribution<double> noise(0, 4);
    std::vector<double> t(n), a(n), b(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Hourly timestamps in seconds, so the date-time X axis spans n hours.
        t[i] = 1704067200.0 + 3600.0 * static_cast<double>(i);
        a[i] = 40 + 15 * std::sin(static_cast<double>(i) / 90.0) + noise(rng);
        b[i] = 15 + 6 * std::sin(static_cast<double>(i) / 200.0) + noise(rng);
    }
    ax.setDateTime(AxisId::X, true);
    // The labels carry mathtext markup, so the save also lays out sub- and superscripts.
    plot(ax, t, a, {{"label", "PM$\\mathregular{_{10}}$ (µg/m$\\mathregular{^{3}}$)"}});
    plot(ax, t, b, {{"label", "Temperature ($\\degree$C)"}});
    ax.setGrid(AxisId::X, GridWhich::Both, 0.2);
    ax.setGrid(AxisId::Y, GridWhich::Both, 0.2);
    ax.setLabel(AxisId::X, "Date", textStyle(12, FontWeight::Bold));
    ax.setLabel(AxisId::Y, "Concentration", textStyle(12, FontWeight::Bold));
    ax.setTitle("Benchmark chart", textStyle(14, FontWeight::Bold));
    ax.legend();
    return fig;
}

// Runs only in the re-executed process: 20 in at 3000 dpi is 60,000 px on each side, so peak
// memory shows whether the save holds the whole image at once.
int bigChild(const char* path) {
    const auto fig = typicalChart(20, 20, 3000, 20'000);
    const auto t0 = Clock::now();
    fig->save(QString::fromLocal8Bit(path), SaveOptions{3000});
    std::printf("  20x20 in @ 3000 dpi saved in %.1f s (%lld MB file)\n", seconds(t0, Clock::now()),
                static_cast<long long>(QFile(path).size() >> 20));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // This is the mode the parent starts itself in, further down, for the memory measurement.
    if (argc == 3 && std::string(argv[1]) == "--big") {
        QGuiApplication app(argc, argv);
        return bigChild(argv[2]);
    }
    QGuiApplication app(argc, argv);
    const QString dir = QDir::tempPath() + "/korvane_chart_bench";
    QDir().mkpath(dir);

    // --- whole save versus encoding alone, 30,000 x 15,000 --------------------------------
    {
        const double dpi = 3000;
        const auto fig = typicalChart(10, 5, dpi, 20'000);
        // 10 in × 3000 dpi = 30,000 px wide and 5 in × 3000 dpi = 15,000 px high.
        const SaveOptions opts{dpi, false};  // exactly 30,000 x 15,000
        const QRect r = fig->outputRect(opts);

        const auto t0 = Clock::now();
        fig->save(dir + "/whole.jpg", opts);
        const double whole = seconds(t0, Clock::now());

        // The same strips, rendered beforehand.
        std::vector<QImage> strips;
        // Strips are stripRows(width) rows high and the last one takes whatever is left. This
        // matches the loop below, where y0 / rows finds the strip.
        const int rows = stripRows(r.width());
        for (int y0 = 0; y0 < r.height(); y0 += rows) {
            QImage s(r.width(), std::min(rows, r.height() - y0), QImage::Format_RGB32);
            // Dots per inch divided by 0.0254 m per inch gives dots per metre: 3000 / 0.0254 ≈
            // 118,110.
            s.setDotsPerMeterX(qRound(dpi / 0.0254));
            s.setDotsPerMeterY(qRound(dpi / 0.0254));
            forEachColumnTile(s, [&](QImage& tile, int x0) {
                QPainter p(&tile);
                p.setRenderHint(QPainter::Antialiasing);
                // The clip is in figure pixels, offset by the output rectangle's origin and by the
                // strip's and tile's positions. Translating by its top-left puts that figure point
                // at the tile's (0, 0).
                const QRectF clip(r.x() + x0, r.y() + y0, tile.width(), tile.height());
                p.translate(-clip.topLeft());
                fig->paint(p, dpi, clip);
            });
            strips.push_back(std::move(s));
        }
        // Timing starts only after every strip is rendered, so this figure is encoding and file
        // writing alone.
        const auto t1 = Clock::now();
        writeJpegStrips(
            dir + "/encode_only.jpg", r.width(), r.height(), dpi, 90,
            [&](QImage& strip, int y0) { strip = strips[static_cast<std::size_t>(y0 / rows)]; });
        const double encode = seconds(t1, Clock::now());
        std::printf(
            "save %dx%d: whole %.2f s, encoding alone %.2f s, ratio %.2fx (target <= 2.5x)\n",
            r.width(), r.height(), whole, encode, whole / encode);
        QFile::remove(dir + "/whole.jpg");
        QFile::remove(dir + "/encode_only.jpg");
    }

    // --- 20 x 20 in at 3000 dpi in a child, for its own peak memory ------------------------
    {
        // The path is converted before fork so the child can pass it to execl straight away.
        const QByteArray out = (dir + "/big.jpg").toLocal8Bit();
        std::fflush(stdout);
        // Forking and then exec'ing this binary gives the child a fresh image. Its ru_maxrss then
        // reflects only the big save, not the parent's 30,000 × 15,000 work. The /proc/self/exe
        // path is specific to Linux.
        const pid_t pid = fork();
        if (pid == 0) {
            execl("/proc/self/exe", argv[0], "--big", out.constData(), static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit leaves the child without running the parent's
            // exit handlers or Qt teardown.
            _exit(127);
        }
        int status = 0;
        rusage ru{};
        wait4(pid, &status, 0, &ru);
        std::printf(
            "save 60000x60000 (20x20 in @ 3000 dpi): exit %d, peak RSS %ld MiB (target < 300 "
            "MiB)\n",
            WIFEXITED(status) ? WEXITSTATUS(status) : -1, ru.ru_maxrss / 1024);
        QFile::remove(dir + "/big.jpg");
    }
    return 0;
}
