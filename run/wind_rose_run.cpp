#include "run/wind_rose_run.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "chart/style/styles.h"
#include "chart/text/math_text.h"
#include "run/run_failure.h"
#include "table/date_time.h"
#include "table/parse_error.h"
#include "zephra/frequency_table.h"
#include "zephra/rose_summary.h"

namespace run {

namespace opt = zephra::opt;

namespace {

// What a wind rose cannot hold, in the order the rows are looked at.
struct RowsLeftOut {
    std::size_t incomplete = 0;  // a missing value in some column
    std::size_t direction = 0;   // a direction outside 0 to 360 degrees
    std::size_t negative = 0;    // a value below 0
    std::size_t total() const { return incomplete + direction + negative; }
};

// The samples of a rose, with the date-times of column 0 when asked for and there.
struct WindSamples {
    std::vector<double> direction, var;
    std::vector<std::int64_t> times;  // empty when not asked for or not date-times
    QString notTimes;                 // why column 0 gave no date-times, when asked for
    RowsLeftOut leftOut;
};

// Keeps the samples whose direction lies in 0..360 and whose value is 0 or more, in order,
// with their date-times when there are; counts the others under the first reason that fits.
void keepPossibleSamples(WindSamples& s) {
    std::size_t kept = 0;
    const bool timed = !s.times.empty();
    for (std::size_t i = 0; i < s.direction.size(); ++i) {
        if (!(s.direction[i] >= 0.0 && s.direction[i] <= 360.0)) {
            ++s.leftOut.direction;
        } else if (!(s.var[i] >= 0.0)) {
            ++s.leftOut.negative;
        } else {
            s.direction[kept] = s.direction[i];
            s.var[kept] = s.var[i];
            if (timed) s.times[kept] = s.times[i];
            ++kept;
        }
    }
    s.direction.resize(kept);
    s.var.resize(kept);
    if (timed) s.times.resize(kept);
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

// Column 0 as date-times (every row has one by now), or why it holds none.
std::vector<std::int64_t> timesOf(table::Column& first, QString& why) {
    if (first.kind() == table::Kind::DateTimes) return std::move(first.dateTimes());
    if (first.kind() == table::Kind::Texts) {
        try {
            return std::move(table::parseDateTimes(first).dateTimes());
        } catch (const table::ParseError& e) {
            why = QString::fromStdString(e.what());
            return {};
        }
    }
    why = first.kind() == table::Kind::Numbers ? QStringLiteral("it holds numbers")
                                               : QStringLiteral("it was not read");
    return {};
}

// The rows of `t` as samples: rows with a missing value, a direction outside 0 to 360 or a
// value below 0 left out and noted, then "Plotting the data". The table is spent.
WindSamples takeSamples(InputTable& t, MessageSink& sink, bool withTimes) {
    if (t.columnCount() < 3) throw RunFailure(Message::WindRoseColumns);
    const QString directionName = nameOf(t, 1, QStringLiteral("direction"));
    const QString valueName = nameOf(t, 2, QStringLiteral("value"));
    WindSamples s;
    const std::size_t rows = t.rowCount();
    t.dropMissingRows();
    s.leftOut.incomplete = rows - t.rowCount();
    if (t.rowCount() == 0) throw RunFailure(Message::NoData, "no row has a value in every column");
    // The columns move out of the table, which is spent from here on. Samples no wind can
    // have (the -999 of a logger's missing reading, say) are left out before anything is
    // counted, so that they are neither a value bin nor calm nor part of the percentages.
    s.direction = std::move(t.column(1).numbers());
    s.var = std::move(t.column(2).numbers());
    if (withTimes) s.times = timesOf(t.column(0), s.notTimes);
    keepPossibleSamples(s);
    noteLeftOut(sink, s.leftOut.incomplete, QStringLiteral("a value missing"));
    noteLeftOut(sink, s.leftOut.direction, directionName + QStringLiteral(" outside 0 to 360"));
    noteLeftOut(sink, s.leftOut.negative, valueName + QStringLiteral(" below 0"));
    if (s.direction.empty()) throw RunFailure(Message::NoData, "every row is left out");
    sink.update_message(message_text(Message::Plotting));
    return s;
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

// --- the report style -------------------------------------------------------------------------

const QColor kCalmGrey(0xdd, 0xdd, 0xdd);
constexpr double kFootnotePt = 9.0;
constexpr const char* kReportColorMap = "viridis";

// "2023-01-01 00:00 to 2023-12-31 23:00": the first and the last date-time, without seconds
// that are all 0 and without times that are all midnight.
QString periodOf(const std::vector<std::int64_t>& times) {
    if (times.empty()) return {};
    const auto [lo, hi] = std::minmax_element(times.begin(), times.end());
    std::string a = table::formatDateTime(*lo), b = table::formatDateTime(*hi);
    const auto cut = [&](const char* tail) {
        const std::size_t n = std::char_traits<char>::length(tail);
        if (a.size() > n && b.size() > n && a.compare(a.size() - n, n, tail) == 0 &&
            b.compare(b.size() - n, n, tail) == 0) {
            a.resize(a.size() - n);
            b.resize(b.size() - n);
        }
    };
    cut(":00");
    cut(" 00:00");
    return QString::fromStdString(a == b ? a : a + " to " + b);
}

// The wedges' options: the window's, with the command line's changes and the report's.
zephra::Options drawingOptions(const WindRoseOptions& options) {
    zephra::Options bar{{opt::normed, true}, {opt::opening, 0.8}, {opt::edgecolor, "white"}};
    if (options.sectors) bar.set(opt::nsector, *options.sectors);
    if (!options.binEdges.empty())
        bar.set(opt::bins, options.binEdges);
    else if (options.binCount)
        bar.set(opt::bins, *options.binCount);
    if (options.calmLimit) bar.set(opt::calm_limit, *options.calmLimit);
    if (options.blowto) bar.set(opt::blowto, true);
    if (!options.colormap.isEmpty())
        bar.set(opt::cmap, options.colormap);
    else if (options.report)
        bar.set(opt::cmap, kReportColorMap);
    if (options.report) {
        bar.set(opt::calm_in_total, true);
        bar.set(opt::calm_color, kCalmGrey);
        bar.set(opt::calm_label, true);
        bar.set(opt::resultant, true);
    }
    return bar;
}

// The plot area's options of the report style.
zephra::Options areaOptions(const WindRoseOptions& options) {
    if (!options.report) return {};
    return {{opt::ring_steps, "round"},
            {opt::ring_units, "%"},
            {opt::ring_halo, QColor(Qt::white)},
            {opt::radii_angle, "emptiest"}};
}

// The legend's options: titled with the y-label; beside the rose for a report.
zephra::Options legendOptions(const WindRoseOptions& options, const QString& Y_lab) {
    zephra::Options legend{{opt::title, Y_lab}};
    if (options.report) {
        legend.set(opt::loc, "outside right");
        legend.set(opt::framealpha, 1.0);
        legend.set(opt::calm_entry, unit_of(Y_lab));
    }
    return legend;
}

zephra::FootnoteFacts footnoteFacts(const WindSamples& s, const QString& Y_lab) {
    zephra::FootnoteFacts facts;
    facts.period = periodOf(s.times);
    facts.leftOut = s.leftOut.total();
    facts.units = unit_of(Y_lab);
    return facts;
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
    const QString valueUnit = t.columnCount() >= 3
                                  ? unit_of(unicodeText(QString::fromStdString(t.column(2).name())))
                                  : QString();
    WindSamples s = takeSamples(t, sink, options.report);
    const zephra::FootnoteFacts facts = footnoteFacts(s, Y_lab);

    std::shared_ptr<zephra::ZephraAxes> ax1 =
        zephra::ZephraAxes::from_ax({}, {}, options.rmax, {}, {}, areaOptions(options));
    ax1->bar(s.direction, s.var, drawingOptions(options));
    // Value edges above every value count nothing: an empty rose is no chart.
    if (!anyCounted(*ax1))
        throw RunFailure(Message::NoData, "no value reaches the first value edge");
    noteCut(*ax1, options.rmax, sink);
    if (table) {
        zephra::TableShape shape = zephra::table_shape(*ax1);
        shape.calm_limit = options.calmLimit;
        shape.blowto = options.blowto;
        shape.values =
            options.tableCounts ? zephra::TableValues::Counts : zephra::TableValues::Percent;
        shape.units = valueUnit.toStdString();
        *table = zephra::frequency_table(s.direction, s.var, shape);
    }
    ax1->set_legend(legendOptions(options, Y_lab));
    ax1->setTitle(Plot_title, chart::textStyle(14, chart::FontWeight::Bold));
    if (options.report)
        ax1->set_footnote({{opt::text, zephra::footnoteText(ax1->summary, facts)},
                           {opt::fontsize, kFootnotePt},
                           {opt::fontweight, "normal"}});
    return ax1;
}

zephra::ZephraGrid draw_wind_rose_grid(InputTable& t, const QString& Plot_title,
                                       const QString& Y_lab, MessageSink& sink,
                                       const WindRoseOptions& options) {
    const zephra::Period period = options.by.value_or(zephra::Period::Month);
    const QString periodName = zephra::period_texts()[static_cast<std::size_t>(period)];
    // Rows are checked before any is dropped: a bad column 0 is named, not counted away.
    if (t.columnCount() >= 3 && t.column(0).kind() == table::Kind::Numbers)
        throw RunFailure(Message::NotDateTime, "--by " + periodName.toStdString() +
                                                   " needs date-times in column 0, which holds "
                                                   "numbers");
    WindSamples s = takeSamples(t, sink, true);
    if (s.times.empty() && !s.direction.empty())
        throw RunFailure(Message::NotDateTime,
                         "--by " + periodName.toStdString() +
                             " needs date-times in column 0: " + s.notTimes.toStdString());

    zephra::GridPlan plan;
    plan.area = areaOptions(options);
    if (options.rmax) plan.area.set(opt::rmax, *options.rmax);
    plan.drawing = drawingOptions(options);
    plan.legend = legendOptions(options, Y_lab);
    plan.title = Plot_title;
    if (options.report) {
        zephra::RoseSummary all = zephra::summarise(s.var);
        all.blowto = options.blowto;
        all.resultant = zephra::resultantDirection(s.direction, s.var);
        if (options.calmLimit) {
            const auto calms = std::count_if(s.var.begin(), s.var.end(),
                                             [&](double v) { return !(v > *options.calmLimit); });
            all.calmLimit = options.calmLimit;
            all.calmShare = 100.0 * static_cast<double>(calms) / static_cast<double>(s.var.size());
        }
        plan.footnote = zephra::footnoteText(all, footnoteFacts(s, Y_lab));
    }
    std::vector<zephra::RoseGroup> groups =
        zephra::group_by_period(s.times, s.direction, s.var, period);
    s = WindSamples{};  // the groups hold the samples now, and then the roses
    zephra::ZephraGrid grid = zephra::plot_zephra_grid(std::move(groups), std::move(plan));
    if (std::none_of(grid.roses.begin(), grid.roses.end(),
                     [](const auto& ax) { return anyCounted(*ax); }))
        throw RunFailure(Message::NoData, "no value reaches the first value edge");
    return grid;
}

}  // namespace run
