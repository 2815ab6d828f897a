// Draws the charts that test the layout (many series, long names, tiny and huge figures,
// long titles, a single row) through the run's Cartesian step, at each dpi given:
//
//   gallery_layout DIR [DPI...]      (default 100 and 1000)
//
// Images are named <case>_<dpi>.jpg; the same case at two resolutions should be the same
// picture scaled.
#include <QDir>
#include <QGuiApplication>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "quiet_sink.h"
#include "run/cartesian_chart.h"
#include "run/input_table.h"

namespace {

// Output folder from argv[1]; writeCsv and draw both build their paths under it.
QString g_dir;

// A CSV of `rows` rows: column 0 from `first`, then `cols` columns from `value`.
QString writeCsv(const QString& name, const QStringList& header, int rows,
                 const std::function<QString(int)>& first,
                 const std::function<double(int row, int col)>& value) {
    const QString path = g_dir + "/" + name + ".csv";
    FILE* f = std::fopen(qPrintable(path), "wb");
    // If the file cannot be opened, the path is returned with nothing written.
    if (!f) return path;
    std::fprintf(f, "%s\n", qPrintable(header.join(',')));
    for (int r = 0; r < rows; ++r) {
        QString line = first(r);
        // Column 0 comes from first(r). value is called with c − 1, so the first data column is
        // index 0.
        for (int c = 1; c < header.size(); ++c) {
            const double v = value(r, c - 1);
            line += ',';
            // A non-finite value leaves its cell empty after the comma, so NaN in the first data
            // column gives "...:00,,23.10". Finite values print with two decimals, 23.456 as
            // "23.46".
            if (std::isfinite(v)) line += QString::number(v, 'f', 2);
        }
        std::fprintf(f, "%s\n", qPrintable(line));
    }
    std::fclose(f);
    return path;
}

QString hourly(int r) {
    // Row r becomes day 1 + r/24 at hour r % 24, both zero-padded. r = 25 gives day 02 at 01:00,
    // and the 240-row files span ten days.
    const int day = 1 + r / 24, hour = r % 24;
    return QString("2024-03-%1 %2:00").arg(day, 2, 10, QChar('0')).arg(hour, 2, 10, QChar('0'));
}

double wave(int r, int c) {
    // Each column is lifted by 3·c so the series sit apart, and two sines of different rates vary
    // it. At r = 0, c = 0 the value is 20.
    return 20 + 3 * c + 8 * std::sin(r * 0.13 + c * 0.7) + 3 * std::sin(r * 0.71 + c);
}

QStringList seriesHeader(const QString& first, int n, const QString& stem) {
    // ("Date", 2, "PM10 S") gives Date, PM10 S 1, PM10 S 2.
    QStringList h{first};
    for (int i = 0; i < n; ++i) h << QString("%1 %2").arg(stem).arg(i + 1);
    return h;
}

// One image setup. draw compares kind by address with run::kBoxChart and truncates wIn and hIn to
// int.
struct Case {
    QString name;
    const run::CartesianKind* kind;
    double wIn, hIn;
    QString csv;
    QString title = "Concentrations";
    QString yLabel = "Concentration (µg/m$\\mathregular{^{3}}$)";
};

// For each dpi the CSV is read again into a fresh canvas, so one failing resolution does not
// affect the next. An exception is printed to stdout with the case name and the loop goes on.
void draw(const Case& c, const std::vector<double>& dpis) {
    bench::QuietSink sink;
    for (double dpi : dpis) {
        run::ChartCanvas canvas;
        try {
            run::InputTable t = run::read_input_table({c.csv});
            run::ChartSettings s;
            s.X_size = static_cast<int>(c.wIn);
            s.Y_size = static_cast<int>(c.hIn);
            s.Plot_title = c.title;
            // Box charts get "Variable" on the x axis and every other kind gets "Date".
            s.X_lab = c.kind == &run::kBoxChart ? "Variable" : "Date";
            s.Y_lab = c.yLabel;
            run::draw_cartesian_chart(*c.kind, t, s, canvas, sink);
            // Case line25_10x5 at 1000 dpi, for example, writes line25_10x5_1000.jpg.
            const QString path = QString("%1/%2_%3.jpg").arg(g_dir, c.name).arg(dpi);
            canvas.fig->save(path, chart::SaveOptions{dpi});
            std::printf("%s\n", qPrintable(path));
        } catch (const std::exception& e) {
            std::printf("%s: %s\n", qPrintable(c.name), e.what());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Set before QGuiApplication is built, so Qt uses the offscreen platform and needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    run::set_bold_chart_defaults();
    if (argc < 2) {
        std::fprintf(stderr, "usage: gallery_layout DIR [DPI...]\n");
        return 2;
    }
    g_dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_dir);
    std::vector<double> dpis;
    for (int i = 2; i < argc; ++i) dpis.push_back(std::atof(argv[i]));
    if (dpis.empty()) dpis = {100, 1000};

    std::vector<Case> cases;
    const struct {
        const char* tag;
        double w, h;
    } sizes[] = {{"10x5", 10, 5}, {"20x1", 20, 1}, {"1x20", 1, 20}, {"1x1", 1, 1}};
    // Files of 25 and 40 series with 240 hourly rows, each drawn as a line and a histogram at the
    // four sizes: 16 cases.
    for (int n : {25, 40}) {
        const QString lines = writeCsv(QString("series%1").arg(n),
                                       seriesHeader("Date", n, "PM10 S"), 240, hourly, wave);
        for (const auto& sz : sizes) {
            cases.push_back(
                {QString("line%1_%2").arg(n).arg(sz.tag), &run::kLineChart, sz.w, sz.h, lines});
            cases.push_back({QString("hist%1_%2").arg(n).arg(sz.tag), &run::kHistogramChart, sz.w,
                             sz.h, lines});
        }
    }
    auto station = [](int r) {
        return QString("Monitoring station number %1 at the river").arg(r);
    };
    for (int n : {3, 6, 30, 300}) {
        const QString csv =
            writeCsv(QString("stations%1").arg(n), {"Station", "PM10", "PM2.5", "NO2"}, n, station,
                     [](int r, int c) { return 10 + 5 * c + (r * 7 % 13); });
        cases.push_back({QString("bar%1_10x5").arg(n), &run::kBarChart, 10, 5, csv});
        // The 3 by 3 size is drawn only for the three- and six-station files.
        if (n <= 6) cases.push_back({QString("bar%1_3x3").arg(n), &run::kBarChart, 3, 3, csv});
    }
    const QStringList vars{"PM10", "PM2.5", "NO2", "O3", "CO", "SO2", "NOx", "Temp", "RH", "WS"};
    for (int n : {1, 7, 20}) {
        QStringList h{"Date"};
        for (int i = 0; i < n; ++i)
            h << (i < vars.size() ? vars[i] : QString("%1 %2").arg(vars[i % vars.size()]).arg(i));
        const QString csv = writeCsv(QString("box%1").arg(n), h, 200, hourly, wave);
        for (double s : {3.0, 10.0})
            cases.push_back({QString("box%1_%2x%3").arg(n).arg(s).arg(s == 3 ? 3 : 5),
                             &run::kBoxChart, s, s == 3 ? 3.0 : 5.0, csv});
    }
    const QString two = writeCsv("two", {"Date", "PM10", "NO2"}, 72, hourly, [](int r, int c) {
        // Rows 30 and 32 of the first data column are left blank. The shift by −25 makes values
        // negative: that column's wave lies between about 9 and 31, so it becomes about −16 to 6.
        return (r == 30 || r == 32) && c == 0 ? std::nan("") : wave(r, c) - 25;
    });
    Case longTitle{"title150_6x4", &run::kLineChart, 6, 4, two};
    longTitle.title =
        "Hourly concentrations of particulate matter and nitrogen dioxide measured at the "
        "monitoring stations along the river during the first days of March 2024";
    cases.push_back(longTitle);
    Case longLabel{"ylabel_3x3", &run::kLineChart, 3, 3, two};
    longLabel.yLabel =
        "Hourly mean concentration of particulate matter and nitrogen dioxide "
        "(µg/m$\\mathregular{^{3}}$)";
    cases.push_back(longLabel);
    cases.push_back({"negative_line_6x4", &run::kLineChart, 6, 4, two});
    const QString one =
        writeCsv("onerow", {"Date", "PM10", "NO2"}, 1, hourly, [](int, int c) { return 5.0 + c; });
    cases.push_back({"onerow_line_6x4", &run::kLineChart, 6, 4, one});
    cases.push_back({"onerow_hist_6x4", &run::kHistogramChart, 6, 4, one});
    cases.push_back({"onerow_box_6x4", &run::kBoxChart, 6, 4, one});
    // The exit code is 0 even when cases failed; failures show only in the printed lines.
    for (const Case& c : cases) draw(c, dpis);
    return 0;
}
