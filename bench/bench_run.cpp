// The chart pipeline of a run without the window and its message pauses: read the CSV
// into the input table, reshape it for the kind, draw and decorate, save the JPEG.
// Figures are ratios within this one run.
//
//   bench_run                 phase split of every kind at 100,000 and 1,000,000 rows,
//                             the Line pipeline against reading alone, peak memory of
//                             the Line pipeline and of a 20 x 20 in, 3000 dpi Point chart
//   bench_run ROWS...         the phase split at the given row counts only
// The phase split and the Line pipeline's memory are given for a clean file (every cell
// filled, uniform values) and for a logger's (blank cells, repeated and swapped rows,
// heavy-tailed series; see logger_file.h).
// Both first give, at the largest row count, the plot-area content of Point and Bar as
// drawn and with every marker or bar drawn one by one, and their saves, against the Line
// save.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_common.h"
#include "chart/artists/line.h"
#include "chart/artists/patches.h"
#include "chart/artists/pens.h"
#include "chart/style/color.h"
#include "logger_file.h"
#include "quiet_sink.h"
#include "run/cartesian_chart.h"
#include "run/input_table.h"

namespace {

using bench::Clock;
using bench::QuietSink;
using bench::since;

// Date + 7 numeric columns, one row a minute from 2020-01-01 (about 70 bytes a row).
std::string makeFile(const std::string& dir, long rows) {
    const std::string path = dir + "/run_" + std::to_string(rows) + ".csv";
    FILE* f = bench::createOrExit(path);
    std::fputs("Date,WS,WD,PM10 (ug/m3),PM2.5 (ug/m3),NO2,O3,Temp (DEG_C)\n", f);
    unsigned state = 12345;
    auto rnd = [&state](unsigned mod) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % mod;
    };
    for (long i = 0; i < rows; ++i) {
        const long minutes = i;
        long year = 0, month = 0, day = 0;
        bench::civil(minutes / 1440 + 18262, year, month, day);  // 2020-01-01 is day 18262
        const unsigned a = rnd(20), b = rnd(1000), c = rnd(360), d = rnd(100), e = rnd(500);
        const unsigned g = rnd(1000), h = rnd(200), k = rnd(1000), l = rnd(150), m = rnd(1000);
        const unsigned n = rnd(180), o = rnd(100), p = rnd(50), q = rnd(1000);
        std::fprintf(f,
                     "%04ld-%02ld-%02ld %02ld:%02ld:00,%u.%03u,%u.%02u,%u.%03u,%u.%03u,%u.%03u,"
                     "%u.%02u,%d.%03u\n",
                     year, month, day, (minutes / 60) % 24, minutes % 60, a, b, c, d, e, g, h, k, l,
                     m, n, o, static_cast<int>(p) - 10, q);
    }
    std::fclose(f);
    return path;
}

long fileSize(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return static_cast<long>(st.st_size);
}

struct Phases {
    double read = 0, reshape = 0, draw = 0, save = 0;
    double total() const { return read + reshape + draw + save; }
};

Phases pipeline(const run::CartesianKind& kind, const std::string& csv, const std::string& jpeg,
                double widthIn, double heightIn, double dpi) {
    QuietSink sink;
    run::ChartCanvas canvas;
    Phases ph;
    auto t = Clock::now();
    run::InputTable table = run::read_input_table({QString::fromStdString(csv)});
    ph.read = since(t);
    t = Clock::now();
    run::reshape_table(kind, table, sink);
    ph.reshape = since(t);
    t = Clock::now();
    run::ChartSettings s;
    s.X_size = static_cast<int>(widthIn);
    s.Y_size = static_cast<int>(heightIn);
    s.Plot_title = "Benchmark";
    s.X_lab = "x";
    s.Y_lab = "y";
    run::draw_table(kind, table, s, canvas);
    ph.draw = since(t);
    t = Clock::now();
    chart::SaveOptions o;
    o.dpi = dpi;
    canvas.fig->save(QString::fromStdString(jpeg), o);
    ph.save = since(t);
    canvas.ax->clear();
    return ph;
}

// Draws one artist of the plot area an item at a time: each marker of a line through the
// painter's outline drawing, each bar as its own rectangle. This is what drawing costs when
// nothing is reduced.
void drawEveryItem(QPainter& p, const chart::DrawContext& ctx, const chart::Artist& a) {
    if (const auto* line = dynamic_cast<const chart::Line2D*>(&a)) {
        const chart::LineStyle& st = line->style();
        const double ms = ctx.px(st.markerSizePt.value_or(6.0));
        p.setPen(chart::makePen(chart::withAlpha(st.markerEdge.value_or(line->color()), st.alpha),
                                std::min(ctx.px(1.0), ms * 0.5), chart::Dash::Solid));
        p.setBrush(chart::withAlpha(st.markerFace.value_or(line->color()), st.alpha));
        for (std::size_t i = 0; i < line->x().size(); ++i) {
            const QPointF q = ctx.proj.map(line->x()[i], line->y()[i]);
            if (ctx.area.contains(q)) chart::drawMarker(p, st.marker, q, ms);
        }
    } else if (const auto* set = dynamic_cast<const chart::BarSet*>(&a)) {
        p.setPen(Qt::NoPen);
        p.setBrush(set->color());
        p.setRenderHint(QPainter::Antialiasing, false);
        for (const chart::BarSet::Bar& b : set->bars()) {
            const QRectF r = ctx.proj.mapRect(b.x0, b.y0, b.x1, b.y1);
            if (!r.isValid()) continue;
            p.drawRect(QRectF(QPointF(std::round(r.left()), std::round(r.top())),
                              QPointF(std::round(r.right()), std::round(r.bottom()))));
        }
    }
}

struct ContentTimes {
    double drawn = 0, everyItem = 0;
};

// The artists of `kind`'s plot area painted into one 10 x 5 in, 100 dpi image: as the
// chart draws them (reductions included), and with every item drawn one by one.
ContentTimes contentTimes(const run::CartesianKind& kind, const std::string& csv) {
    QuietSink sink;
    run::ChartCanvas canvas;
    run::InputTable table = run::read_input_table({QString::fromStdString(csv)});
    run::reshape_table(kind, table, sink);
    run::ChartSettings s;
    s.X_size = 10;
    s.Y_size = 5;
    run::draw_table(kind, table, s, canvas);
    const double dpi = 100;
    const QSizeF size = canvas.fig->sizePx(dpi);
    const chart::CartesianProjection proj = canvas.ax->projection(size);
    const chart::Theme theme = chart::Theme::current();
    const QRectF all(QPointF(0, 0), size);
    const chart::DrawContext ctx{proj, canvas.ax->plotBox(size), dpi, theme, all};
    QImage img(size.toSize(), QImage::Format_RGB32);
    ContentTimes t;
    for (int pass = 0; pass < 2; ++pass) {
        img.fill(Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipRect(ctx.area);
        const auto start = Clock::now();
        for (const chart::Artist* a : canvas.ax->drawOrder()) {
            p.save();
            if (pass == 0)
                a->draw(p, ctx);
            else
                drawEveryItem(p, ctx, *a);
            p.restore();
        }
        (pass == 0 ? t.drawn : t.everyItem) = since(start);
    }
    canvas.ax->clear();
    return t;
}

// Runs `job` in a child process of its own, so that its peak resident memory is its own.
// Gives the child's peak in MB, or -1 when it failed.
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

const char* kKindNames[] = {"Line", "Point", "Bar", "Box", "Scatter", "Histogram"};
const run::CartesianKind* const kKinds[] = {&run::kLineChart,    &run::kPointChart,
                                            &run::kBarChart,     &run::kBoxChart,
                                            &run::kScatterChart, &run::kHistogramChart};

}  // namespace

int main(int argc, char** argv) {
    std::vector<long> rowCounts;
    for (int i = 1; i < argc; ++i) rowCounts.push_back(std::atol(argv[i]));
    const bool full = rowCounts.empty();
    if (full) rowCounts = {100000, 1000000};

    char dirTemplate[] = "/tmp/bench_run_XXXXXX";
    const std::string dir = ::mkdtemp(dirTemplate);
    std::vector<std::string> files, loggerFiles;
    for (long rows : rowCounts) {
        files.push_back(makeFile(dir, rows));
        loggerFiles.push_back(dir + "/logger_" + std::to_string(rows) + ".csv");
        bench::writeLoggerFile(loggerFiles.back(), rows);
    }

    if (full) {
        // Peak memory of the whole Line pipeline at 1,000,000 rows (10 x 5 in, 100 dpi).
        for (const std::string* big : {&files.back(), &loggerFiles.back()}) {
            const double mb = peakMemoryOf(
                [&] { pipeline(run::kLineChart, *big, dir + "/line.jpg", 10, 5, 100); }, argc,
                argv);
            const double fileMb = fileSize(*big) / 1e6;
            std::printf(
                "Line pipeline, %s file, %ld rows x 7 series: peak RSS %.0f MB = %.2f x the file "
                "(%.1f MB)\n",
                big == &files.back() ? "clean" : "logger", rowCounts.back(), mb, mb / fileMb,
                fileMb);
        }

        // A Point chart at 20 x 20 in, 3000 dpi (60000 x 60000 pixels before cropping).
        const std::string& small = files.front();
        Phases huge;
        const double hugeMb = peakMemoryOf(
            [&] {
                huge = pipeline(run::kPointChart, small, dir + "/point_huge.jpg", 20, 20, 3000);
                std::printf(
                    "Point 20 x 20 in at 3000 dpi, %ld rows: read %.2f s, draw %.2f s, "
                    "save %.2f s\n",
                    rowCounts.front(), huge.read, huge.draw, huge.save);
            },
            argc, argv);
        std::printf("Point 20 x 20 in at 3000 dpi: peak RSS %.0f MB, JPEG %.1f MB\n", hugeMb,
                    fileSize(dir + "/point_huge.jpg") / 1e6);
        std::remove((dir + "/point_huge.jpg").c_str());
    }

    QGuiApplication app(argc, argv);
    run::set_bold_chart_defaults();
    {
        // The reductions of Point and Bar against drawing every item, both as multiples of
        // the Line save at the largest row count (Line reduces its own points per column).
        // The plot-area content comes first: it is what the reductions change, and the
        // saves also hold the axes' labels.
        const std::string& big = files.back();
        const double lineSave = pipeline(run::kLineChart, big, dir + "/out.jpg", 10, 5, 100).save;
        std::printf(
            "\nPoint and Bar at %ld rows x 7 series, 10 x 5 in, 100 dpi, against the Line save "
            "(%.3f s)\n",
            rowCounts.back(), lineSave);
        std::printf("%-6s %11s %11s %12s %11s\n", "kind", "content(s)", "every item",
                    "content/Line", "every/Line");
        const run::CartesianKind* const reduced[] = {&run::kPointChart, &run::kBarChart};
        for (const run::CartesianKind* kind : reduced) {
            const ContentTimes ct = contentTimes(*kind, big);
            std::printf("%-6s %11.3f %11.3f %12.2f %11.1f\n",
                        kind == &run::kPointChart ? "Point" : "Bar", ct.drawn, ct.everyItem,
                        ct.drawn / lineSave, ct.everyItem / lineSave);
            std::fflush(stdout);
        }
        for (const run::CartesianKind* kind : reduced) {
            const double save = pipeline(*kind, big, dir + "/out.jpg", 10, 5, 100).save;
            std::printf("%-6s save %.3f s = %.2f x the Line save\n",
                        kind == &run::kPointChart ? "Point" : "Bar", save, save / lineSave);
            std::fflush(stdout);
        }
    }

    std::printf("\nPhase split at 10 x 5 in, 100 dpi (seconds)\n");
    std::printf("%-10s %-6s %9s %7s %8s %7s %7s %7s %9s\n", "kind", "file", "rows", "read",
                "reshape", "draw", "save", "total", "total/read");
    for (size_t f = 0; f < files.size(); ++f) {
        for (const std::string* csv : {&files[f], &loggerFiles[f]}) {
            for (size_t k = 0; k < std::size(kKinds); ++k) {
                const Phases ph = pipeline(*kKinds[k], *csv, dir + "/out.jpg", 10, 5, 100);
                std::printf("%-10s %-6s %9ld %7.3f %8.3f %7.3f %7.3f %7.3f %9.2f\n", kKindNames[k],
                            csv == &files[f] ? "clean" : "logger", rowCounts[f], ph.read,
                            ph.reshape, ph.draw, ph.save, ph.total(), ph.total() / ph.read);
                std::fflush(stdout);
            }
        }
    }
    for (const std::string& f : files) std::remove(f.c_str());
    for (const std::string& f : loggerFiles) std::remove(f.c_str());
    std::remove((dir + "/out.jpg").c_str());
    std::remove((dir + "/line.jpg").c_str());
    ::rmdir(dir.c_str());
    return 0;
}
