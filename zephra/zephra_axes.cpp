#include "zephra/zephra_axes.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

#include "chart/artists/patches.h"
#include "chart/axes/projection_registry.h"
#include "chart/errors.h"
#include "chart/plot/polar_items.h"
#include "chart/style/color.h"
#include "chart/style/color_maps.h"
#include "chart/style/styles.h"
#include "zephra/constants.h"
#include "zephra/errors.h"
#include "zephra/legend_labels.h"
#include "zephra/plot_prep.h"
#include "zephra/rose_marks.h"
#include "zephra/rose_modes.h"
#include "zephra/statistical_input.h"

namespace zephra {

namespace {

const QStringList kCompassLabels{"E", "N-E", "N", "N-W", "W", "S-W", "S", "S-E"};
const std::vector<double> kThetaAngles{0, 45, 90, 135, 180, 225, 270, 315};
constexpr double kRingLabelAngleDeg = 67.5;
constexpr int kDefaultEdges = 6;
constexpr double kLegendEntryPt = 8.0;
constexpr double kLegendBorderPad = -0.1;
constexpr double kHandleSide = 0.2;
// The round-step settings and the label ray that follows the data.
constexpr const char* kFifths = "fifths";
constexpr const char* kRound = "round";
constexpr const char* kEmptiest = "emptiest";
// The calm label and the resultant arrow.
constexpr double kCalmLabelPt = 10.0;
constexpr double kArrowShare = 0.93;
constexpr double kArrowWidthPt = 1.2;
constexpr double kMarksZOrder = 3.0;

// The value edges of `bins`: a count spread over the values, or a list used as it is.
std::vector<double> valueEdges(Options& o, const std::vector<double>& var) {
    if (o.holds<int>({opt::bins})) return evenEdges(var, *o.take<int>({opt::bins}));
    if (auto edges = o.take<std::vector<double>>({opt::bins})) return *edges;
    return evenEdges(var, kDefaultEdges);
}

// One colour per value bin from `colors` (one text or colour for all, or a list) or `cmap`.
std::vector<QColor> binColors(Options& o, std::size_t nbins) {
    // Given colours win: the colour map is then not read at all, whatever it names.
    if (o.has({opt::colors})) discard(o, {opt::cmap});
    std::optional<ColorMap> cmap;
    if (o.holds<QString>({opt::cmap})) {
        const QString name = *o.take<QString>({opt::cmap});
        cmap = ColorMap::byName(name);
        if (!cmap) throw chart::OptionError(chart::unknownColorMapMessage(name));
    } else {
        cmap = o.take<ColorMap>({opt::cmap});
    }
    if (o.holds<QStringList>({opt::colors})) {
        const QStringList list = *o.take<QStringList>({opt::colors});
        checkColorsLength(static_cast<std::size_t>(list.size()), nbins);
        std::vector<QColor> colors;
        for (const QString& c : list) colors.push_back(chart::parseColor(c));
        return colors;
    }
    if (auto one = o.take<QColor>({opt::colors})) return std::vector<QColor>(nbins, *one);
    return ZephraAxes::_colors(cmap.value_or(ColorMap::jet()), static_cast<int>(nbins));
}

// The legend settings among the options; anything else is an OptionError naming it.
chart::LegendSpec legendSpecFrom(Options& o) {
    chart::LegendSpec legendSpec;
    legendSpec.loc = chart::parseLegendLoc(o.take<QString>({opt::loc}).value_or("lower left"));
    if (auto t = o.take<QString>({opt::title})) legendSpec.title = *t;
    if (auto pad = o.take<double>({opt::borderaxespad})) legendSpec.borderPad = *pad;
    if (auto frame = o.take<bool>({opt::frameon})) legendSpec.frame = *frame;
    if (auto alpha = o.take<double>({opt::framealpha})) {
        if (!(*alpha >= 0.0 && *alpha <= 1.0))
            throw chart::OptionError("framealpha must be a number from 0 to 1");
        legendSpec.frameAlpha = *alpha;
    }
    if (auto pt = o.take<double>({opt::fontsize})) legendSpec.fontSizePt = *pt;
    // The title keeps the legend's own size when the entries are made smaller afterwards.
    legendSpec.titleFontSizePt =
        o.take<double>({opt::title_fontsize}).value_or(chart::Theme::current().legendSizePt);
    o.expectEmpty("a legend");
    return legendSpec;
}

}  // namespace

ZephraAxes::ZephraAxes(QRectF rect, Options options) : chart::PolarAxes(rect) {
    m_rmax = options.take<double>({opt::rmax});
    m_thetaLabels = options.take<QStringList>({opt::theta_labels}).value_or(kCompassLabels);
    takeRingOptions(options);
    m_radiiAngle = kRingLabelAngleDeg;
    if (options.holds<QString>({opt::radii_angle})) {
        if (*options.take<QString>({opt::radii_angle}) != QLatin1String(kEmptiest))
            throw InvalidValueError(msg::kRadiiAngle);
        m_rings.emptiest = true;
    } else if (auto angle = options.take<double>({opt::radii_angle})) {
        m_radiiAngle = *angle;
    }
    options.expectEmpty("a wind-rose plot area");
    setEqualAspect(true);
    cla();
}

void ZephraAxes::takeRingOptions(Options& options) {
    if (options.holds<QString>({opt::ring_steps})) {
        const QString steps = *options.take<QString>({opt::ring_steps});
        if (steps == QLatin1String(kFifths))
            m_rings.steps = RingPlan::Steps::Fifths;
        else if (steps == QLatin1String(kRound))
            m_rings.steps = RingPlan::Steps::Round;
        else
            throw InvalidValueError(msg::kRingSteps);
    } else if (auto every = options.take<double>({opt::ring_steps})) {
        if (!(*every > 0) || !std::isfinite(*every)) throw InvalidValueError(msg::kRingSteps);
        m_rings.steps = RingPlan::Steps::Every;
        m_rings.every = *every;
    }
    if (auto units = options.take<QString>({opt::ring_units})) m_rings.units = *units;
    if (auto halo = options.take<QColor>({opt::ring_halo})) m_rings.halo = *halo;
}

void ZephraAxes::set_rings(Options options) {
    takeRingOptions(options);
    options.expectEmpty("the rings");
    set_radii_angle();
}

void ZephraAxes::set_rmax(double rmax) {
    if (!(rmax >= 0) || !std::isfinite(rmax)) throw InvalidValueError(msg::kRmax);
    m_rmax = rmax;
    if (rmax > 0) _update();
}

double ZephraAxes::ring_step() const {
    switch (m_rings.steps) {
        case RingPlan::Steps::Fifths:
            return 0.0;
        case RingPlan::Steps::Round:
            return roundRingStep(m_rmax.value_or(0.0));
        case RingPlan::Steps::Every:
            return m_rings.every;
    }
    return 0.0;
}

std::shared_ptr<ZephraAxes> ZephraAxes::from_ax(std::shared_ptr<ZephraAxes> ax,
                                                std::shared_ptr<chart::Figure> fig,
                                                std::optional<double> rmax,
                                                std::optional<QStringList> theta_labels,
                                                std::optional<QRectF> rect, Options options) {
    if (ax) return ax;
    if (!fig)
        fig = chart::newFigure(FIGSIZE_DEFAULT[0], FIGSIZE_DEFAULT[1], DPI_DEFAULT, Qt::white,
                               Qt::white);
    if (rmax) options.set(opt::rmax, *rmax);
    if (theta_labels) options.set(opt::theta_labels, *theta_labels);
    ZephraAxes& made =
        fig->addAxes<ZephraAxes>(rect.value_or(QRectF(0.1, 0.1, 0.8, 0.8)), std::move(options));
    made.m_figure = fig;
    return std::shared_ptr<ZephraAxes>(std::move(fig), &made);
}

void ZephraAxes::clear() {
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

void ZephraAxes::set_radii_angle(Options options) {
    discard(options, {opt::labels});
    if (options.holds<QString>({opt::angle})) {
        if (*options.take<QString>({opt::angle}) != QLatin1String(kEmptiest))
            throw InvalidValueError(msg::kRadiiAngle);
        m_rings.emptiest = true;
    } else if (auto angle = options.take<double>({opt::angle})) {
        m_radiiAngle = *angle;
        m_rings.emptiest = false;
    }
    if (m_rings.emptiest) m_radiiAngle = emptiestBearing(_info.table, kRingLabelAngleDeg);
    if (m_rings.halo) options.setDefault({opt::halo}, *m_rings.halo);

    const double outer = rmax();
    RadialGrid grid;
    if (m_rings.steps == RingPlan::Steps::Fifths) {
        grid = radialGrid(outer);
    } else {
        // Rings measure the stacks: counted from the calm disc's edge.
        const double calms = calm_count && *calm_count > 0.0 ? *calm_count : 0.0;
        grid = steppedRadialGrid(calms, outer - calms, ring_step());
    }
    if (!m_rings.units.isEmpty())
        for (std::string& label : grid.labels) label += " " + m_rings.units.toStdString();
    setRings(grid, m_radiiAngle, options);
}

void ZephraAxes::_update() {
    if (!m_rmax || *m_rmax == 0.0) {
        const double largest = largestSectorTotal(_info.table);
        switch (m_rings.steps) {
            case RingPlan::Steps::Fifths:
                m_rmax = largest;
                break;
            case RingPlan::Steps::Round:
                m_rmax = roundUpToStep(largest, roundRingStep(largest));
                break;
            case RingPlan::Steps::Every:
                m_rmax = roundUpToStep(largest, m_rings.every);
                break;
        }
    }
    const double calms = calm_count && *calm_count != 0.0 ? *calm_count : 0.0;
    setRmax(*m_rmax + calms);
    set_radii_angle();
}

chart::Legend& ZephraAxes::legend(Options options) {
    const LegendEntries entries = legend_entries(options);
    chart::Legend& made = attachRoseLegend(*this, entries, std::move(options), m_legendHandles);
    return made;
}

LegendEntries ZephraAxes::legend_entries(Options& options) const {
    discard(options, {opt::labels, opt::handles});
    // The swatches first, then the labels: an item of another kind is reported before a bad
    // decimal_places.
    std::vector<QColor> swatches;
    for (const chart::Artist* item : patches_list) {
        if (dynamic_cast<const chart::Polygon*>(item) || dynamic_cast<const chart::Line2D*>(item))
            swatches.push_back(item->color());
        else
            throw UnsupportedItemError(msg::kCannotHandlePatches);
    }
    std::optional<int> decimals;
    if (options.has({opt::decimal_places})) {
        if (!options.holds<int>({opt::decimal_places}))
            throw InvalidValueError(msg::kDecimalPlaces);
        decimals = options.take<int>({opt::decimal_places});
    }
    const QString units = options.take<QString>({opt::units}).value_or(QString());
    bool calmEntry = false;
    QString calmUnits = units;
    if (options.holds<QString>({opt::calm_entry})) {
        calmEntry = true;
        calmUnits = *options.take<QString>({opt::calm_entry});
    } else {
        calmEntry = options.take<bool>({opt::calm_entry}).value_or(false);
    }

    LegendEntries entries;
    entries.swatches = std::move(swatches);
    for (const std::string& l : get_labels(_info.bins, decimals.value_or(1), units.toStdString()))
        entries.labels << QString::fromStdString(l);
    if (calmEntry && summary.calmLimit) {
        entries.swatches.push_back(calmColor());
        entries.labels << QStringLiteral("calm \u2264 ") + formatShort(*summary.calmLimit) +
                              (calmUnits.isEmpty() ? QString() : QLatin1Char(' ') + calmUnits);
    }
    return entries;
}

void ZephraAxes::set_footnote(Options options) {
    std::optional<QString> text = options.take<QString>({opt::text});
    FootnoteFacts facts;
    facts.period = options.take<QString>({opt::period}).value_or(QString());
    if (auto rows = options.take<int>({opt::left_out})) {
        if (*rows < 0) throw InvalidValueError(msg::kLeftOut);
        facts.leftOut = static_cast<std::size_t>(*rows);
    }
    facts.units = options.take<QString>({opt::units}).value_or(QString());
    chart::Options style = toChart(options, "a footnote");
    const chart::TextStyle textStyle = chart::textStyleFrom(style);
    style.expectEmpty("a footnote");
    setFootnote(text.value_or(footnoteText(summary, facts)), textStyle);
}

chart::Legend& ZephraAxes::set_legend(Options options) {
    options.setDefault({opt::borderaxespad}, kLegendBorderPad);
    chart::Legend& made = legend(std::move(options));
    made.setFontSize(kLegendEntryPt);
    return made;
}

PlotPrep ZephraAxes::_init_plot(const std::vector<double>& direction,
                                const std::vector<double>& var, Options options) {
    // The samples are read where they lie; only a step that replaces them keeps its own.
    const std::vector<double>* dir = &direction;
    const std::vector<double>* val = &var;
    std::vector<double> ownDir, ownVar;
    // Statistical sector input (weibull_factors, mean_values, frequency) is taken out here,
    // first, and may replace the samples by generated ones.
    if (std::optional<SectorSamples> generated = takeStatisticalInput(direction, var, options)) {
        ownDir = std::move(generated->direction);
        ownVar = std::move(generated->var);
        dir = &ownDir;
        val = &ownVar;
    }

    discard(options, {opt::zorder});
    const bool calmInTotal = options.take<bool>({opt::calm_in_total}).value_or(false);
    const bool resultant = options.take<bool>({opt::resultant}).value_or(false);
    CalmLook look;
    look.color = options.take<QColor>({opt::calm_color});
    look.label = options.take<bool>({opt::calm_label}).value_or(false);
    PlotPrep prep;
    prep.edges = valueEdges(options, *val);
    prep.nbins = prep.edges.size();
    prep.nsector = options.take<int>({opt::nsector}).value_or(NSECTOR_DEFAULT);
    prep.colors = binColors(options, prep.nbins);
    prep.angles = sectorAngles(prep.nsector);
    const bool normed = options.take<bool>({opt::normed}).value_or(false);
    const bool blowto = options.take<bool>({opt::blowto}).value_or(false);
    RoseSummary made = summarise(*val);
    made.blowto = blowto;
    if (resultant) made.resultant = resultantDirection(*dir, *val);
    look.percent = normed;
    const std::optional<double> limit = options.take<double>({opt::calm_limit});
    double calms = 0.0;
    if (limit) {
        CalmSplit kept = removeCalms(*dir, *val, *limit, normed);
        calms = static_cast<double>(val->size() - kept.var.size());
        ownDir = std::move(kept.direction);
        ownVar = std::move(kept.var);
        dir = &ownDir;
        val = &ownVar;
        calm_count = kept.calm_count;
    }
    // One total for the wedges and the calms: the samples counted into the table and the calms.
    const bool oneTotal = calmInTotal && normed && limit;
    _info = histogram(*dir, *val, prep.edges, prep.nsector, normed && !oneTotal, blowto);
    if (oneTotal) {
        double total = calms;
        for (const auto& row : _info.table)
            for (double c : row) total += c;
        for (auto& row : _info.table)
            for (double& c : row) c = total > 0 ? c * 100 / total : 0.0;
        calm_count = total > 0 ? calms * 100 / total : 0.0;
    }
    if (limit) {
        made.calmLimit = *limit;
        made.calmShare =
            normed ? *calm_count
                   : (made.samples > 0 ? calms * 100 / static_cast<double>(made.samples) : 0.0);
    }
    summary = made;
    m_calmLook = look;
    prep.options = std::move(options);
    return prep;
}

double ZephraAxes::_calm_circle() {
    if (calm_count && *calm_count > 0.0) {
        addCalmDisc(*calm_count);
        if (m_calmLook.label) {
            const QString share =
                m_calmLook.percent
                    ? QString::fromStdString(formatFixed(*calm_count, 1)) + QStringLiteral(" %")
                    : formatShort(*calm_count);
            auto label = std::make_unique<CalmLabel>(*calm_count, QStringLiteral("Calm ") + share,
                                                     kCalmLabelPt);
            label->zOrder = kMarksZOrder;
            add(std::move(label));
        }
    }
    return calm_count && *calm_count != 0.0 ? *calm_count : 0.0;
}

QColor ZephraAxes::calmColor() const {
    if (m_calmLook.color) return *m_calmLook.color;
    QColor c = chart::parseColor(CALM_CIRCLE_COLOR);
    c.setAlphaF(CALM_CIRCLE_ALPHA);
    return c;
}

void ZephraAxes::_mark_resultant() {
    if (!summary.resultant) return;
    const double bearing = summary.blowto ? *summary.resultant + 180.0 : *summary.resultant;
    // From the calm disc's edge when its share is written at the centre.
    const double start = m_calmLook.label && calm_count && *calm_count > 0.0 ? *calm_count : 0.0;
    chart::ArrowStyle style;
    style.color = QColor(0x20, 0x20, 0x20);
    style.widthPt = kArrowWidthPt;
    style.halo = QColor(Qt::white);
    auto arrow = std::make_unique<RimArrow>(compassToPlotRad(bearing), start, kArrowShare, style);
    arrow->zOrder = kMarksZOrder;
    add(std::move(arrow));
}

void ZephraAxes::bar(std::vector<double> direction, std::vector<double> var, Options options) {
    zephra::bar(*this, direction, var, std::move(options));
}

void ZephraAxes::box(std::vector<double> direction, std::vector<double> var, Options options) {
    zephra::box(*this, direction, var, std::move(options));
}

void ZephraAxes::contour(const std::vector<double>& direction, const std::vector<double>& var,
                         Options options) {
    zephra::contour(*this, direction, var, std::move(options));
}

void ZephraAxes::contourf(const std::vector<double>& direction, const std::vector<double>& var,
                          Options options) {
    zephra::contourf(*this, direction, var, std::move(options));
}

// --- the chart layer ------------------------------------------------------------------------

void ZephraAxes::addCalmDisc(double radius) {
    if (m_calmLook.color)
        chart::disc(*this, QPointF(0, 0), radius, {{chart::opt::color, *m_calmLook.color}});
    else
        chart::disc(
            *this, QPointF(0, 0), radius,
            {{chart::opt::color, CALM_CIRCLE_COLOR}, {chart::opt::alpha, CALM_CIRCLE_ALPHA}});
}

void ZephraAxes::setRings(const RadialGrid& grid, double angleDeg, const Options& textOptions) {
    QStringList labels;
    for (const std::string& l : grid.labels) labels << QString::fromStdString(l);
    setRadialGrid(grid.radii, labels, angleDeg, toChart(textOptions, "ring labels"));
}

chart::Legend& attachRoseLegend(chart::Axes& area, const LegendEntries& entries, Options options,
                                std::vector<std::unique_ptr<chart::Rectangle>>& handlesOut) {
    const chart::LegendSpec legendSpec = legendSpecFrom(options);
    const std::vector<QColor>& swatches = entries.swatches;
    const QStringList& labels = entries.labels;
    std::vector<std::unique_ptr<chart::Rectangle>> handles;
    for (const QColor& c : swatches) {
        chart::PatchStyle style;
        style.face = c;
        style.edge = QColor(Qt::black);
        handles.push_back(
            std::make_unique<chart::Rectangle>(0.0, 0.0, kHandleSide, kHandleSide, style));
    }
    // The legend pairs the i-th swatch with the i-th label; the longer list keeps its extra
    // entries with no swatch or no text.
    std::vector<chart::Legend::Entry> legendEntries;
    const std::size_t n = std::max(handles.size(), static_cast<std::size_t>(labels.size()));
    for (std::size_t i = 0; i < n; ++i)
        legendEntries.push_back({i < handles.size() ? handles[i].get() : nullptr,
                                 i < static_cast<std::size_t>(labels.size())
                                     ? labels[static_cast<int>(i)]
                                     : QString()});
    chart::Legend& made = area.legend(std::move(legendEntries), legendSpec);
    handlesOut = std::move(handles);  // the legend replaced holds the old ones no longer
    return made;
}

// --- registration ---------------------------------------------------------------------------

void initialise() {
    static std::once_flag once;
    std::call_once(once, [] {
        chart::registerProjection(ZephraAxes::name, [](QRectF rect, chart::Options& o) {
            Options options(std::move(o), "a wind-rose plot area");
            return std::unique_ptr<chart::Axes>(new ZephraAxes(rect, std::move(options)));
        });
    });
}

}  // namespace zephra
