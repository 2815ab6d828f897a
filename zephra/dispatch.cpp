/*
 * Routes a one-call plot request to the drawing of its plot kind. plot_zephra picks the table path
 * or the array path. plot_zephra_df reads two numeric columns and hands them to plot_zephra_np.
 * plot_zephra_np finds the kind in D_KIND_PLOT, cleans the samples if asked, rejects `by`, runs
 * the kind function and adds a legend to wind roses. Each kind function reads the `ax` option
 * itself before the drawing gets the remaining options.
 */
#include "zephra/dispatch.h"

#include "zephra/cleaning.h"
#include "zephra/convenience.h"
#include "zephra/errors.h"

namespace zephra {

namespace {

// The area of the option `ax`, as a T. It stays the caller's: the pointer shares no
// ownership. Absent (or null): none.
template <class T>
std::shared_ptr<T> givenArea(Options& options, const char* wrongClass) {
    const std::optional<chart::Axes*> given = options.take<chart::Axes*>({opt::ax});
    if (!given || !*given) return nullptr;
    // A given area of the wrong class casts to null and becomes an InvalidValueError instead of
    // being drawn on. A null area was already treated as absent above.
    T* typed = dynamic_cast<T*>(*given);
    if (!typed) throw InvalidValueError(wrongClass);
    // The aliasing constructor with an empty owner gives a pointer that owns nothing, so dropping
    // it never deletes the area. The caller must keep the area alive while the result is used.
    return std::shared_ptr<T>(std::shared_ptr<void>(), typed);
}

using RoseFunction = std::shared_ptr<ZephraAxes> (*)(const std::vector<double>&,
                                                     const std::vector<double>&,
                                                     std::shared_ptr<ZephraAxes>,
                                                     std::optional<double>, Options);

// The rose function is a template argument, so each instantiation matches KindFunction and fits in
// D_KIND_PLOT as a plain pointer. Only "pdf" has fitted parameters, so these kinds return none.
template <RoseFunction draw>
ZephraPlot roseKind(const std::vector<double>& direction, const std::vector<double>& var,
                    std::optional<double> rmax, Options options) {
    std::shared_ptr<ZephraAxes> ax = givenArea<ZephraAxes>(options, msg::kAxNotZephraAxes);
    return {draw(direction, var, std::move(ax), rmax, std::move(options)), std::nullopt};
}

// Only the values are plotted; the directions are not needed.
ZephraPlot pdfKind(const std::vector<double>& /*direction*/, const std::vector<double>& var,
                   std::optional<double> rmax, Options options) {
    std::shared_ptr<WindAxes> ax = givenArea<WindAxes>(options, msg::kAxNotWindAxes);
    PdfBins bins;
    // A whole number means a class count and a list means the edges. If neither is given, `bins`
    // stays default-constructed.
    if (options.holds<int>({opt::bins}))
        bins = *options.take<int>({opt::bins});
    else if (auto edges = options.take<std::vector<double>>({opt::bins}))
        bins = std::move(*edges);
    // Options that are absent fall back to the library's kPdf defaults.
    const int Nx = options.take<int>({opt::Nx}).value_or(kPdfNx);
    const QString barColor = options.take<QString>({opt::bar_color}).value_or(kPdfBarColor);
    const QString plotColor = options.take<QString>({opt::plot_color}).value_or(kPdfPlotColor);
    const int Nbins = options.take<int>({opt::Nbins}).value_or(kPdfNbins);
    auto [area, params] =
        zppdf(var, bins, Nx, barColor, plotColor, Nbins, std::move(ax), rmax, std::move(options));
    return {std::move(area), params};
}

// The result refers into the table's column, so it is valid only while `df` lives. The kind is
// checked before numbers() is read.
const std::vector<double>& numbersOf(const table::Table& df, const std::string& name) {
    const table::Column& column = df.column(name);
    if (column.kind() != table::Kind::Numbers)
        throw InvalidValueError("column '" + name + "' does not hold numbers");
    return column.numbers();
}

}  // namespace

const std::array<KindPlot, 6> D_KIND_PLOT{{
    {"contour", &roseKind<&zpcontour>},
    {"contourf", &roseKind<&zpcontourf>},
    {"box", &roseKind<&zpbox>},
    {"bar", &roseKind<&zpbar>},
    {"pdf", &pdfKind},
    {"scatter", &roseKind<&zpscatter>},
}};

ZephraPlot plot_zephra_np(const std::vector<double>& direction, const std::vector<double>& var,
                          const std::string& kind, bool clean_flag,
                          const std::optional<std::string>& by, std::optional<double> rmax,
                          Options options) {
    const KindPlot* found = nullptr;
    // The loop has no break, but kind names are distinct, so at most one row matches. The
    // comparison is exact: "Contour" matches nothing and gives a GeneralError listing all six
    // kinds.
    for (const KindPlot& k : D_KIND_PLOT)
        if (kind == k.kind) found = &k;
    if (!found) {
        std::vector<std::string> kinds;
        for (const KindPlot& k : D_KIND_PLOT) kinds.emplace_back(k.kind);
        throw GeneralError(msg::unknownKindMessage(kind, kinds));
    }

    std::optional<Cleaned> cleaned;
    // Cleaning runs before the `by` check, so a cleaning error is reported first.
    if (clean_flag) cleaned = clean(direction, var);
    if (by) throw NotImplementedError(std::string(msg::kByNotSupported) + " " + msg::kIssueTracker);

    ZephraPlot result = found->plot(cleaned ? cleaned->direction : direction,
                                    cleaned ? cleaned->var : var, rmax, std::move(options));
    // Identity of the function pointer picks out "pdf", whose area is a WindAxes with no legend
    // step.
    if (found->plot != &pdfKind) result.rose()->set_legend();
    return result;
}

ZephraPlot plot_zephra_df(const table::Table& df, const std::string& kind,
                          const std::string& var_name, const std::string& direction_name,
                          const std::optional<std::string>& by, std::optional<double> rmax,
                          Options options) {
    const std::vector<double>& values = numbersOf(df, var_name);
    const std::vector<double>& directions = numbersOf(df, direction_name);
    // The table path always cleans.
    return plot_zephra_np(directions, values, kind, true, by, rmax, std::move(options));
}

ZephraPlot plot_zephra(DirectionsOrTable direction_or_df,
                       const std::optional<std::vector<double>>& var, const std::string& kind,
                       const std::string& var_name, const std::string& direction_name,
                       const std::optional<std::string>& by, std::optional<double> rmax,
                       Options options) {
    // An absent `var` selects the table path; a given `var` must come with directions.
    if (!var) {
        if (!direction_or_df.table()) throw InvalidValueError(msg::kDirectionsWithoutVar);
        return plot_zephra_df(*direction_or_df.table(), kind, var_name, direction_name, by, rmax,
                              std::move(options));
    }
    if (!direction_or_df.direction()) throw InvalidValueError(msg::kTableWithVar);
    return plot_zephra_np(*direction_or_df.direction(), *var, kind, true, by, rmax,
                          std::move(options));
}

}  // namespace zephra
