// The WindRose run without the window: read the CSV into the input table, draw the rose
// (drop incomplete rows, count, stack the wedges, legend), save the JPEG.
//
//   bench_windrose    1,000,000 rows at 100 dpi against reading alone; 100,000 rows at
//                     3000 dpi (24,000 px square before the crop), its peak memory, against
//                     encoding an image of the saved size alone
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench_common.h"
#include "chart/export/jpeg_writer.h"
#include "chart/figure.h"
#include "quiet_sink.h"
#include "run/chart_canvas.h"
#include "run/input_table.h"
#include "run/wind_rose_run.h"

namespace {

using bench::Clock;
using bench::QuietSink;
using bench::since;

// Date, direction, speed: one row a minute, directions spread over the compass with two
// prevailing winds, Weibull speeds, a calm now and then.
std::string makeFile(const std::string& dir, long rows) {
    const std::string path = dir + "/wind_" + std::to_string(rows) + ".csv";
    FILE* f = bench::createOrExit(path);
    std::fputs("Date,Direction (deg),Speed (m/s)\n", f);
    std::mt19937_64 gen(7);
    std::normal_distribution<double> west(250, 35), northEast(45, 25);
    std::uniform_real_distribution<double> u(0, 1);
    std::weibull_distribution<double> speed(2.0, 5.5);
    for (long i = 0; i < rows; ++i) {
        const long days = i / 1440, minutes = i % 1440;
        double d = u(gen) < 0.65 ? west(gen) : northEast(gen);
        d = std::fmod(std::fmod(d, 360) + 360, 360);
        const double v = u(gen) < 0.03 ? 0.0 : speed(gen);
        std::fprintf(f, "2020-%02ld-%02ld %02ld:%02ld:00,%.0f,%.1f\n", 1 + (days / 28) % 12,
                     1 + days % 28, minutes / 60, minutes % 60, d, v);
    }
    std::fclose(f);
    return path;
}

struct Phases {
    double read = 0, draw = 0, save = 0;
    double total() const { return read + draw + save; }
};

Phases windRoseRun(const std::string& csv, const std::string& jpeg, double dpi) {
    QuietSink sink;
    Phases ph;
    auto t = Clock::now();
    run::InputTable table = run::read_input_table({QString::fromStdString(csv)});
    ph.read = since(t);
    t = Clock::now();
    const auto ax1 = run::draw_wind_rose(table, "Benchmark", "Speed (m/s)", sink);
    ph.draw = since(t);
    t = Clock::now();
    chart::SaveOptions o;
    o.dpi = dpi;
    chart::currentFigure()->save(QString::fromStdString(jpeg), o);
    ph.save = since(t);
    ax1->cla();
    return ph;
}

// Encoding alone: a `width` x `height` JPEG whose strips are only filled, white or in
// bands of colour (some content for the encoder without any drawing).
double encodeOnly(const std::string& jpeg, int width, int height, double dpi, bool bands) {
    const auto t = Clock::now();
    chart::writeJpegStrips(
        QString::fromStdString(jpeg), width, height, dpi, 90, [&](QImage& strip, int y0) {
            if (!bands) {
                strip.fill(Qt::white);
                return;
            }
            for (int y = 0; y < strip.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(strip.scanLine(y));
                const int band = ((y0 + y) / 997) % 5;
                for (int x = 0; x < strip.width(); ++x)
                    row[x] = ((x / 613 + band) % 3 == 0) ? 0xff1e50ff : 0xffffffff;
            }
        });
    return since(t);
}

// Runs `job` in a child process of its own, so that its peak resident memory is its own.
// Gives the child's peak in MiB, or -1 when it failed.
template <class Job>
double peakMemoryOf(Job job, int argc, char** argv) {
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        QGuiApplication app(argc, argv);
        run::set_bold_chart_defaults();
        job();
        std::fflush(stdout);
        std::_Exit(0);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss / 1024.0;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    char dirTemplate[] = "/tmp/bench_windrose_XXXXXX";
    const std::string dir = ::mkdtemp(dirTemplate);
    const std::string big = makeFile(dir, 1000000);
    const std::string small = makeFile(dir, 100000);

    // 100,000 rows at 3000 dpi in a child process: its peak memory is the run's own.
    const double mib = peakMemoryOf(
        [&] {
            const Phases ph = windRoseRun(small, dir + "/huge.jpg", 3000);
            std::printf("WindRose, 100,000 rows, 3000 dpi: read %.3f s, draw %.3f s, save %.2f s\n",
                        ph.read, ph.draw, ph.save);
            const QRect r = chart::currentFigure()->outputRect([] {
                chart::SaveOptions o;
                o.dpi = 3000;
                return o;
            }());
            std::printf("  saved %d x %d px (24000 x 24000 before the crop)\n", r.width(),
                        r.height());
            const double white = encodeOnly(dir + "/blank.jpg", r.width(), r.height(), 3000, false);
            const double bands = encodeOnly(dir + "/bands.jpg", r.width(), r.height(), 3000, true);
            std::printf(
                "  encoding that size alone: %.2f s white, %.2f s in bands; the save is %.2f x "
                "and %.2f x that\n",
                white, bands, ph.save / white, ph.save / bands);
            std::printf("  the whole run is %.2f x the white encoding\n", ph.total() / white);
        },
        argc, argv);
    std::printf("  peak RSS of the 3000 dpi run (encodings included): %.0f MiB\n", mib);
    for (const char* f : {"/huge.jpg", "/blank.jpg", "/bands.jpg"}) std::remove((dir + f).c_str());

    QGuiApplication app(argc, argv);
    run::set_bold_chart_defaults();
    std::printf("\nWindRose, 1,000,000 rows, 100 dpi (seconds, median of 3)\n");
    std::printf("%7s %7s %7s %7s %10s\n", "read", "draw", "save", "total", "total/read");
    std::vector<double> read, draw, save, total;
    for (int i = 0; i < 3; ++i) {
        const Phases ph = windRoseRun(big, dir + "/rose.jpg", 100);
        read.push_back(ph.read);
        draw.push_back(ph.draw);
        save.push_back(ph.save);
        total.push_back(ph.total());
    }
    std::printf("%7.3f %7.3f %7.3f %7.3f %10.2f\n", median(read), median(draw), median(save),
                median(total), median(total) / median(read));

    std::remove((dir + "/rose.jpg").c_str());
    std::remove(big.c_str());
    std::remove(small.c_str());
    ::rmdir(dir.c_str());
    return 0;
}
