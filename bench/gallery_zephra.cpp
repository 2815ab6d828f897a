// Wind-rose gallery: bar and box roses of a wind series drawn straight through the library,
// with and without calms, at 100 and 1000 dpi; then contour and filled roses, roses from
// per-sector Weibull factors, a compass scatter and the speed distribution, each in one call.
// Usage: gallery_zephra <wind CSV: date, direction, speed> [output folder]

#include <QGuiApplication>
#include <cmath>
#include <cstdio>
#include <string>

#include "chart/figure.h"
#include "chart/style/styles.h"
#include "table/csv.h"
#include "zephra/zephra.h"

namespace {

struct Rose {
    const char* name;
    bool box;
    zephra::Options options;
};

// Saves the current figure as <out>/zephra_<name>_<dpi>dpi.jpg and prints the path.
void saveCurrent(const std::string& out, const std::string& name, int dpi) {
    chart::SaveOptions o;
    o.dpi = dpi;
    const std::string path = out + "/zephra_" + name + "_" + std::to_string(dpi) + "dpi.jpg";
    chart::currentFigure()->save(QString::fromStdString(path), o);
    std::printf("%s\n", path.c_str());
}

// The ring modes, statistical input, the compass scatter and the distribution plot, each
// drawn in one call; returns the number of failures.
int oneCallKinds(const std::vector<double>& dir, const std::vector<double>& speed,
                 const std::string& out) {
    using zephra::Options;
    const std::vector<double> edges{0, 2, 4, 6, 8, 10};
    const std::vector<double> none;  // statistical input carries no samples
    // A wind climate of 16 sectors: mostly south-west, stronger from there.
    std::vector<double> centres, frequency;
    zephra::WeibullFactors factors;
    for (int j = 0; j < 16; ++j) {
        const double d = j * 22.5;
        const double towardSW = std::cos((d - 225) * M_PI / 180);  // 1 at south-west
        centres.push_back(d);
        frequency.push_back((1.6 + towardSW) / (16 * 1.6));
        factors.push_back({5.5 + 2.5 * towardSW, 2.0 + 0.3 * towardSW});
    }
    const struct {
        const char* name;
        const char* kind;
        const std::vector<double>& dir;
        const std::vector<double>& var;
        bool clean;
        Options options;
        const char* title;
    } charts[] = {
        {"contour", "contour", dir, speed, true,
         Options{{"bins", edges}, {"normed", true}, {"linewidth", 2.0}}, "Contour rose"},
        {"contourf_calm", "contourf", dir, speed, false,
         Options{{"bins", edges}, {"normed", true}, {"calm_limit", 1.0}}, "Filled rose, calms"},
        {"weibull", "contourf", centres, none, false,
         Options{{"weibull_factors", factors},
                 {"frequency", frequency},
                 {"bins", edges},
                 {"normed", true}},
         "Rose from Weibull factors"},
        {"weibull_bar", "bar", centres, none, false,
         Options{{"weibull_factors", factors},
                 {"frequency", frequency},
                 {"bins", edges},
                 {"normed", true},
                 {"edgecolor", "white"}},
         "Bars from Weibull factors"},
        {"scatter", "scatter", dir, speed, true, Options{{"s", 9.0}, {"alpha", 0.5}},
         "Compass scatter"},
        {"pdf", "pdf", dir, speed, true, Options{}, "Speed distribution"},
    };
    int failures = 0;
    for (const auto& c : charts) {
        try {
            const zephra::ZephraPlot plot =
                zephra::plot_zephra_np(c.dir, c.var, c.kind, c.clean, {}, {}, c.options);
            if (auto rose = plot.rose()) {
                if (std::string(c.kind) != "scatter")
                    rose->set_legend({{"title", "Speed (m/s)"}, {"units", "m/s"}});
                rose->setTitle(c.title, chart::textStyle(14));
            } else {
                auto area = plot.windAxes();
                area->setTitle(QString("%1: k = %2, lambda = %3 m/s")
                                   .arg(c.title)
                                   .arg((*plot.params)[1], 0, 'f', 2)
                                   .arg((*plot.params)[3], 0, 'f', 2),
                               chart::textStyle(14));
                area->setLabel(chart::AxisId::X, "Speed (m/s)");
                area->setLabel(chart::AxisId::Y, "Density");
            }
            saveCurrent(out, c.name, 100);
            if (std::string(c.name) == "contourf_calm") saveCurrent(out, c.name, 1000);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", c.name, e.what());
            ++failures;
        }
    }
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <wind CSV> [output folder]\n", argv[0]);
        return 2;
    }
    const std::string out = argc > 2 ? argv[2] : ".";
    zephra::initialise();
    chart::setDefaultFontWeight(chart::FontWeight::Bold);

    table::Table t = table::readCsv(argv[1]);
    t.dropMissingRows();
    const std::vector<double>& dir = t.column(1).numbers();
    const std::vector<double>& speed = t.column(2).numbers();

    const Rose roses[] = {
        {"bar", false, {{"normed", true}, {"opening", 0.8}, {"edgecolor", "white"}}},
        {"bar_calm",
         false,
         {{"normed", true}, {"opening", 0.8}, {"edgecolor", "white"}, {"calm_limit", 0.5}}},
        {"box", true, {{"normed", true}, {"edgecolor", "black"}}},
        {"box_calm",
         true,
         {{"normed", true},
          {"edgecolor", "black"},
          {"calm_limit", 0.5},
          {"bins", std::vector<double>{0, 2, 4, 6, 8}}}},
    };
    int failures = 0;
    for (const Rose& r : roses) {
        auto ax = zephra::ZephraAxes::from_ax();
        try {
            if (r.box)
                ax->box(dir, speed, r.options);
            else
                ax->bar(dir, speed, r.options);
            ax->set_legend({{"title", "Speed (m/s)"}, {"units", "m/s"}});
            ax->setTitle(QString("Wind rose, ") + r.name, chart::textStyle(14));
            for (int dpi : {100, 1000}) {
                chart::SaveOptions o;
                o.dpi = dpi;
                const std::string path =
                    out + "/zephra_" + r.name + "_" + std::to_string(dpi) + "dpi.jpg";
                chart::currentFigure()->save(QString::fromStdString(path), o);
                std::printf("%s\n", path.c_str());
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", r.name, e.what());
            ++failures;
        }
    }
    failures += oneCallKinds(dir, speed, out);
    return failures == 0 ? 0 : 1;
}
