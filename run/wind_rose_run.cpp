#include "run/wind_rose_run.h"

#include <cstddef>
#include <vector>

#include "chart/style/styles.h"
#include "chart/text/math_text.h"
#include "run/run_failure.h"

namespace run {

namespace opt = zephra::opt;

namespace {

// What a wind rose cannot hold, in the order the rows are looked at.
struct LeftOut {
    std::size_t incomplete = 0;  // a missing value in some column
    std::size_t direction = 0;   // a direction outside 0 to 360 degrees
    std::size_t negative = 0;    // a value below 0
};

// Keeps the samples whose direction lies in 0..360 and whose value is 0 or more, in order;
// counts the others under the first reason that fits.
void keepPossibleSamples(std::vector<double>& direction, std::vector<double>& var, LeftOut& out) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < direction.size(); ++i) {
        if (!(direction[i] >= 0.0 && direction[i] <= 360.0)) {
            ++out.direction;
        } else if (!(var[i] >= 0.0)) {
            ++out.negative;
        } else {
            direction[kept] = direction[i];
            var[kept] = var[i];
            ++kept;
        }
    }
    direction.resize(kept);
    var.resize(kept);
}

// "12 rows left out: Speed (m/s) below 0", one line a reason.
void noteLeftOut(MessageSink& sink, std::size_t rows, const QString& why) {
    if (rows == 0) return;
    sink.note(QStringLiteral("%1 %2 left out: %3")
                  .arg(rows)
                  .arg(rows == 1 ? QStringLiteral("row") : QStringLiteral("rows"), why));
}

// A column's name as the notes write it: plain text, or what it stands for when it has none.
QString nameOf(const InputTable& t, std::size_t pos, const QString& fallback) {
    const QString name = chart::plainText(QString::fromStdString(t.column(pos).name())).trimmed();
    return name.isEmpty() ? fallback : name;
}

bool anyCounted(const zephra::ZephraAxes& ax) {
    if (ax.calm_count && *ax.calm_count > 0.0) return true;
    for (const std::vector<double>& row : ax._info.table)
        for (double c : row)
            if (c > 0.0) return true;
    return false;
}

}  // namespace

std::shared_ptr<zephra::ZephraAxes> draw_wind_rose(InputTable& t, const QString& Plot_title,
                                                   const QString& Y_lab, MessageSink& sink,
                                                   const WindRoseOptions& options) {
    if (t.columnCount() < 3) throw RunFailure(Message::WindRoseColumns);
    const QString directionName = nameOf(t, 1, QStringLiteral("direction"));
    const QString valueName = nameOf(t, 2, QStringLiteral("value"));
    LeftOut leftOut;
    const std::size_t rows = t.rowCount();
    t.dropMissingRows();
    leftOut.incomplete = rows - t.rowCount();
    if (t.rowCount() == 0) throw RunFailure(Message::NoData, "no row has a value in every column");
    // The two columns move out of the table, which is spent from here on. Samples no wind can
    // have (the -999 of a logger's missing reading, say) are left out before anything is
    // counted, so that they are neither a value bin nor calm nor part of the percentages.
    std::vector<double> direction = std::move(t.column(1).numbers());
    std::vector<double> var = std::move(t.column(2).numbers());
    keepPossibleSamples(direction, var, leftOut);
    noteLeftOut(sink, leftOut.incomplete, QStringLiteral("a value missing"));
    noteLeftOut(sink, leftOut.direction, directionName + QStringLiteral(" outside 0 to 360"));
    noteLeftOut(sink, leftOut.negative, valueName + QStringLiteral(" below 0"));
    if (direction.empty()) throw RunFailure(Message::NoData, "every row is left out");
    sink.update_message(message_text(Message::Plotting));

    std::shared_ptr<zephra::ZephraAxes> ax1 = zephra::ZephraAxes::from_ax();
    zephra::Options bar{{opt::normed, true}, {opt::opening, 0.8}, {opt::edgecolor, "white"}};
    if (options.sectors) bar.set(opt::nsector, *options.sectors);
    if (!options.binEdges.empty())
        bar.set(opt::bins, options.binEdges);
    else if (options.binCount)
        bar.set(opt::bins, *options.binCount);
    if (options.calmLimit) bar.set(opt::calm_limit, *options.calmLimit);
    if (options.blowto) bar.set(opt::blowto, true);
    if (!options.colormap.isEmpty()) bar.set(opt::cmap, options.colormap);
    ax1->bar(std::move(direction), std::move(var), std::move(bar));
    // Value edges above every value count nothing: an empty rose is no chart.
    if (!anyCounted(*ax1))
        throw RunFailure(Message::NoData, "no value reaches the first value edge");
    ax1->set_legend({{opt::title, Y_lab}});
    ax1->setThetaTickLabels({"E", "N-E", "N", "N-W", "W", "S-W", "S", "S-E"});
    ax1->setTitle(Plot_title, chart::textStyle(14, chart::FontWeight::Bold));
    return ax1;
}

}  // namespace run
