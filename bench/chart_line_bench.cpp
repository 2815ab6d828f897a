// Long lines: drawing 5,000,000 points against one pass that maps every point to pixels, and
// how the per-column reduction compares by eye with stroking every segment (100,000 points).
// Usage: bench_chart_line [folder for the comparison images]
#include <sys/resource.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>

#include "chart/artists/pens.h"
#include "chart/figure.h"
#include "chart/plot/plot.h"
#include "chart/style/color.h"

using namespace chart;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// The seed is fixed, so every call with the same n gives the same series. y goes through 12
// radians of a sine, a little under two periods, plus noise with a standard deviation of 0.25.
void series(std::size_t n, std::vector<double>& x, std::vector<double>& y) {
    std::mt19937 rng(42);
    std::normal_distribution<double> noise(0, 0.25);
    x.resize(n);
    y.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = static_cast<double>(i);
        y[i] = std::sin(static_cast<double>(i) * 12.0 / static_cast<double>(n)) + noise(rng);
    }
}

// On Linux ru_maxrss is in KiB, which is why the final print divides by 1024.
long peakRssKiB() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // When no folder is given, the comparison images are not written.
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const double dpi = 100;
    {
        // The first text in a process loads the font database; keep that out of the figures.
        Figure warm(2, 2, dpi);
        warm.addSubplot().setTitle("warm-up");
        warm.render(SaveOptions{dpi});
    }

    // --- 5,000,000 points at 10 x 5 in, 100 dpi ----------------------------------------------
    {
        std::vector<double> x, y;
        series(5'000'000, x, y);
        Figure fig(10, 5, dpi);
        CartesianAxes& ax = fig.addSubplot();
        plot(ax, x, y, {{"label", "5M points"}});
        ax.setTitle("Five million points");
        ax.legend();

        // The floor: one pass mapping every point to device pixels.
        const CartesianProjection proj = ax.projection(fig.sizePx(dpi));
        std::vector<QPointF> mapped(x.size());
        // The fastest of three passes is kept as the floor; it starts at 1e9 so the first pass
        // always replaces it.
        double best = 1e9;
        for (int rep = 0; rep < 3; ++rep) {
            const auto t0 = Clock::now();
            for (std::size_t i = 0; i < x.size(); ++i) mapped[i] = proj.map(x[i], y[i]);
            best = std::min(best, seconds(t0, Clock::now()));
        }
        // Reading one mapped point through a volatile keeps the mapping loop from being optimised
        // away.
        volatile double sink = mapped[mapped.size() / 2].y();
        (void)sink;

        const auto t0 = Clock::now();
        const QImage img = fig.render(SaveOptions{dpi});
        const double draw = seconds(t0, Clock::now());
        const auto t3 = Clock::now();
        // Rendering the same figure again shows whether the second pass costs the same as the
        // first.
        fig.render(SaveOptions{dpi});
        std::printf("(a second render, reduced again: %.3f s)\n", seconds(t3, Clock::now()));
        // Timing a figure that has only axes, ticks and text separates the fixed cost of the chart
        // from the cost of the line.
        Figure empty(10, 5, dpi);  // the same chart without its line: axes, ticks, text
        empty.addSubplot().setTitle("Five million points");
        const auto t2 = Clock::now();
        empty.render(SaveOptions{dpi});
        std::printf("(a chart without data draws in %.3f s)\n", seconds(t2, Clock::now()));
        std::printf(
            "line 5,000,000 points, 10x5 in @ %g dpi: map pass %.3f s, draw %.3f s, "
            "ratio %.1fx (target <= 20x), image %dx%d\n",
            dpi, best, draw, draw / best, img.width(), img.height());
        if (!outDir.isEmpty()) img.save(outDir + "/line_5M.png");
    }

    // --- 100,000 points: reduced versus every segment stroked ------------------------------
    {
        std::vector<double> x, y;
        series(100'000, x, y);
        // Both figures get the same data. With drawLine false only the line style is turned off,
        // so the axes are built from the same values and the pixels compare one to one.
        auto build = [&](bool drawLine) {
            auto fig = std::make_unique<Figure>(10, 5, dpi);
            CartesianAxes& ax = fig->addSubplot();
            Options o;
            if (!drawLine) o.set(opt::linestyle, "none");
            plot(ax, x, y, o);
            return fig;
        };
        const auto reduced = build(true);
        const auto t0 = Clock::now();
        const QImage a = reduced->render(SaveOptions{dpi});
        const double tReduced = seconds(t0, Clock::now());

        // Same figure without the line, then every segment stroked in chunks of 1000.
        const auto bare = build(false);
        const auto t1 = Clock::now();
        // tFull covers rendering the bare figure and stroking every segment by hand, which makes
        // it comparable to tReduced.
        QImage b = bare->render(SaveOptions{dpi});
        {
            const CartesianAxes& ax = static_cast<const CartesianAxes&>(*bare->axes()[0]);
            const CartesianProjection proj = ax.projection(bare->sizePx(dpi));
            const QRect out = bare->outputRect(SaveOptions{dpi});
            QPainter p(&b);
            p.setRenderHint(QPainter::Antialiasing);
            // The render may not start at the figure's origin, so shifting by the output
            // rectangle's top-left maps figure pixels onto image pixels.
            p.translate(-out.topLeft());
            p.setClipRect(ax.plotBox(bare->sizePx(dpi)));
            // A width of 1.5 pt converted to pixels: 1.5 × 100 / 72 ≈ 2.08 px at 100 dpi.
            p.setPen(makePen(cycleColor(0), 1.5 * dpi / 72, Dash::Solid));
            std::vector<QPointF> pts(x.size());
            for (std::size_t i = 0; i < x.size(); ++i) pts[i] = proj.map(x[i], y[i]);
            // Steps of 999 with 1000 points each make consecutive chunks share one point, so no
            // segment is left out: the first chunk covers points 0 to 999 and the second starts at
            // 999.
            for (std::size_t s = 0; s + 1 < pts.size(); s += 999)
                p.drawPolyline(pts.data() + s,
                               static_cast<int>(std::min<std::size_t>(1000, pts.size() - s)));
        }
        const double tFull = seconds(t1, Clock::now());
        long differ = 0, differ10 = 0;
        QImage diff(a.size(), QImage::Format_RGB32);
        diff.fill(Qt::white);
        // Only the area common to both images is compared.
        for (int r = 0; r < std::min(a.height(), b.height()); ++r) {
            for (int c = 0; c < std::min(a.width(), b.width()); ++c) {
                const QRgb pa = a.pixel(c, r), pb = b.pixel(c, r);
                const int d =
                    std::max({std::abs(qRed(pa) - qRed(pb)), std::abs(qGreen(pa) - qGreen(pb)),
                              std::abs(qBlue(pa) - qBlue(pb))});
                differ += d > 0;
                // A threshold of 25 is about 10% of the 255 channel range, which matches the "more
                // than 10%" in the report.
                differ10 += d > 25;
                // Differing pixels are drawn in red that darkens with the difference: d = 10 gives
                // (215, 0, 0), and any d of 64 or more gives black. Equal pixels stay white.
                if (d > 0) diff.setPixel(c, r, qRgb(255 - std::min(255, d * 4), 0, 0));
            }
        }
        std::printf(
            "line 100,000 points: reduced %.3f s, every segment %.3f s; pixels that "
            "differ: %ld of %d (%ld by more than 10%%)\n",
            tReduced, tFull, differ, a.width() * a.height(), differ10);
        if (!outDir.isEmpty()) {
            a.save(outDir + "/line_100k_reduced.png");
            b.save(outDir + "/line_100k_every_segment.png");
            diff.save(outDir + "/line_100k_diff.png");
        }
    }
    // This is the peak of the whole process, including the 5,000,000-point vectors and both
    // sections' images.
    std::printf("peak RSS %ld MiB\n", peakRssKiB() / 1024);
    return 0;
}
