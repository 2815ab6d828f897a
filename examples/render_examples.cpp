// Charts every kind from the sample files, through the same steps as a run (read, reshape,
// draw, decorate, save): the Cartesian kinds at 10 x 5 in / 100 dpi and 6 x 4 in / 600 dpi, the
// wind rose (always 8 x 8 in) at 100 and 1000 dpi.
//
//   render_examples <samples folder> <output folder>
#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <vector>

#include "chart/figure.h"
#include "run/chart_canvas.h"
#include "run/chart_kind.h"
#include "run/input_table.h"
#include "run/kind_drawing.h"
#include "run/label_markup.h"

namespace {

// Renders every entry of a fixed example table to JPEG files, two sizes per entry, and reports
// each written path or failure. For each entry and size it reads the sample file, fills a run
// request with the size and the markup-converted labels, and draws with the drawing that the chart
// kind's row supplies. Every chart goes onto one shared canvas, is saved at the size's dpi and is
// then cleared. A sink that discards every message stands in for the run's status line. A failing
// chart is reported and counted without stopping the rest.
class QuietSink : public run::MessageSink {
public:
    void update_message(const QString&) override {}
};

// Name forms the output file name, file is taken relative to the samples folder, and an empty
// label such as the box chart's x label is passed on as it is.
struct Example {
    const char* name;
    run::ChartKind kind;
    const char* file;
    const char* title;
    const char* xLabel;
    const char* yLabel;
};

const Example kExamples[] = {
    {"line", run::ChartKind::Line, "air_quality_hourly.csv", "Hourly air quality, January 2024",
     "Date", "Concentration (ug/m3)"},
    {"point", run::ChartKind::Point, "air_quality_hourly.csv", "Hourly air quality, January 2024",
     "Date", "Concentration (ug/m3)"},
    {"bar", run::ChartKind::Bar, "stations.csv", "Station means 2023", "Station", "ug/m3"},
    {"scatter", run::ChartKind::Scatter, "air_quality_hourly.csv", "PM2.5 against PM10",
     "PM10 (ug/m3)", "PM2.5 (ug/m3)"},
    {"histogram", run::ChartKind::Histogram, "air_quality_hourly.csv",
     "Distribution of hourly values", "Value", "Hours"},
    {"box", run::ChartKind::Box, "air_quality_hourly.csv", "Hourly values, January 2024", "",
     "Value"},
    // Files as exporters write them: Windows-1252 with semicolons and decimal commas, local
    // times with their UTC offsets, a column of years.
    {"spreadsheet_line", run::ChartKind::Line, "spreadsheet_semicolon.csv",
     "Kerbside station, 4-10 March 2024", "", "Concentration"},
    {"logger_line", run::ChartKind::Line, "logger_utc_offset.csv",
     "Logger across the change to summer time", "Time (UTC)", "Temperature (DEG_C) / RH (%)"},
    {"annual_line", run::ChartKind::Line, "annual_means.csv", "Annual means 1990-2023", "Year",
     "Concentration (ug/m3)"},
    {"annual_bar", run::ChartKind::Bar, "annual_means.csv", "Annual means 1990-2023", "Year",
     "Concentration (ug/m3)"},
    {"windrose", run::ChartKind::WindRose, "wind_hourly.csv", "Hourly wind, January 2024", "",
     "Wind speed (m/s)"},
};

// Width and height are in inches, matching the request's sizes, while dpi only affects saving.
struct Size {
    int widthIn, heightIn, dpi;
};

}  // namespace

int main(int argc, char** argv) {
    // Created before anything else, because chart text is measured and drawn with Qt's fonts.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <samples folder> <output folder>\n", argv[0]);
        return 2;
    }
    const QString samples = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    // Called once, before any chart is drawn.
    run::set_bold_chart_defaults();
    // A single canvas serves every example, so its axes are cleared after each size, whether the
    // chart succeeded or failed, to keep drawings from piling up.
    run::ChartCanvas canvas;
    QuietSink sink;
    int failures = 0;
    for (const Example& e : kExamples) {
        const bool rose = e.kind == run::ChartKind::WindRose;
        const std::vector<Size> sizes = rose ? std::vector<Size>{{8, 8, 100}, {8, 8, 1000}}
                                             : std::vector<Size>{{10, 5, 100}, {6, 4, 600}};
        for (const Size size : sizes) {
            // For example, output folder "o", entry "line" and size {10, 5, 100} give
            // "o/line_10x5_100dpi.jpg". The path is built outside the try so the error message can
            // name it.
            const QString path = QStringLiteral("%1/%2_%3x%4_%5dpi.jpg")
                                     .arg(out, e.name)
                                     .arg(size.widthIn)
                                     .arg(size.heightIn)
                                     .arg(size.dpi);
            try {
                run::InputTable t = run::read_input_table({samples + "/" + e.file});
                run::RunRequest request;
                request.X_size = size.widthIn;
                request.Y_size = size.heightIn;
                request.Plot_title = run::string_conveter_func(e.title);
                request.X_lab = run::string_conveter_func(e.xLabel);
                request.Y_lab = run::string_conveter_func(e.yLabel);
                run::ChartInputs in{t, request, {}, {}, canvas, sink};
                const run::DrawnChart drawn = run::chart_kind_row(e.kind).drawing->draw(in);
                chart::SaveOptions o;
                o.dpi = size.dpi;
                drawn.figure->save(path, o);
                // Clear is optional and runs only when the drawing provided it, after the file is
                // saved.
                if (drawn.clear) drawn.clear();
                std::printf("%s\n", qPrintable(path));
            } catch (const std::exception& ex) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(path), ex.what());
                ++failures;
            }
            canvas.ax->clear();
        }
    }
    // Exits with 0 only when every chart was saved, and with 1 otherwise.
    return failures == 0 ? 0 : 1;
}
