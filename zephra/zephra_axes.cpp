/*
 * A wind-rose plot area built on a polar area laid out as a compass. The constructor takes its
 * options and then clears the area. draw() runs the fixed sequence _init_plot, takeModeStyle,
 * _calm_circle, modeArtists, _update and _mark_resultant. The histogram, calm count, summary and
 * calm look stored by _init_plot are read later by the rings, the legend and the footnote.
 * initialise() registers the class with the chart layer as a projection.
 */
#include "zephra/zephra_axes.h"

#include <cmath>
#include <mutex>
#include <string>
#include <utility>

#include "chart/axes/projection_registry.h"
#include "chart/style/styles.h"
#include "zephra/constants.h"
#include "zephra/errors.h"
#include "zephra/plot_prep.h"

namespace zephra {

namespace {

// The labels pair by position with kThetaAngles: E at 0 degrees, N at 90, going counter-clockwise.
const QStringList kCompassLabels{"E", "N-E", "N", "N-W", "W", "S-W", "S", "S-E"};
const std::vector<double> kThetaAngles{0, 45, 90, 135, 180, 225, 270, 315};
constexpr double kLegendEntryPt = 8.0;
constexpr double kLegendBorderPad = -0.1;

}  // namespace

ZephraAxes::ZephraAxes(QRectF rect, Options options) : chart::PolarAxes(rect) {
    m_rmax = options.take<double>({opt::rmax});
    m_thetaLabels = options.take<QStringList>({opt::theta_labels}).value_or(kCompassLabels);
    takeRingSettings(options, m_rings);
    takeLabelAngle(options, opt::radii_angle, m_rings);
    // Each known option has been taken out above, so anything left over throws.
    options.expectEmpty("a wind-rose plot area");
    setEqualAspect(true);
    cla();
}

std::shared_ptr<ZephraAxes> ZephraAxes::from_ax(std::shared_ptr<ZephraAxes> ax,
                                                std::shared_ptr<chart::Figure> fig,
                                                std::optional<double> rmax,
                                                std::optional<QStringList> theta_labels,
                                                std::optional<QRectF> rect, Options options) {
    if (ax) return ax;
    // A new figure gets white for both of its colours.
    if (!fig)
        fig = chart::newFigure(FIGSIZE_DEFAULT[0], FIGSIZE_DEFAULT[1], DPI_DEFAULT, Qt::white,
                               Qt::white);
    // Explicit arguments overwrite the same options given in `options`.
    if (rmax) options.set(opt::rmax, *rmax);
    if (theta_labels) options.set(opt::theta_labels, *theta_labels);
    ZephraAxes& made =
        fig->addAxes<ZephraAxes>(rect.value_or(QRectF(0.1, 0.1, 0.8, 0.8)), std::move(options));
    // Held weakly, because the figure owns the area.
    made.m_figure = fig;
    return std::shared_ptr<ZephraAxes>(std::move(fig), &made);
}

void ZephraAxes::clear() {
    // Only the drawing state is reset here; m_rmax, m_thetaLabels and m_rings survive a clear.
    chart::PolarAxes::clear();
    m_thetaAngles = kThetaAngles;
    setThetaGrid(m_thetaAngles, m_thetaLabels);
    _info = SectorHistogram{};
    patches_list.clear();
    calm_count.reset();
    summary = RoseSummary{};
    m_calmLook = CalmLook{};
    m_legendHandles.clear();
}

std::vector<QColor> ZephraAxes::_colors(const ColorMap& cmap, int n) {
    return colorsFromMap(cmap, n);
}

// --- the radial scale -----------------------------------------------------------------------

void ZephraAxes::set_rings(Options options) {
    takeRingSettings(options, m_rings);
    options.expectEmpty("the rings");
    set_radii_angle();
}

void ZephraAxes::set_rmax(double rmax) {
    // The negated comparison also refuses NaN.
    if (!(rmax >= 0) || !std::isfinite(rmax)) throw InvalidValueError(msg::kRmax);
    m_rmax = rmax;
    // A value of 0 leaves the scale alone, and the next _update() works out rmax.
    if (rmax > 0) _update();
}

void ZephraAxes::set_radii_angle(Options options) {
    discard(options, {opt::labels});
    takeLabelAngle(options, opt::angle, m_rings);
    // Resolves the label angle against the current table, for example when "emptiest" was chosen.
    m_rings.labelAngleDeg = labelAngle(m_rings, _info.table);
    if (m_rings.halo) options.setDefault({opt::halo}, *m_rings.halo);
    // An absent or non-positive calm count is treated as no calm disc.
    const double calms = calm_count && *calm_count > 0.0 ? *calm_count : 0.0;
    const RadialGrid grid = ringGrid(m_rings, rmax(), calms, m_rmax.value_or(0.0));
    QStringList labels;
    for (const std::string& l : grid.labels) labels << QString::fromStdString(l);
    setRadialGrid(grid.radii, labels, m_rings.labelAngleDeg, toChart(options, "ring labels"));
}

void ZephraAxes::_update() {
    // Once rmax has been worked out it is stored, so later drawings reuse it until set_rmax(0).
    if (!m_rmax || *m_rmax == 0.0) m_rmax = workedOutRmax(m_rings, _info.table);
    // The stacks start at the calm disc's radius, so the outer radius adds the calm count to rmax.
    setRmax(*m_rmax + calm_count.value_or(0.0));
    set_radii_angle();
}

// --- the legend and the footnote ------------------------------------------------------------

chart::Legend& ZephraAxes::legend(Options options) {
    // The entries take their own options first; attachRoseLegend() receives only what remains.
    const LegendEntries entries = legend_entries(options);
    return attachRoseLegend(*this, entries, std::move(options), m_legendHandles);
}

chart::Legend& ZephraAxes::set_legend(Options options) {
    options.setDefault({opt::borderaxespad}, kLegendBorderPad);
    chart::Legend& made = legend(std::move(options));
    made.setFontSize(kLegendEntryPt);
    return made;
}

LegendEntries ZephraAxes::legend_entries(Options& options) const {
    return roseLegendEntries(patches_list, _info.bins,
                             CalmEntry{summary.calmLimit, calmColor(m_calmLook)}, options);
}

void ZephraAxes::set_footnote(Options options) {
    std::optional<QString> text = options.take<QString>({opt::text});
    FootnoteFacts facts;
    facts.period = options.take<QString>({opt::period}).value_or(QString());
    if (auto rows = options.take<int>({opt::left_out})) {
        // A negative count is refused before the cast to an unsigned size.
        if (*rows < 0) throw InvalidValueError(msg::kLeftOut);
        facts.leftOut = static_cast<std::size_t>(*rows);
    }
    facts.units = options.take<QString>({opt::units}).value_or(QString());
    chart::Options style = toChart(options, "a footnote");
    // The text style is read before expectEmpty(), so only options the style did not use throw.
    const chart::TextStyle textStyle = chart::textStyleFrom(style);
    style.expectEmpty("a footnote");
    // A given text wins over the generated one, even when it is empty.
    setFootnote(text.value_or(footnoteText(summary, facts)), textStyle);
}

// --- drawing --------------------------------------------------------------------------------

RosePlan ZephraAxes::_init_plot(const std::vector<double>& direction,
                                const std::vector<double>& var, Options options) {
    RosePlan plan = planRose(direction, var, std::move(options));
    _info = plan.histogram;
    // A drawing without a calm count keeps the previous one; only cla() resets it.
    if (plan.calm_count) calm_count = plan.calm_count;
    summary = plan.summary;
    m_calmLook = plan.calmLook;
    return plan;
}

double ZephraAxes::_calm_circle() {
    addAll(calmArtists(calm_count.value_or(0.0), m_calmLook));
    // Stacking starts at this radius, which is 0 when there are no calms.
    return calm_count.value_or(0.0);
}

void ZephraAxes::_mark_resultant() {
    if (std::unique_ptr<chart::Artist> arrow =
            resultantArrow(summary, m_calmLook, calm_count.value_or(0.0)))
        add(std::move(arrow));
}

void ZephraAxes::draw(RoseMode mode, const std::vector<double>& direction,
                      const std::vector<double>& var, Options options) {
    RosePlan plan = _init_plot(direction, var, std::move(options));
    const ModeStyle style = takeModeStyle(mode, std::move(plan.rest));
    const double start = _calm_circle();
    RoseArtists drawn = modeArtists(plan, style, start);
    addAll(std::move(drawn.items));
    // Swatches accumulate across drawings until cla().
    patches_list.insert(patches_list.end(), drawn.swatches.begin(), drawn.swatches.end());
    // Must run after the items are in place and before the resultant, which uses the final scale.
    _update();
    _mark_resultant();
}

void ZephraAxes::bar(const std::vector<double>& direction, const std::vector<double>& var,
                     Options options) {
    draw(RoseMode::Bar, direction, var, std::move(options));
}

void ZephraAxes::box(const std::vector<double>& direction, const std::vector<double>& var,
                     Options options) {
    draw(RoseMode::Box, direction, var, std::move(options));
}

void ZephraAxes::contour(const std::vector<double>& direction, const std::vector<double>& var,
                         Options options) {
    draw(RoseMode::Contour, direction, var, std::move(options));
}

void ZephraAxes::contourf(const std::vector<double>& direction, const std::vector<double>& var,
                          Options options) {
    draw(RoseMode::Contourf, direction, var, std::move(options));
}

void ZephraAxes::addAll(std::vector<std::unique_ptr<chart::Artist>> items) {
    for (std::unique_ptr<chart::Artist>& item : items) add(std::move(item));
}

// --- registration ---------------------------------------------------------------------------

void initialise() {
    static std::once_flag once;
    // When the registration throws, call_once does not mark itself done, so a later call tries
    // again.
    std::call_once(once, [] {
        chart::registerProjection(ZephraAxes::name, [](QRectF rect, chart::Options& o) {
            // Wraps the chart layer's options so that their errors name a wind-rose plot area.
            Options options(std::move(o), "a wind-rose plot area");
            return std::unique_ptr<chart::Axes>(new ZephraAxes(rect, std::move(options)));
        });
    });
}

}  // namespace zephra
