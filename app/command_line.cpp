/*
 * Turns the program's arguments into one chart run without a window. wants_window first decides
 * from the raw argv whether the window is meant. Otherwise run_command_line builds an off-screen
 * application and parses the options declared by Options. toRequest, windRoseOptions and their
 * helpers check each value and fill a run::RunRequest, stopping with a UsageError at the first
 * wrong one. The request then goes to a run::RunController, whose messages and progress reach
 * standard error through StderrSink. The exit code is 2 for wrong arguments, 1 for a failed run,
 * and 0 after the file is written or after help and version.
 */
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>
#include <cmath>
#include <cstdio>
#include <optional>

#include "app/progress_line.h"
#include "chart/style/color_maps.h"
#include "run/chart_canvas.h"
#include "run/chart_kind.h"
#include "run/column_choice.h"
#include "run/run_controller.h"
#include "run/run_failure.h"
#include "run/run_messages.h"

namespace app {

namespace {

// These are the inclusive ranges toRequest enforces. The error texts and the help quote the same
// bounds as literals, so a change here needs the same change there.
constexpr int kMinDpi = 100, kMaxDpi = 3000;
constexpr int kMinInches = 1, kMaxInches = 20;

// "Line, Point, ..., Histogram or WindRose": every kind's text, the last after "or".
QString kindList() {
    // With the texts Line, Point and Bar this gives "Line, Point or Bar". takeLast needs the list
    // to hold at least one kind text.
    QStringList texts = run::chart_kind_texts();
    const QString last = texts.takeLast();
    return texts.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

// The run's messages on standard error, one a line, at once (the window's pauses are for the
// eye), and with `progress` a bar below them on a terminal (ProgressLine). Quiet keeps only
// the failure.
class StderrSink : public run::MessageSink {
public:
    // The bar is enabled only when asked for, when not quiet, and when ProgressLine::isTerminal
    // reports stderr as a terminal. Redirected output therefore gets plain lines only.
    StderrSink(bool quiet, bool progress)
        : m_quiet(quiet), m_bar(stderr, progress && !quiet && ProgressLine::isTerminal(stderr)) {}
    void update_message(const QString& message) override {
        if (!m_quiet) line(message);
    }
    void note(const QString& text) override {
        if (!m_quiet) line(text);
    }
    void report_failure(const QString& message, const QString& reason) override {
        // Failures are printed even under quiet. An empty reason leaves the message alone;
        // otherwise the line reads "message: reason".
        line(reason.isEmpty() ? message : message + QStringLiteral(": ") + reason);
    }
    void progress(run::RunStage stage, double share) override { m_bar.show(stage, share); }
    /// One line, whatever names, cells and paths it holds.
    void line(const QString& text) { m_bar.line(run::without_controls(text)); }
    /// The run is over: the bar goes.
    void finish() { m_bar.clear(); }

private:
    bool m_quiet;
    ProgressLine m_bar;
};

// Declares every option with its help text and default. A default makes p.value return it when the
// option is absent, while isSet stays false. windRoseOptions and the --sectors and --columns
// checks rely on this to tell typed options from defaults.
struct Options {
    QCommandLineOption kind{{"k", "kind"},
                            "Chart kind: " + kindList() + " (any case).",
                            "kind",
                            run::chart_kind_text(run::ChartKind::Line)};
    QCommandLineOption title{{"t", "title"}, "Chart title (label markup applies).", "text"};
    QCommandLineOption xlabel{"xlabel", "X-axis label (label markup applies).", "text"};
    QCommandLineOption ylabel{"ylabel", "Y-axis label (label markup applies).", "text"};
    QCommandLineOption ymin{"ymin", "Lower y-limit; empty for none.", "number"};
    QCommandLineOption ymax{"ymax", "Upper y-limit; empty for none.", "number"};
    QCommandLineOption size{
        {"s", "size"}, "Figure width and height in whole inches, 1 to 20 each.", "W,H", "10,5"};
    QCommandLineOption dpi{
        {"d", "dpi"}, "Resolution in dots per inch, 100 to 3000.", "dots", "100"};
    QCommandLineOption xgrid{"xgrid", "X grid lines: on or off.", "on|off", "on"};
    QCommandLineOption ygrid{"ygrid", "Y grid lines: on or off.", "on|off", "on"};
    QCommandLineOption output{
        {"o", "output"},
        "Output file (.jpg, .jpeg, .png, .svg or .pdf), or a folder for a JPEG named as the "
        "window names it. Default: that name beside the input.",
        "path"};
    QCommandLineOption quiet{{"q", "quiet"}, "Print only errors."};
    QCommandLineOption columns{{"c", "columns"},
                               "The columns to draw, by header name or number (the first is 0), "
                               "separated by commas (a name holding one in double quotes): "
                               "direction and value for WindRose, x and y for Scatter, the series "
                               "or value columns for the others. Default: all, from column 1.",
                               "A,B,..."};
    // WindRose only.
    QCommandLineOption sectors{"sectors", "WindRose: number of direction sectors, 1 to 360.", "N",
                               "16"};
    QCommandLineOption bins{"bins",
                            "WindRose: number of value edges spread over the values, or the "
                            "edges themselves, increasing (0,2,4,6).",
                            "count|edges", "6"};
    QCommandLineOption calm{"calm",
                            "WindRose: values at or below this are calm, shown as a disc and "
                            "a percentage.",
                            "limit"};
    QCommandLineOption blowto{"blowto", "WindRose: count the wind where it blows to."};
    QCommandLineOption colormap{"colormap",
                                "WindRose: colour map of the value classes: jet (default), "
                                "viridis, cividis, plasma, inferno, magma, turbo, or a "
                                "ColorBrewer ramp (Blues, YlGnBu, YlOrRd, ...); NAME_r reverses "
                                "it.",
                                "name", "jet"};
    QCommandLineOption rmax{"rmax",
                            "WindRose: the radius of the outer ring in percent (beyond the calm "
                            "disc), the same for every rose, so that roses compare.",
                            "percent"};
    QCommandLineOption style{"style",
                             "WindRose: default (the window's rose) or report: the legend beside "
                             "the rose, rings on round percentages, the calm share written, the "
                             "resultant direction, a footnote, viridis.",
                             "default|report", "default"};
    QCommandLineOption by{"by",
                          "WindRose: one rose per season, month, year, weekday or hour of the "
                          "date-times in column 0, on one scale, in one image.",
                          "period"};
    QCommandLineOption table{"table",
                             "WindRose: also write the frequency table to this CSV file: a row "
                             "per direction, a column per value class, then Total, Count, Mean "
                             "and Max; a Calm row and a Total row.",
                             "path.csv"};
    QCommandLineOption tableValues{"table-values",
                                   "WindRose: the --table in percent of all samples counted, "
                                   "calms included (two decimals, adding up to 100.00), or in "
                                   "counts.",
                                   "percent|counts", "percent"};
    // Not for the command line: opens the window (wants_window).
    QCommandLineOption window{"window",
                              "Open the window instead, with the input chosen when one is "
                              "given; takes no other option."};

    // Registers each option with the parser. An option left out of this list is unknown to parse,
    // which then fails on it.
    void addTo(QCommandLineParser& p) const {
        for (const QCommandLineOption* o :
             {&kind,   &title,    &xlabel, &ylabel, &ymin,    &ymax,    &size,        &dpi,
              &xgrid,  &ygrid,    &output, &quiet,  &columns, &sectors, &bins,        &calm,
              &blowto, &colormap, &style,  &by,     &rmax,    &table,   &tableValues, &window})
            p.addOption(*o);
    }
};

// A wrong argument: the message from the run's table where one fits, and what was wrong.
struct UsageError {
    QString message;
    QString reason;
};

// The match ignores case but not spaces: "ON" and "Off" pass, " on" does not. Any other text gives
// no value.
std::optional<bool> onOff(const QString& text) {
    if (text.compare(QLatin1String("on"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QLatin1String("off"), Qt::CaseInsensitive) == 0) return false;
    return std::nullopt;
}

// Wraps a raw value in single quotes for the reason text, so an empty value or one with spaces
// stays visible.
QString quoted(const QString& text) {
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// A number that is finite, the whole text read.
std::optional<double> finiteNumber(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

// --sectors and --bins into `w`, or what is wrong with them.
std::optional<UsageError> sectorsAndBins(const QCommandLineParser& p, const Options& o,
                                         run::WindRoseOptions& w) {
    // Only a typed --sectors is applied; otherwise w keeps its own sector count. "16" gives 16,
    // while "0", "361" and "16.5" are refused.
    if (p.isSet(o.sectors)) {
        bool ok = false;
        const int n = p.value(o.sectors).trimmed().toInt(&ok);
        if (!ok || n < 1 || n > 360)
            return UsageError{QStringLiteral("Error!! Sectors are a whole number from 1 to 360"),
                              quoted(p.value(o.sectors))};
        w.sectors = n;
    }
    if (p.isSet(o.bins)) {
        const QString text = p.value(o.bins);
        bool isCount = false;
        // A text that reads as a whole number is a count; anything else is a list of edges. "6"
        // sets binCount to 6, while "0,2,4,6" fails toInt and becomes four edges. A single decimal
        // such as "2.5" therefore becomes one edge.
        const int count = text.trimmed().toInt(&isCount);
        const UsageError bad{QStringLiteral("Error!! Bins are a count from 1 to 100 or "
                                            "increasing value edges"),
                             quoted(text)};
        if (isCount) {
            if (count < 1 || count > 100) return bad;
            w.binCount = count;
        } else {
            // Each edge must be finite and above the one before it. "0,2,2" is refused at the
            // second 2, and so is an empty part, as in "0,,2".
            for (const QString& part : text.split(QLatin1Char(','))) {
                const std::optional<double> edge = finiteNumber(part);
                if (!edge || (!w.binEdges.empty() && *edge <= w.binEdges.back())) return bad;
                w.binEdges.push_back(*edge);
            }
        }
    }
    return std::nullopt;
}

// --table and --table-values into `w`, or what is wrong with them.
std::optional<UsageError> tableOptions(const QCommandLineParser& p, const Options& o,
                                       run::WindRoseOptions& w) {
    // The table path is copied even when empty. An empty w.table means no table, both for the
    // checks below and for run_command_line's closing lines.
    w.table = p.value(o.table);
    if (p.isSet(o.tableValues)) {
        const QString values = p.value(o.tableValues).trimmed();
        // The value text is checked before the --table dependency, so "--table-values x" without
        // --table reports the bad value.
        const bool counts = values.compare(QLatin1String("counts"), Qt::CaseInsensitive) == 0;
        if (!counts && values.compare(QLatin1String("percent"), Qt::CaseInsensitive) != 0)
            return UsageError{QStringLiteral("Error!! Table values are percent or counts"),
                              quoted(p.value(o.tableValues))};
        if (w.table.isEmpty())
            return UsageError{QStringLiteral("Error!! --table-values needs --table"),
                              quoted(p.value(o.tableValues))};
        w.tableCounts = counts;
    }
    // This needs w.by already set, which is why windRoseOptions fills --by before calling here.
    if (w.by && !w.table.isEmpty())
        return UsageError{QStringLiteral("Error!! --table writes the table of one rose"),
                          QStringLiteral("not with --by")};
    return std::nullopt;
}

// The wind-rose options into `r`, or what is wrong with them.
std::optional<UsageError> windRoseOptions(const QCommandLineParser& p, const Options& o,
                                          run::RunRequest& r) {
    // isSet ignores defaults. With no wind-rose option typed, the request keeps WindRoseOptions'
    // own values and any kind is accepted. "--sectors 16" with --kind Line is refused below, even
    // though 16 is the default.
    const bool any = p.isSet(o.sectors) || p.isSet(o.bins) || p.isSet(o.calm) ||
                     p.isSet(o.blowto) || p.isSet(o.colormap) || p.isSet(o.style) ||
                     p.isSet(o.by) || p.isSet(o.rmax) || p.isSet(o.table) || p.isSet(o.tableValues);
    if (!any) return std::nullopt;
    // Compares against the kind's own text. This works because toRequest has already normalised
    // the case of plot_type.
    if (r.plot_type != run::chart_kind_text(run::ChartKind::WindRose))
        return UsageError{QStringLiteral("Error!! Wind-rose options need --kind WindRose"),
                          QStringLiteral("--sectors, --bins, --calm, --blowto, --colormap, "
                                         "--style, --by, --rmax, --table and --table-values")};
    run::WindRoseOptions& w = r.wind;
    if (std::optional<UsageError> error = sectorsAndBins(p, o, w)) return error;
    if (p.isSet(o.calm)) {
        // Any finite number is accepted as the calm limit, zero and negatives included.
        w.calmLimit = finiteNumber(p.value(o.calm));
        if (!w.calmLimit)
            return UsageError{QStringLiteral("Error!! The calm limit is not a number"),
                              quoted(p.value(o.calm))};
    }
    if (p.isSet(o.rmax)) {
        // rmax must be finite and strictly positive; "0" and "-5" are refused.
        w.rmax = finiteNumber(p.value(o.rmax));
        if (!w.rmax || *w.rmax <= 0.0)
            return UsageError{QStringLiteral("Error!! The outer ring is a percentage above 0"),
                              quoted(p.value(o.rmax))};
    }
    w.blowto = p.isSet(o.blowto);
    if (p.isSet(o.colormap)) {
        QString name;
        // The request stores the name that namedColorMap writes back, not the typed text.
        if (!chart::namedColorMap(p.value(o.colormap), &name))
            return UsageError{QStringLiteral("Error!! Unknown colour map"),
                              quoted(p.value(o.colormap)) + QStringLiteral(" is not one of ") +
                                  chart::colorMapNames().join(QStringLiteral(", ")) +
                                  QStringLiteral(" (add _r to reverse one)")};
        w.colormap = name;
    }
    // Read even when --style is absent, in which case the option's default "default" applies. The
    // text is trimmed and lower-cased, so " Report" passes.
    const QString style = p.value(o.style).trimmed().toLower();
    if (style != QLatin1String("default") && style != QLatin1String("report"))
        return UsageError{QStringLiteral("Error!! The style is default or report"),
                          quoted(p.value(o.style))};
    w.report = style == QLatin1String("report");
    if (p.isSet(o.by)) {
        // period_from_text gets the trimmed text; an empty result means the period is unknown.
        w.by = zephra::period_from_text(p.value(o.by).trimmed());
        if (!w.by)
            return UsageError{QStringLiteral("Error!! Roses are by season, month, year, weekday "
                                             "or hour"),
                              quoted(p.value(o.by))};
    }
    // Called last because tableOptions checks --table against the --by just stored.
    return tableOptions(p, o, w);
}

// The entries of a list separated by commas, each trimmed; an entry in double quotes may hold
// commas (and a doubled quote for a quote). Nothing when an entry is empty or a quote is open.
std::optional<QStringList> commaList(const QString& text) {
    // Traced on `a, "b,c" ,d`. "a" is closed at the first comma and trimmed. The space before the
    // quote is dropped when the quote opens an entry, and "b,c" is kept verbatim. The space after
    // the closing quote is skipped, and "d" is closed at the end, giving a, b,c and d. `"a""b"`
    // gives a"b.
    QStringList entries;
    QString entry;
    bool quotedEntry = false, inQuotes = false;
    // close stores the entry, a quoted one untrimmed, and reports whether it was non-empty.
    // Callers stop at an empty entry, so "a,,b", a trailing comma, "" and an empty text all give
    // nothing.
    const auto close = [&]() {
        const QString e = quotedEntry ? entry : entry.trimmed();
        entries << e;
        entry.clear();
        quotedEntry = false;
        return !e.isEmpty();
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c != QLatin1Char('"'))
                entry += c;
            else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"'))
                entry += text[++i];
            else
                inQuotes = false;
        } else if (c == QLatin1Char('"') && entry.trimmed().isEmpty()) {
            // A quote opens a quoted entry only when nothing but spaces comes before it in the
            // entry. A quote later in a bare entry, as in ab"c, is kept as an ordinary character.
            entry.clear();
            inQuotes = quotedEntry = true;
        } else if (c == QLatin1Char(',')) {
            if (!close()) return std::nullopt;
        } else if (!quotedEntry || !c.isSpace()) {
            if (quotedEntry) return std::nullopt;  // text after the closing quote
            entry += c;
        }
    }
    // A quote still open at the end, as in `"a`, gives nothing.
    if (inQuotes || !close()) return std::nullopt;
    return entries;
}

// The run's request from the parsed arguments, or what is wrong with them.
std::optional<UsageError> toRequest(const QCommandLineParser& p, const Options& o,
                                    run::RunRequest& r) {
    // Exactly one positional argument is allowed. A pattern the shell has expanded arrives as
    // several arguments and is refused with a hint to quote it.
    const QStringList inputs = p.positionalArguments();
    if (inputs.size() != 1)
        return UsageError{QStringLiteral("Error!! Give one input file"),
                          inputs.isEmpty() ? QStringLiteral("none given")
                                           : QString::number(inputs.size()) +
                                                 QStringLiteral(" given (quote a pattern: "
                                                                "'data/*.csv')")};
    // The title, labels, limits and output are passed as typed, without checks here.
    r.File_Path = inputs.front();
    r.Plot_title = p.value(o.title);
    r.X_lab = p.value(o.xlabel);
    r.Y_lab = p.value(o.ylabel);
    r.y_min = p.value(o.ymin);
    r.y_max = p.value(o.ymax);
    r.output = p.value(o.output);
    // A name the command line makes itself never replaces a file.
    r.keep_existing = true;

    // Any case names a kind; another text goes to the run, which refuses it by name.
    r.plot_type = p.value(o.kind);
    // For example, "windrose" becomes the kind's own text. An unmatched text stays as typed, so
    // the error below can quote it.
    for (const QString& name : run::chart_kind_texts())
        if (r.plot_type.compare(name, Qt::CaseInsensitive) == 0) r.plot_type = name;
    if (!run::chart_kind_from_text(r.plot_type))
        return UsageError{run::message_text(run::Message::UnknownKind),
                          quoted(r.plot_type) + " is not one of " +
                              run::chart_kind_texts().join(QStringLiteral(", "))};

    bool ok = false;
    // The value is trimmed, so " 300" passes, while "300dpi" and "250.5" fail toInt. The request
    // gets the number reformatted, so "0300" is sent as "300".
    const int dpi = p.value(o.dpi).trimmed().toInt(&ok);
    if (!ok || dpi < kMinDpi || dpi > kMaxDpi)
        return UsageError{run::message_text(run::Message::BadResolution),
                          quoted(p.value(o.dpi)) + " is not from 100 to 3000"};
    r.res_dpi = QString::number(dpi);

    // The size must be exactly two comma-separated parts. "10" and "10,5,2" leave okW false and
    // are refused, as is "21,5" for being out of range.
    const QStringList wh = p.value(o.size).split(QLatin1Char(','));
    bool okW = false, okH = false;
    if (wh.size() == 2) {
        r.X_size = wh[0].trimmed().toInt(&okW);
        r.Y_size = wh[1].trimmed().toInt(&okH);
    }
    if (!okW || !okH || r.X_size < kMinInches || r.X_size > kMaxInches || r.Y_size < kMinInches ||
        r.Y_size > kMaxInches)
        return UsageError{run::message_text(run::Message::BadSize),
                          quoted(p.value(o.size)) + " is not W,H such as 10,5"};

    const std::optional<bool> xgrid = onOff(p.value(o.xgrid));
    const std::optional<bool> ygrid = onOff(p.value(o.ygrid));
    // Both grid values are read first. The error names the first bad one, --xgrid before --ygrid.
    if (!xgrid || !ygrid)
        return UsageError{QStringLiteral("Error!! Grid lines are on or off"),
                          quoted(p.value(!xgrid ? o.xgrid : o.ygrid)) + " for --" +
                              (!xgrid ? QStringLiteral("xgrid") : QStringLiteral("ygrid"))};
    r.X_grid = *xgrid;
    r.Y_grid = *ygrid;
    // Only a typed --columns is applied; otherwise r.columns stays empty, which the help describes
    // as all columns from column 1.
    if (p.isSet(o.columns)) {
        const std::optional<QStringList> columns = commaList(p.value(o.columns));
        if (!columns)
            return UsageError{QStringLiteral("Error!! Columns are names or numbers separated by "
                                             "commas"),
                              quoted(p.value(o.columns))};
        r.columns = *columns;
        // Dereferenced without a check because the kind was validated above.
        const run::ChartKind k = *run::chart_kind_from_text(r.plot_type);
        // check_column_count reports a wrong count by throwing RunFailure. The throw is turned
        // into a usage error here, so it exits with 2 like the other argument errors.
        try {
            run::check_column_count(k, static_cast<int>(r.columns.size()));
        } catch (const run::RunFailure& e) {
            return UsageError{e.message(), QString::fromStdString(e.reason())};
        }
    }
    // Called last because it compares against the normalised plot_type.
    return windRoseOptions(p, o, r);
}

// Qt's own notes below the level of an error: the one about a missing runtime folder (a
// desktop session's, absent under cron) says nothing about the chart and is dropped; --quiet
// drops the others too.
QtMessageHandler g_qtHandler = nullptr;
// Set from --quiet only after the arguments have been parsed, so notes during start-up and parsing
// are not silenced by it.
bool g_quietQt = false;

// Warnings, info and debug notes are dropped under quiet, or when they are the runtime-folder
// note. Everything else is passed on to the earlier handler when there is one.
void filterQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const bool mere = type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg;
    if (mere && (g_quietQt || (text.startsWith(QLatin1String("QStandardPaths: ")) &&
                               text.contains(QLatin1String("runtime")))))
        return;
    if (g_qtHandler) g_qtHandler(type, context, text);
}

// Writes the UTF-8 bytes and flushes, so help and version text reach stdout before the function
// returns.
void printTo(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

}  // namespace

// argc counts the program name, so a single argument makes this true.
bool has_command_line(int argc) {
    return argc > 1;
}

// With no arguments this gives true. `--window` gives true with an empty file, and `--window
// data.csv` or `data.csv --window` give true with an absolute file. `data.csv` alone, `--window
// -q` and `--window a.csv b.csv` give false. Only the first --window counts as the flag; a second
// one lands in rest and, starting with '-', gives false.
bool wants_window(int argc, char** argv, QString& file) {
    file.clear();
    if (!has_command_line(argc)) return true;
    const QString flag = QStringLiteral("--window");
    QStringList rest;
    bool asked = false;
    for (int i = 1; i < argc; ++i) {
        // Decoded with fromLocal8Bit, the same way run_command_line decodes the arguments it
        // parses.
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == flag && !asked)
            asked = true;
        else
            rest << arg;
    }
    if (!asked || rest.size() > 1) return false;
    if (rest.size() == 1) {
        if (rest.front().startsWith(QLatin1Char('-'))) return false;
        file = QFileInfo(rest.front()).absoluteFilePath();
    }
    return true;
}

int run_command_line(int argc, char** argv) {
    // No window and no display: the application object draws off-screen whatever the
    // environment names. It keeps pointers to these for its whole life.
    static char program[] = "korvane";
    static char platformFlag[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* appArgv[] = {program, platformFlag, offscreen, nullptr};
    static int appArgc = 3;
    // Installed before the application object is built, so notes from creating the off-screen
    // platform already pass through the filter. The earlier handler is kept for passing messages
    // on.
    g_qtHandler = qInstallMessageHandler(filterQtMessages);
    // Built from appArgv, not the real argv, so Qt itself never sees the user's arguments. Those
    // are parsed below from argv.
    QGuiApplication application(appArgc, appArgv);
    QCoreApplication::setApplicationName(QStringLiteral("korvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KORVANE_VERSION));

    QStringList arguments;
    // The program name stays at index 0, where parse expects it.
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Draws one chart from a CSV file, without a window, and exits: 0 after the file is "
        "written, 1 when the run fails, 2 when the arguments are wrong. Messages go to standard "
        "error, one a line; the last ones name the files written."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("input"),
                                 QStringLiteral("The CSV file, or a pattern of several to join "
                                                "(quote it: 'data/*.csv')."));
    const Options options;
    options.addTo(parser);

    // Usage errors are printed through this sink, which is never quiet and has no bar. --quiet is
    // not known before parsing, and a wrong argument has no progress to show.
    StderrSink sink(false, false);
    // parse reports failure instead of exiting itself, so unknown options and missing values get
    // exit code 2 and one line on stderr.
    if (!parser.parse(arguments)) {
        sink.line(QStringLiteral("Error!! ") + parser.errorText());
        return kExitUsage;
    }
    if (parser.isSet(help)) {
        printTo(stdout, parser.helpText());
        return kExitWritten;
    }
    if (parser.isSet(version)) {
        printTo(stdout, QStringLiteral("korvane %1\n").arg(QStringLiteral(KORVANE_VERSION)));
        return kExitWritten;
    }

    // A --window that reaches this point was not in a form wants_window accepts, so it is refused.
    if (parser.isSet(options.window)) {
        sink.report_failure(QStringLiteral("Error!! --window takes one input file at most"),
                            QStringLiteral("and no other option"));
        return kExitUsage;
    }

    run::RunRequest request;
    // toRequest stops at the first wrong argument, before the input file is opened.
    if (const std::optional<UsageError> error = toRequest(parser, options, request)) {
        sink.report_failure(error->message, error->reason);
        return kExitUsage;
    }

    g_quietQt = parser.isSet(options.quiet);
    // A second sink for the run: quiet if asked, with the bar where stderr is a terminal.
    StderrSink runSink(parser.isSet(options.quiet), true);
    run::ChartCanvas canvas;
    // The window's images are no concern of a run without the window.
    run::RunServices services =
        run::RunServices::system(&runSink, run::AssetFlags{true, true, true, true}, &canvas);
    services.open_folder = nullptr;
    services.ring_bell = nullptr;
    run::RunController controller(services);
    // The outcome carries either a failure or the path that was written.
    const run::RunOutcome outcome = controller.run_once(request);
    // The bar is cleared before the closing lines so they do not mix with it.
    runSink.finish();
    // A failure the run classes as a request error exits with 2, like an argument error; any other
    // failure exits with 1.
    if (outcome.failure) return run::is_request_error(*outcome.failure) ? kExitUsage : kExitFailed;
    if (!parser.isSet(options.quiet)) {
        // The paths are printed as absolute paths, and the table line appears only when --table
        // was given.
        runSink.line(QStringLiteral("Written: ") + QFileInfo(outcome.written).absoluteFilePath());
        if (!request.wind.table.isEmpty())
            runSink.line(QStringLiteral("Written: ") +
                         QFileInfo(request.wind.table).absoluteFilePath());
    }
    return kExitWritten;
}

}  // namespace app
