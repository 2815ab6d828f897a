// Polar gallery: hand-made wind roses and polar lines, each at 100 and at 1000 dpi.
// Usage: gallery_polar [output folder] (default: the working directory).

#include <QDir>
#include <QGuiApplication>
#include <cmath>
#include <cstdio>

#include "chart/axes/polar_axes.h"
#include "chart/axes/projection_registry.h"
#include "chart/figure.h"
#include "chart/plot/plot.h"
#include "chart/style/color.h"

namespace {

using namespace chart;

// Counts of 5 speed bins by 16 sectors (percent), sector 0 = north, clockwise.
const double kTable[5][16] = {
    {1.2, 0.8, 0.9, 1.1, 1.6, 1.0, 0.7, 0.6, 0.9, 1.3, 1.8, 2.2, 2.0, 1.5, 1.1, 1.0},
    {1.5, 0.9, 0.6, 0.8, 1.9, 1.4, 0.6, 0.4, 0.8, 1.9, 2.8, 3.4, 3.0, 2.1, 1.2, 1.1},
    {0.9, 0.4, 0.3, 0.5, 1.2, 0.8, 0.3, 0.2, 0.5, 1.2, 2.2, 3.0, 2.4, 1.3, 0.6, 0.7},
    {0.4, 0.1, 0.1, 0.2, 0.5, 0.3, 0.1, 0.0, 0.2, 0.6, 1.3, 1.9, 1.5, 0.6, 0.2, 0.3},
    {0.1, 0.0, 0.0, 0.0, 0.1, 0.1, 0.0, 0.0, 0.0, 0.2, 0.5, 0.9, 0.6, 0.2, 0.0, 0.1},
};
// Labels for the five rows of kTable, in the same order.
const char* const kBinNames[5] = {"[0.0 : 2.0)", "[2.0 : 4.0)", "[4.0 : 6.0)", "[6.0 : 8.0)",
                                  "[8.0 : inf)"};
// Radius of the calm disc; every stacked bar starts at this radius.
const double kCalm = 2.0;

void compass(PolarAxes& ax, double rmax) {
    // Angle 0 is labelled E and 90 is labelled N, with the labels 45 degrees apart going
    // counter-clockwise.
    ax.setThetaGrid({0, 45, 90, 135, 180, 225, 270, 315},
                    {"E", "N-E", "N", "N-W", "W", "S-W", "S", "S-E"});
    ax.setRmax(rmax);
    std::vector<double> radii;
    QStringList labels;
    for (int k = 1; k <= 5; ++k) {
        radii.push_back(k * rmax / 5);
        // Five evenly spaced rings up to rmax, labelled without decimals when rmax is a multiple
        // of 5 and with one decimal otherwise: 12.5 gives 2.5, 5.0, 7.5, 10.0, 12.5.
        labels << QString::number(k * rmax / 5, 'f', std::fmod(rmax, 5.0) == 0.0 ? 0 : 1);
    }
    ax.setRadialGrid(radii, labels, 67.5);
}

std::shared_ptr<Figure> rose() {
    auto fig = newFigure(8, 8, 80, Qt::white, Qt::white);
    auto& ax = fig->addAxes(makeAxes<PolarAxes>("polar", QRectF(0.1, 0.1, 0.8, 0.8)));
    disc(ax, QPointF(0, 0), kCalm, {{opt::color, "red"}, {opt::alpha, 0.4}});
    const int nsector = 16;
    const double width = 2 * M_PI / nsector;
    std::vector<const Artist*> handles;
    double maxTotal = 0;
    for (int j = 0; j < nsector; ++j) {
        // Sector j is centred at π/2 − j·width: j = 0 points north and j = 4 points east, so the
        // sectors advance clockwise.
        const double theta = M_PI / 2 - j * width;
        double r = kCalm;
        for (int i = 0; i < 5; ++i) {
            const QColor face = jet(i / 4.0);
            // Each speed bin starts where the one before ended, so the bars stack outward from
            // kCalm. Inner bins get higher zorder: i = 0 gets −995 and i = 4 gets −999.
            auto& rect = rectangle(
                ax, theta - width / 2, r, width, kTable[i][j],
                {{opt::facecolor, face}, {opt::edgecolor, "white"}, {opt::zorder, -1000 + 5 - i}});
            // Handles come from sector 0 only, one per bin, and feed the legend in bin order.
            if (j == 0) handles.push_back(&rect);
            r += kTable[i][j];
        }
        maxTotal = std::max(maxTotal, r - kCalm);
    }
    // The largest stack is sector 11 at 2.2 + 3.4 + 3.0 + 1.9 + 0.9 = 11.4. That gives rmax =
    // ceil(11.4) + 2 = 14, with rings at 2.8, 5.6, 8.4, 11.2 and 14.0.
    compass(ax, std::ceil(maxTotal) + kCalm);
    std::vector<Legend::Entry> entries;
    for (int i = 0; i < 5; ++i) entries.push_back({handles[i], kBinNames[i]});
    LegendSpec legendSpec;
    legendSpec.loc = LegendLoc::LowerLeft;
    legendSpec.borderPad = -0.10;
    legendSpec.title = "Wind speed (m/s)";
    ax.legend(entries, legendSpec).setFontSize(8);
    TextStyle title;
    title.sizePt = 14;
    title.weight = FontWeight::Bold;
    ax.setTitle("Stacked rose, 16 sectors", title);
    return fig;
}

std::shared_ptr<Figure> linesAndFills() {
    auto fig = newFigure(8, 8, 80, Qt::white, Qt::white);
    auto& ax = fig->addAxes(makeAxes<PolarAxes>("polar", QRectF(0.1, 0.1, 0.8, 0.8)));
    const int nsector = 16;
    std::vector<double> theta, inner, outer;
    for (int j = 0; j <= nsector; ++j) {  // the last point closes the ring at north
        // j = 16 reuses sector 0, so the 17th point repeats north's values at π/2 − 2π.
        const int s = j % nsector;
        theta.push_back(M_PI / 2 - j * 2 * M_PI / nsector);
        double a = 0, b = 0;
        // Bins 0 and 1 go to inner, and bins 2 to 4 are added on top of them for outer. For sector
        // 0 that gives 2.7 and 4.1.
        for (int i = 0; i < 5; ++i) (i < 2 ? a : b) += kTable[i][s];
        inner.push_back(a);
        outer.push_back(a + b);
    }
    // The outer fill at zorder −999 lies under the inner one at −998.
    fill(ax, theta, outer,
         {{opt::facecolor, jet(0.85)},
          {opt::edgecolor, "white"},
          {opt::zorder, -999},
          {opt::label, "all speeds"}});
    fill(ax, theta, inner,
         {{opt::facecolor, jet(0.25)},
          {opt::edgecolor, "white"},
          {opt::zorder, -998},
          {opt::label, "below 4 m/s"}});
    plot(ax, theta, outer, {{opt::color, "k"}, {opt::linewidth, 1.5}, {opt::label, "outline"}});
    scatter(ax, theta, inner, {{opt::color, "b"}, {opt::s, 25}});
    // A radius beyond the rim ends at the rim.
    rectangle(ax, -0.15, 9.0, 0.3, 20.0, {{opt::facecolor, "green"}, {opt::alpha, 0.6}});
    disc(ax, QPointF(0, 0), 1.0, {{opt::color, "red"}, {opt::alpha, 0.4}});
    // A fixed rim of 12.5 rather than one taken from the data.
    compass(ax, 12.5);
    LegendSpec legendSpec;
    legendSpec.loc = LegendLoc::LowerLeft;
    legendSpec.title = "Lines and fills";
    ax.legend(legendSpec);
    ax.setTitle("Closed at north");
    return fig;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(dir);
    struct Item {
        const char* name;
        std::shared_ptr<Figure> (*make)();
    } items[] = {{"polar_rose", rose}, {"polar_lines", linesAndFills}};
    for (const auto& item : items)
        for (double dpi : {100.0, 1000.0}) {
            // make is called inside the dpi loop, so each resolution saves a freshly built figure.
            const auto fig = item.make();
            SaveOptions opts;
            opts.dpi = dpi;
            // This yields names such as polar_rose_1000dpi.jpg.
            const QString path = dir + "/" + item.name + "_" + QString::number(dpi) + "dpi.jpg";
            fig->save(path, opts);
            std::printf("%s\n", qPrintable(path));
        }
    return 0;
}
