// A Line chart at the large end of the window's range: 20 x 20 in at 3000 dpi (about
// 48,000 px square, pens 1.5 pt wide are 62 px there), through the run's chart step, against
// encoding a plain image of the saved size alone in the same run.
//
//   bench_large_line            100,000 and 5,000,000 rows
//   bench_large_line ROWS...    the given row counts
#include <sys/stat.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench_common.h"
#include "chart/export/jpeg_writer.h"
#include "chart/figure.h"
#include "quiet_sink.h"
#include "run/cartesian_chart.h"
#include "run/chart_canvas.h"
#include "run/input_table.h"

namespace {

using bench::Clock;
using bench::QuietSink;
using bench::since;

constexpr double kDpi = 3000;
constexpr int kSizeIn = 20;

// Date and four noisy air-quality series, one row a minute (months of 28 days, so every date
// is valid).
std::string makeFile(const std::string& dir, long rows) {
    const std::string path = dir + "/line_" + std::to_string(rows) + ".csv";
    FILE* f = bench::createOrExit(path);
    std::fputs("Date,PM10 (ug/m3),PM2.5 (ug/m3),NO2,O3\n", f);
    std::mt19937_64 gen(11);
    std::normal_distribution<double> noise(0, 1);
    for (long i = 0; i < rows; ++i) {
        const long day = i / 1440, minute = i % 1440;
        const long year = 2020 + day / 336, month = 1 + (day / 28) % 12, mday = 1 + day % 28;
        const double base = 40 + 15 * std::sin(static_cast<double>(i) / 3000.0);
        std::fprintf(f, "%04ld-%02ld-%02ld %02ld:%02ld:00,%.1f,%.1f,%.1f,%.1f\n", year, month, mday,
                     minute / 60, minute % 60, base + 12 * noise(gen), 0.6 * base + 6 * noise(gen),
                     30 + 8 * noise(gen), 60 + 15 * noise(gen));
    }
    std::fclose(f);
    return path;
}

// A plain white image of `width` x `height` written as the chart is: the floor of any save.
double encodeOnly(const std::string& jpeg, int width, int height) {
    const auto t = Clock::now();
    chart::writeJpegStrips(QString::fromStdString(jpeg), width, height, kDpi, 90,
                           [](QImage& strip, int) { strip.fill(Qt::white); });
    return since(t);
}

void measure(const std::string& dir, long rows) {
    const std::string csv = makeFile(dir, rows);
    QuietSink sink;
    run::ChartCanvas canvas;
    run::InputTable table = run::read_input_table({QString::fromStdString(csv)});
    run::ChartSettings s;
    s.X_size = kSizeIn;
    s.Y_size = kSizeIn;
    s.Plot_title = "Large line";
    s.X_lab = "Date";
    s.Y_lab = "Concentration";
    auto t = Clock::now();
    run::draw_cartesian_chart(run::kLineChart, table, s, canvas, sink);
    const double draw = since(t);
    chart::SaveOptions o;
    o.dpi = kDpi;
    t = Clock::now();
    canvas.fig->save(QString::fromStdString(dir + "/chart.jpg"), o);
    const double save = since(t);
    // The saved size, read back: measuring it beforehand would reduce the line a second time.
    const QSize r = QImageReader(QString::fromStdString(dir + "/chart.jpg")).size();
    const double plain = encodeOnly(dir + "/plain.jpg", r.width(), r.height());
    std::printf(
        "%9ld rows, %d x %d px: draw %.3f s, save %.2f s, plain encoding %.2f s: "
        "the save is %.2f x the plain encoding\n",
        rows, r.width(), r.height(), draw, save, plain, save / plain);
    std::fflush(stdout);
    canvas.ax->clear();
    for (const std::string& f : {csv, dir + "/chart.jpg", dir + "/plain.jpg"})
        std::remove(f.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<long> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::atol(argv[i]));
    if (counts.empty()) counts = {100000, 5000000};
    QGuiApplication app(argc, argv);
    run::set_bold_chart_defaults();
    char dirTemplate[] = "/tmp/bench_large_line_XXXXXX";
    const std::string dir = ::mkdtemp(dirTemplate);
    std::printf("Line chart, %d x %d in at %.0f dpi\n", kSizeIn, kSizeIn, kDpi);
    for (long rows : counts) measure(dir, rows);
    ::rmdir(dir.c_str());
    return 0;
}
