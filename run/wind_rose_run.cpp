#include "run/wind_rose_run.h"

#include <cstddef>
#include <vector>

#include "chart/style/styles.h"
#include "chart/text/math_text.h"
#include "run/run_failure.h"
#include "zephra/frequency_table.h"

namespace run {

namespace opt = zephra::opt;

namespace {

// What a wind rose cannot hold, in the order the rows are looked at.
struct RowsLeftOut {
    std::size_t incomplete = 0;  // a missing value in some column
    std::size_t direction = 0;   // a direction outside 0 to 360 degrees
    std::size_t negative = 0;    // a value below 0
};

// Keeps the samples whose direction lies in 0..360 and whose value is 0 or more, in order;
// counts the others under the first reason that fits.
void keepPossibleSamples(std::vector<double>& direction, std::vector<double>& var, RowsLeftOut& out) {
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

// The label notation as plain text for a file: superscript digits and signs as their Unicode
// forms (m$\mathregular{^{3}}$ gives "m³"), anything else on the line.
QString unicodeText(const QString& typeset) {
    static const QString kDigits =
        QStringLiteral("\u2070\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078\u2079");
    QString out;
    for (const chart::TextRun& run : chart::parseMathText(typeset)) {
        if (run.script != chart::Script::Sup) {
            out += run.text;
            continue;
        }
        for (const QChar c : run.text) {
            if (c.isDigit() && c.unicode() < 128)
                out += kDigits[c.unicode() - '0'];
            else if (c == QLatin1Char('-'))
                out += QChar(0x207b);
            else if (c == QLatin1Char('+'))
                out += QChar(0x207a);
            else
                out += c;
        }
    }
    return out.simplified();
}

// A fixed outer ring cuts the sectors that reach past it: the note says how many.
void noteCut(const zephra::ZephraAxes& ax, std::optional<double> rmax, MessageSink& sink) {
    if (!rmax || ax._info.table.empty()) return;
    const std::size_t sectors = ax._info.table.front().size();
    std::size_t cut = 0;
    for (std::size_t j = 0; j < sectors; ++j) {
        double total = 0.0;
        for (const std::vector<double>& row : ax._info.table) total += row[j];
        cut += total > *rmax;
    }
    if (cut > 0)
        sink.note(QStringLiteral("%1 of %2 sectors reach past the outer ring at %3 %: they are "
                                 "cut there")
                      .arg(cut)
                      .arg(sectors)
                      .arg(*rmax));
}

}  // namespace

QString unit_of(const QString& nameIn) {
    const QString name = nameIn.trimmed();
    if (name.isEmpty()) return {};
    const QChar close = name.back();
    const QChar open = close == QLatin1Char(')')   ? QLatin1Char('(')
                       : close == QLatin1Char(']') ? QLatin1Char('[')
                                                   : QChar();
    if (open.isNull()) return {};
    const int start = name.lastIndexOf(open);
    return start < 0 ? QString() : name.mid(start + 1, name.size() - start - 2).trimmed();
}

std::shared_ptr<zephra::ZephraAxes> draw_wind_rose(InputTable& t, const QString& Plot_title,
                                                   const QString& Y_lab, MessageSink& sink,
                                                   const WindRoseOptions& options,
                                                   std::string* table) {
    if (t.columnCount() < 3) throw RunFailure(Message::WindRoseColumns);
    const QString directionName = nameOf(t, 1, QStringLiteral("direction"));
    const QString valueName = nameOf(t, 2, QStringLiteral("value"));
    RowsLeftOut leftOut;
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

    std::shared_ptr<zephra::ZephraAxes> ax1 = zephra::ZephraAxes::from_ax({}, {}, options.rmax);
    zephra::Options bar{{opt::normed, true}, {opt::opening, 0.8}, {opt::edgecolor, "white"}};
    if (options.sectors) bar.set(opt::nsector, *options.sectors);
    if (!options.binEdges.empty())
        bar.set(opt::bins, options.binEdges);
    else if (options.binCount)
        bar.set(opt::bins, *options.binCount);
    if (options.calmLimit) bar.set(opt::calm_limit, *options.calmLimit);
    if (options.blowto) bar.set(opt::blowto, true);
    if (!options.colormap.isEmpty()) bar.set(opt::cmap, options.colormap);
    if (table)  // the samples are still wanted: the rose gets a copy
        ax1->bar(direction, var, std::move(bar));
    else
        ax1->bar(std::move(direction), std::move(var), std::move(bar));
    // Value edges above every value count nothing: an empty rose is no chart.
    if (!anyCounted(*ax1))
        throw RunFailure(Message::NoData, "no value reaches the first value edge");
    noteCut(*ax1, options.rmax, sink);
    if (table) {
        zephra::TableSpec spec = zephra::table_spec(*ax1);
        spec.calm_limit = options.calmLimit;
        spec.blowto = options.blowto;
        spec.values =
            options.tableCounts ? zephra::TableValues::Counts : zephra::TableValues::Percent;
        spec.units = unit_of(unicodeText(QString::fromStdString(t.column(2).name()))).toStdString();
        *table = zephra::frequency_table(direction, var, spec);
    }
    ax1->set_legend({{opt::title, Y_lab}});
    ax1->setThetaTickLabels({"E", "N-E", "N", "N-W", "W", "S-W", "S", "S-E"});
    ax1->setTitle(Plot_title, chart::textStyle(14, chart::FontWeight::Bold));
    return ax1;
}

}  // namespace run
