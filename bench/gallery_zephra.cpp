// Wind-rose gallery: bar and box roses of a wind series drawn straight through the library,
// with and without calms, at 100 and 1000 dpi.
// Usage: gallery_zephra <wind CSV: date, direction, speed> [output folder]

#include <QGuiApplication>
#include <cstdio>
#include <string>

#include "chart/figure.h"
#include "chart/style/styles.h"
#include "table/csv.h"
#include "zephra/zephra.h"

namespace {

// One rose: box picks ZephraAxes::box instead of bar, and options go unchanged to that call.
struct Rose {
    const char* name;
    bool box;
    zephra::Options options;
};

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <wind CSV> [output folder]\n", argv[0]);
        return 2;
    }
    const std::string out = argc > 2 ? argv[2] : ".";
    // Called before any ZephraAxes is created.
    zephra::initialise();
    chart::setDefaultFontWeight(chart::FontWeight::Bold);

    table::Table t = table::readCsv(argv[1]);
    t.dropMissingRows();
    // Columns 1 and 2 hold direction and speed. They are taken after dropMissingRows, so both come
    // from the remaining rows; the references point into t, which lives until main ends.
    const std::vector<double>& dir = t.column(1).numbers();
    const std::vector<double>& speed = t.column(2).numbers();

    // The _calm variants add calm_limit 0.5, and box_calm also fixes the speed bins at 0, 2, 4, 6,
    // 8.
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
        // New axes for each rose. The save below goes through chart::currentFigure() rather than
        // through ax.
        auto ax = zephra::ZephraAxes::from_ax();
        try {
            if (r.box)
                ax->box(dir, speed, r.options);
            else
                ax->bar(dir, speed, r.options);
            ax->set_legend({{"title", "Speed (m/s)"}, {"units", "m/s"}});
            ax->setTitle(QString("Wind rose, ") + r.name, chart::textStyle(14));
            // Both resolutions are saved from the same drawn figure.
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
    // Failed roses are reported on stderr and counted; any failure makes the exit code 1.
    return failures == 0 ? 0 : 1;
}
