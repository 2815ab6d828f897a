// Draws one image per chart feature into the folder given on the command line, to be looked at.
#include <QDir>
#include <QGuiApplication>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>

#include "chart/figure.h"
#include "chart/plot/plot.h"
#include "chart/style/color.h"

using namespace chart;

namespace {

// Seconds in one day; every date span below is counted in these.
constexpr double kDay = 86400.0;
const double kJan2024 = 1704067200.0;  // 2024-01-01 00:00:00

// Output folder, set once in main from argv[1]. save() puts every file name under it.
QString g_dir;

// Writes <g_dir>/<name>.jpg at the given dpi and echoes the path to stdout, so a run lists every
// image it made.
void save(Figure& fig, const char* name, double dpi = 100) {
    const QString path = g_dir + "/" + name + ".jpg";
    fig.save(path, SaveOptions{dpi});
    std::printf("%s\n", qPrintable(path));
}

// Gives n samples of about three sine periods (i·6.28/n·3) around base with amplitude amp, plus
// normal noise of deviation amp/4. A fixed seed gives the same series on every run, so images can
// be compared between runs.
std::vector<double> noisySeries(std::size_t n, double base, double amp, unsigned seed) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0, amp * 0.25);
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = base + amp * std::sin(static_cast<double>(i) * 6.28 / static_cast<double>(n) * 3) +
               noise(rng);
    return v;
}

// Gives both axis labels the same bold style at size 12 and the title a bold style at 14, so all
// panels look alike.
void decorate(CartesianAxes& ax, const QString& title, const QString& xl, const QString& yl) {
    ax.setLabel(AxisId::Y, yl, textStyle(12.0, FontWeight::Bold));
    ax.setLabel(AxisId::X, xl, textStyle(12.0, FontWeight::Bold));
    ax.setTitle(title, textStyle(14.0, FontWeight::Bold));
}

// Plots two noisy series with n evenly spaced samples over spanSeconds from the fixed start time.
// n must be at least 2, because the step divides by n − 1 so that the last sample lands exactly on
// the end of the span.
void linesOverDates(const char* name, double spanSeconds, std::size_t n) {
    Figure fig(10, 5, 100);
    auto& ax = fig.addSubplot();
    ax.setDateTime(AxisId::X, true);
    std::vector<double> t(n);
    for (std::size_t i = 0; i < n; ++i)
        t[i] = kJan2024 + spanSeconds * static_cast<double>(i) / static_cast<double>(n - 1);
    plot(ax, t, noisySeries(n, 40, 15, 1), {{"label", "PM10 (ug/m3)"}});
    auto pm25 = noisySeries(n, 20, 8, 2);
    // Indices from n/3 up to n/3 + n/20 become NaN. For the week that is 56 to 63, eight samples;
    // for the year (n = 1460) it is 486 to 558.
    for (std::size_t i = n / 3; i < n / 3 + n / 20; ++i) pm25[i] = std::nan("");  // a gap
    plot(ax, t, pm25, {{"label", "PM$\\mathregular{_{2.5}}$ (µg/m$\\mathregular{^{3}}$)"}});
    ax.legend();
    decorate(ax, "Concentrations", "Date", "Concentration (µg/m$\\mathregular{^{3}}$)");
    ax.setGrid(AxisId::X, GridWhich::Both, 0.2);
    ax.setGrid(AxisId::Y, GridWhich::Both, 0.2);
    save(fig, name);
}

}  // namespace

int main(int argc, char** argv) {
    // The application object is made before any Figure, so Qt's font and painting machinery is set
    // up.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: chart_gallery <output folder>\n");
        // Exit code 2 marks a usage error, apart from 1 for a chart that failed.
        return 2;
    }
    g_dir = QString::fromLocal8Bit(argv[1]);
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    QDir().mkpath(g_dir);
    setDefaultFontWeight(FontWeight::Bold);
    try {
        // The three spans scale both length and sample count: one point per hour for a week, four
        // per day for a year, and one per day for about ten years.
        linesOverDates("lines_week", 7 * kDay, 7 * 24);
        linesOverDates("lines_year", 365 * kDay, 365 * 4);
        linesOverDates("lines_decade", 3652 * kDay, 3652);
        {
            Figure fig(10, 5, 100);
            auto& ax = fig.addSubplot();
            ax.setDateTime(AxisId::X, true);
            // Thirty days of hourly stamps (720 points) are built here directly, so the step is
            // exactly 3600 s.
            const std::size_t n = 24 * 30;
            std::vector<double> t(n);
            for (std::size_t i = 0; i < n; ++i) t[i] = kJan2024 + 3600.0 * static_cast<double>(i);
            // A line style of "none" with a small marker leaves only dots.
            plot(ax, t, noisySeries(n, 15, 8, 3),
                 {{"marker", "o"},
                  {"markersize", 1.5},
                  {"linestyle", "none"},
                  {"label", "Temperature ($\\degree$C)"}});
            plot(ax, t, noisySeries(n, 60, 20, 4),
                 {{"marker", "o"}, {"markersize", 1.5}, {"linestyle", "none"}, {"label", "O3"}});
            ax.legend();
            decorate(ax, "Markers", "Date", "Value");
            save(fig, "markers");
        }
        {
            Figure fig(10, 5, 100);
            auto& ax = fig.addSubplot();
            // Station B appears twice and the third PM2.5 value is NaN, so the chart gets a
            // repeated category and a missing bar value.
            const QStringList cats{"Station A", "Station B", "Station C", "Station B", "Harbour"};
            groupedBars(ax, cats,
                        {{"PM10", {32, 41, 28, 39, 55}},
                         {"PM$\\mathregular{_{2.5}}$", {18, 22, std::nan(""), 20, 31}},
                         {"NO$\\mathregular{_{2}}$", {25, 30, 19, 27, 48}}});
            ax.legend();
            decorate(ax, "Grouped bars", "Station", "µg/m$\\mathregular{^{3}}$");
            ax.setGrid(AxisId::Y, GridWhich::Both, 0.2);
            save(fig, "bars");
        }
        {
            Figure fig(10, 5, 100);
            auto& ax = fig.addSubplot();
            hist(ax,
                 {{"PM10", noisySeries(2000, 40, 15, 5)},
                  {"PM$\\mathregular{_{2.5}}$", noisySeries(2000, 25, 10, 6)}},
                 10, {{"alpha", 0.75}});
            ax.legend();
            decorate(ax, "Histograms", "µg/m$\\mathregular{^{3}}$", "Count");
            save(fig, "histograms");
        }
        {
            Figure fig(10, 5, 100);
            auto& ax = fig.addSubplot();
            auto a = noisySeries(500, 40, 15, 7);
            // The series otherwise stays near 40 ± 15 with noise of deviation 3.75, so 150 and 140
            // sit far above every other value.
            a[3] = 150;
            a[9] = 140;
            boxplot(ax, {{"PM10", a},
                         {"PM$\\mathregular{_{2.5}}$", noisySeries(500, 25, 10, 8)},
                         {"Temperature ($\\degree$C)", noisySeries(500, 12, 6, 9)}});
            decorate(ax, "Boxes", "", "Value");
            ax.setGrid(AxisId::Y, GridWhich::Major, 0.2);
            save(fig, "boxes");
        }
        {
            Figure fig(6, 6, 100);
            auto& ax = fig.addSubplot();
            auto x = noisySeries(800, 10, 5, 10);
            std::vector<double> y(x.size());
            for (std::size_t i = 0; i < x.size(); ++i)
                y[i] = 2 * x[i] + 3 * std::sin(static_cast<double>(i));
            scatter(ax, x, y);
            decorate(ax, "Scatter", "Wind speed (m/s)", "NO$\\mathregular{_{x}}$");
            save(fig, "scatter");
        }
        {
            Figure fig(10, 5, 100);
            auto& ax = fig.addSubplot();
            plot(ax, std::vector<double>{0, 1, 2, 3, 4, 5}, std::vector<double>{3, 8, 2, 9, 4, 7},
                 {{"label", "With grid"}});
            // x gets std::nullopt while y gets 0.2; the figure title states the intended result, a
            // y grid only.
            ax.setGrid(AxisId::X, GridWhich::Both, std::nullopt);
            ax.setGrid(AxisId::Y, GridWhich::Both, 0.2);
            // The data run from 2 to 9, so a lower limit of 0 leaves room beneath the lowest
            // point.
            ax.setLow(AxisId::Y, 0);
            ax.legend();
            decorate(ax, "Y grid only, lower y limit 0", "x", "y");
            save(fig, "grid_y_only_ylow");
        }
        {
            Figure fig(10, 5, 100);
            auto& ax = fig.addSubplot();
            plot(ax, std::vector<double>{0, 1, 2, 3, 4, 5}, std::vector<double>{3, 8, 2, 9, 4, 7});
            // The data reach 9, so an upper limit of 5 cuts through the line where it reaches 8, 9
            // and 7.
            ax.setHigh(AxisId::Y, 5);
            decorate(ax, "No grid, upper y limit 5", "x", "y");
            save(fig, "grid_off_yhigh");
        }
        {
            // The smallest figure in the gallery; a two-entry legend, a title and labels all
            // compete for the little room.
            Figure fig(1, 1, 100);
            auto& ax = fig.addSubplot();
            plot(ax, std::vector<double>{0, 1, 2}, std::vector<double>{1, 3, 2}, {{"label", "a"}});
            plot(ax, std::vector<double>{0, 1, 2}, std::vector<double>{2, 1, 3}, {{"label", "b"}});
            ax.legend();
            decorate(ax, "Tiny", "x", "y");
            save(fig, "tiny_1x1_100dpi", 100);
        }
        {
            // Same hourly data as the markers case but over 60 days, at the largest size and
            // resolution drawn here.
            Figure fig(20, 10, 1000);
            auto& ax = fig.addSubplot();
            ax.setDateTime(AxisId::X, true);
            const std::size_t n = 24 * 60;
            std::vector<double> t(n);
            for (std::size_t i = 0; i < n; ++i) t[i] = kJan2024 + 3600.0 * static_cast<double>(i);
            plot(ax, t, noisySeries(n, 40, 15, 11),
                 {{"label", "PM10 (µg/m$\\mathregular{^{3}}$)"}});
            plot(ax, t, noisySeries(n, 12, 6, 12), {{"label", "Temperature ($\\degree$C)"}});
            ax.legend();
            decorate(ax, "Large: 20 x 10 in at 1000 dpi", "Date", "Value");
            ax.setGrid(AxisId::X, GridWhich::Both, 0.2);
            ax.setGrid(AxisId::Y, GridWhich::Both, 0.2);
            save(fig, "large_20x10_1000dpi", 1000);
        }
        {
            Figure fig(8, 4, 100);
            auto& ax = fig.addSubplot();
            // x near 1e-7 and y near 1e9 call for tick labels with exponents.
            plot(ax, std::vector<double>{1e-7, 2e-7, 3e-7}, std::vector<double>{1e9, 3e9, 2e9},
                 {{"label", "tiny x, huge y"}});
            // An empty labelled series still passes through plot and then the legend call.
            plot(ax, std::vector<double>{}, std::vector<double>{}, {{"label", "empty"}});
            LegendSpec legendSpec;
            legendSpec.loc = LegendLoc::LowerRight;
            legendSpec.title = "Legend title";
            ax.legend(legendSpec);
            decorate(ax, "Exponents; legend lower right with a title", "x", "y");
            save(fig, "exponents");
        }
        {
            Figure fig(6, 4, 100);
            auto& ax = fig.addSubplot();
            // Four equal values give a y range of zero height.
            plot(ax, std::vector<double>{0, 1, 2, 3}, std::vector<double>{5, 5, 5, 5});
            decorate(ax, "All equal values, NaN, inf and 1e308", "x", "y");
            // NaN, infinity and ±1e308 in one series; 1e308 is close to the largest finite double.
            plot(ax, std::vector<double>{0, 1, 2, 3},
                 std::vector<double>{std::nan(""), INFINITY, 1e308, -1e308});
            save(fig, "degenerate");
        }
    } catch (const std::exception& e) {
        // An exception from any case ends the run with exit code 1; images saved before it stay on
        // disk.
        std::fprintf(stderr, "gallery failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
