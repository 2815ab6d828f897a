// Draws a wind rose from a CSV file of wind measurements with the zephra library and saves it
// as a JPEG image.
// Usage: zephra_rose_from_csv <wind CSV> <output JPEG>

#include <QGuiApplication>
#include <cstdio>
#include <exception>
#include <vector>

#include "chart/figure.h"
#include "table/csv.h"
#include "zephra/zephra.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);  // text is measured and drawn with Qt's fonts
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <wind CSV> <output JPEG>\n", argv[0]);
        return 2;
    }
    try {
        zephra::initialise();  // registers the projection "zephra"; once per process
        const table::Table wind = table::readCsv(argv[1]);

        // Filled bands of the speed in 16 sectors, as percentages of the samples, with the
        // calms (1 m/s or less) as a disc at the centre. Samples with a missing value or a
        // speed of 0 are dropped first; the rose gets a new 8 x 8 inch figure and a legend.
        const zephra::ZephraPlot plot =
            zephra::plot_zephra_df(wind, "contourf", "Speed (m/s)", "Direction (deg)", {}, {},
                                   {{"bins", std::vector<double>{0, 2, 4, 6, 8, 10}},
                                    {"normed", true},
                                    {"calm_limit", 1.0}});

        // The area drawn on: a better legend and a title.
        const std::shared_ptr<zephra::ZephraAxes> rose = plot.rose();
        rose->set_legend({{"title", "Speed"}, {"units", "m/s"}});
        rose->setTitle("Hourly wind, January");

        // The figure the call made is the current one.
        chart::SaveOptions jpeg;
        jpeg.dpi = 100;
        chart::currentFigure()->save(argv[2], jpeg);
        std::printf("%s\n", argv[2]);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
}
