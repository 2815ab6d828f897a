#include "zephra/rose_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/artists/text_artist.h"
#include "chart/style/styles.h"
#include "chart/ticks/tick_layout.h"
#include "numeric/histogram.h"
#include "zephra/constants.h"
#include "zephra/errors.h"
#include "zephra/plot_prep.h"
#include "zephra/rose_modes.h"

namespace zephra {

namespace {

// The cell of a rose, inches: the rose with room for its compass labels around it and its
// title above.
constexpr double kDefaultPanelIn = 4.0;
constexpr double kWidestGridIn = 18.0;  // every cell together, at most
constexpr double kSideMarginIn = 0.4;
constexpr double kTopMarginIn = 0.6;
constexpr double kBottomMarginIn = 0.35;
constexpr double kLegendColumnIn = 2.0;
constexpr double kTitleBandIn = 0.5;
constexpr double kFootBandIn = 0.6;
constexpr double kPanelTitlePt = 11.0;
constexpr double kGridTitlePt = 14.0;
constexpr double kFootnotePt = 9.0;
constexpr double kLegendEntryPt = 8.0;
// A rose narrower than this gets at most so many rings.
constexpr double kSmallRoseIn = 2.8;
constexpr double kSmallRoseRings = 3.0;

int defaultColumns(std::size_t n) {
    if (n <= 3) return static_cast<int>(n);
    if (n == 4) return 2;
    if (n <= 6) return 3;
    if (n <= 12) return 4;
    if (n <= 15) return 5;
    if (n <= 24) return 6;
    return static_cast<int>(std::ceil(std::sqrt(1.5 * static_cast<double>(n))));
}

// The drawing mode of a kind's name; GeneralError for another name.
RoseMode modeNamed(const std::string& kind) {
    for (const NamedRoseMode& mode : ROSE_MODES)
        if (kind == mode.name) return mode.mode;
    std::vector<std::string> kinds;
    for (const NamedRoseMode& mode : ROSE_MODES) kinds.emplace_back(mode.name);
    throw GeneralError(msg::unknownKindMessage(kind, kinds));
}

// Value edges spread over the values of every group, when they are not given as a list.
void shareValueEdges(Options& drawing, const std::vector<RoseGroup>& groups) {
    if (drawing.holds<std::vector<double>>({opt::bins})) return;
    const int count = drawing.take<int>({opt::bins}).value_or(6);
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (const RoseGroup& g : groups) {
        double l, h;
        if (numeric::finiteRange(g.var, l, h)) {
            lo = std::min(lo, l);
            hi = std::max(hi, h);
        }
    }
    // evenEdges reads only the smallest and the largest value.
    const std::vector<double> range =
        lo <= hi ? std::vector<double>{lo, hi} : std::vector<double>{};
    drawing.set(opt::bins, evenEdges(range, count));
}

// One radial scale, calm discs included: every rose gets the outer radius of the fullest, its calm
// disc included, and rings of one step when they are stepped (`fixedStep`: the step the areas were
// given; on small roses round steps are coarser, three rings at most).
void shareRadialScale(const std::vector<std::shared_ptr<ZephraAxes>>& roses,
                      std::optional<double> given, std::optional<double> fixedStep, bool small) {
    const auto calmOf = [](const ZephraAxes& ax) {
        return ax.calm_count && *ax.calm_count > 0.0 ? *ax.calm_count : 0.0;
    };
    const bool fixed = given && *given > 0;
    double reach = 0.0;
    for (const auto& ax : roses) reach = std::max(reach, largestSectorTotal(ax->_info.table));
    if (fixed) reach = *given;
    double step = 0.0;
    if (fixedStep)
        step = *fixedStep;
    else if (roses.front()->ring_step() > 0)
        step = roundRingStep(small ? reach * 5 / kSmallRoseRings : reach);
    double outer = 0.0;
    for (const auto& ax : roses) {
        const double own = fixed ? *given : largestSectorTotal(ax->_info.table);
        outer =
            std::max(outer, calmOf(*ax) + (step > 0 && !fixed ? roundUpToStep(own, step) : own));
    }
    if (!(outer > 0)) return;
    for (const auto& ax : roses) {
        if (step > 0) ax->set_rings({{opt::ring_steps, step}});
        ax->set_rmax(outer - calmOf(*ax));
    }
}

// An option's value without taking it out.
template <class T>
std::optional<T> peek(Options options, const char* name) {
    return options.holds<T>({name}) ? options.take<T>({name}) : std::nullopt;
}

// Where the roses, the title and the footnote of a grid stand, inches.
struct GridLayout {
    int columns = 1, rows = 1;
    double cellW = 0, side = 0, cellH = 0;  // a rose's cell, the rose in it, the cell's height
    double titleIn = 0, footIn = 0;         // the bands above and below the cells
    double figW = 0, figH = 0;

    // The rose of group k, as figure fractions.
    QRectF roseRect(std::size_t k) const {
        const int r = static_cast<int>(k) / columns, c = static_cast<int>(k) % columns;
        const double left = c * cellW + kSideMarginIn;
        const double bottom = footIn + (rows - 1 - r) * cellH + kBottomMarginIn;
        return QRectF(left / figW, bottom / figH, side / figW, side / figH);
    }
    // Every cell together, as figure fractions.
    QRectF cellsRect() const {
        return QRectF(0.0, footIn / figH, columns * cellW / figW, rows * cellH / figH);
    }
};

GridLayout gridLayout(std::size_t n, const GridPlan& plan) {
    GridLayout l;
    l.columns = plan.columns > 0 ? plan.columns : defaultColumns(n);
    l.rows = static_cast<int>((n + static_cast<std::size_t>(l.columns) - 1) /
                              static_cast<std::size_t>(l.columns));
    l.cellW =
        plan.panelIn > 0 ? plan.panelIn : std::min(kDefaultPanelIn, kWidestGridIn / l.columns);
    l.side = l.cellW - 2 * kSideMarginIn;
    l.cellH = l.side + kTopMarginIn + kBottomMarginIn;
    l.titleIn = plan.title.isEmpty() ? 0.0 : kTitleBandIn;
    l.footIn = plan.footnote.isEmpty() ? 0.0 : kFootBandIn;
    l.figW = l.columns * l.cellW + kLegendColumnIn;
    l.figH = l.rows * l.cellH + l.titleIn + l.footIn;
    return l;
}

// One rose per group, each titled with its name and its number of samples. The group's samples
// go once its rose is drawn.
void drawRoses(ZephraGrid& grid, std::vector<RoseGroup>& groups, RoseMode mode,
               const GridPlan& plan, const GridLayout& layout) {
    for (std::size_t k = 0; k < groups.size(); ++k) {
        std::shared_ptr<ZephraAxes> ax =
            ZephraAxes::from_ax({}, grid.figure, {}, {}, layout.roseRect(k), plan.area);
        const std::size_t samples = groups[k].var.size();
        ax->draw(mode, groups[k].direction, groups[k].var, plan.drawing);
        groups[k].direction = std::vector<double>();
        groups[k].var = std::vector<double>();
        ax->setTitle(QStringLiteral("%1 (n = %2)").arg(groups[k].name).arg(samples),
                     chart::textStyle(kPanelTitlePt));
        grid.roses.push_back(std::move(ax));
    }
}

// The title, the footnote and the legend around the cells of the roses.
void addFrame(ZephraGrid& grid, const GridPlan& plan, const GridLayout& layout) {
    GridFrame& frame = grid.figure->addAxes<GridFrame>(layout.cellsRect());
    grid.frame = &frame;
    if (!plan.title.isEmpty())
        frame.setTitle(plan.title, chart::textStyle(kGridTitlePt, chart::FontWeight::Bold));
    if (!plan.footnote.isEmpty()) {
        const chart::Theme theme = chart::Theme::current();
        chart::TextStyle s = chart::textStyle(kFootnotePt, chart::FontWeight::Normal);
        s.valign = chart::VAlign::Top;
        const QString wrapped =
            chart::wrapToWidth(plan.footnote, layout.columns * layout.cellW, kFootnotePt,
                               chart::FontWeight::Normal, theme.fontFamily);
        frame.add(
            std::make_unique<chart::TextArtist>(0.5, 0.0, wrapped, s, chart::Coords::AxesFraction));
    }
    Options legend = plan.legend;
    legend.setDefault({opt::loc}, QStringLiteral("outside right"));
    const LegendEntries entries = grid.roses.front()->legend_entries(legend);
    attachRoseLegend(frame, entries, std::move(legend), frame.handles).setFontSize(kLegendEntryPt);
}

}  // namespace

ZephraGrid plot_zephra_grid(std::vector<RoseGroup> groups, GridPlan plan) {
    const RoseMode mode = modeNamed(plan.kind);
    if (groups.empty()) throw InvalidValueError(msg::kNoGroup);
    const GridLayout layout = gridLayout(groups.size(), plan);
    ZephraGrid grid;
    grid.figure = chart::newFigure(layout.figW, layout.figH, DPI_DEFAULT, Qt::white, Qt::white);
    const std::optional<double> givenRmax = peek<double>(plan.area, opt::rmax);
    shareValueEdges(plan.drawing, groups);
    drawRoses(grid, groups, mode, plan, layout);
    shareRadialScale(grid.roses, givenRmax, peek<double>(plan.area, opt::ring_steps),
                     layout.side < kSmallRoseIn);
    addFrame(grid, plan, layout);
    return grid;
}

}  // namespace zephra
