#include "zephra/rose_modes.h"

#include <cmath>
#include <optional>
#include <utility>

#include "chart/artists/patches.h"
#include "chart/plot/polar_items.h"
#include "zephra/constants.h"
#include "zephra/errors.h"
#include "zephra/rose_geometry.h"

namespace zephra {

namespace {

constexpr double kDefaultOpening = 0.8;

enum class CellShape { Bar, Box };

// One wedge or box of a sector table, with the mode's edge and the options left over.
const chart::Artist& addCell(ZephraAxes& ax, const SectorCell& cell, const QColor& face,
                             const std::optional<QString>& edge, std::optional<double> edgePt,
                             const Options& rest) {
    chart::Options o = toChart(rest, "a rectangle");
    o.set(opt::facecolor, face);
    if (edge) o.set(opt::edgecolor, *edge);
    if (edgePt) o.set(opt::linewidth, *edgePt);
    o.set(opt::zorder, cell.zorder);
    return chart::rectangle(ax, cell.theta0, cell.r0, cell.width, cell.height, std::move(o));
}

// One ring of a value bin: a line in the bin's colour, or a polygon filled from the pole.
std::vector<const chart::Artist*> addRing(ZephraAxes& ax, const std::vector<double>& angles,
                                          const std::vector<double>& radii, const QColor& color,
                                          int zorder, bool filled, const Options& rest) {
    if (!filled && rest.has({opt::color, opt::c})) throw InvalidArgumentError(msg::kContourColor);
    chart::Options o = toChart(rest, filled ? "a polygon" : "a line");
    o.set(opt::zorder, zorder);
    if (filled) {
        // The polygon closes from the pole back to the ring's first point.
        std::vector<double> theta = angles, r = radii;
        theta.push_back(0.0);
        r.push_back(0.0);
        o.set(opt::facecolor, color);
        o.set(opt::edgecolor, color);
        const std::vector<chart::Polygon*> made = chart::fill(ax, theta, r, std::move(o));
        return {made.begin(), made.end()};
    }
    o.set(opt::color, color);
    const std::vector<chart::Line2D*> made = chart::plot(ax, angles, radii, std::move(o));
    return {made.begin(), made.end()};
}

void drawCells(ZephraAxes& ax, const std::vector<double>& direction, const std::vector<double>& var,
               Options options, CellShape shape) {
    PlotPrep prep = ax._init_plot(direction, var, std::move(options));
    Options& rest = prep.options;
    discard(rest, {opt::facecolor, opt::fc});
    std::optional<QString> edge;
    if (rest.has({opt::edgecolor})) {
        if (!rest.holds<QString>({opt::edgecolor})) throw InvalidValueError(msg::kEdgecolorNotText);
        edge = rest.take<QString>({opt::edgecolor});
    }
    const std::vector<double> widths =
        shape == CellShape::Bar
            ? barWidths(prep.nbins, prep.nsector,
                        rest.take<double>({opt::opening}).value_or(kDefaultOpening))
            : boxWidths(prep.nbins);
    // A wedge narrower than those of the default rose gets an edge thinner in proportion, so
    // that at every radius the edge takes no more of a wedge than it does there on the default
    // rose: 36 or 360 sectors show their colours, 16 sectors look as they always have. An edge
    // width the caller gives is kept.
    const double defaultWedge = barWidths(1, NSECTOR_DEFAULT, kDefaultOpening).front();
    const bool edgeWidthGiven = rest.has({opt::linewidth, opt::lw});
    const double start = ax._calm_circle();
    for (const SectorCell& cell : sectorCells(ax._info.table, prep.angles, widths, start)) {
        std::optional<double> edgePt;
        if (edge && !edgeWidthGiven && std::abs(cell.width) < defaultWedge)
            edgePt = chart::PatchStyle{}.edgeWidthPt * std::abs(cell.width) / defaultWedge;
        const chart::Artist& drawn = addCell(ax, cell, prep.colors[cell.bin], edge, edgePt, rest);
        if (cell.sector == 0) ax.patches_list.push_back(&drawn);
    }
    ax._update();
    ax._mark_resultant();
}

void drawRings(ZephraAxes& ax, const std::vector<double>& direction, const std::vector<double>& var,
               Options options, bool filled) {
    PlotPrep prep = ax._init_plot(direction, var, std::move(options));
    Options& rest = prep.options;
    if (filled) discard(rest, {opt::facecolor, opt::fc, opt::edgecolor, opt::ec});
    const double start = ax._calm_circle();
    const Rings rings = contourRings(ax._info.table, prep.angles, start);
    for (std::size_t i = 0; i < prep.nbins; ++i) {
        const int zorder = ZBASE + static_cast<int>(prep.nbins - i);
        for (const chart::Artist* item :
             addRing(ax, rings.angles, rings.radii[i], prep.colors[i], zorder, filled, rest))
            ax.patches_list.push_back(item);
    }
    ax._update();
    ax._mark_resultant();
}

}  // namespace

void bar(ZephraAxes& ax, const std::vector<double>& direction, const std::vector<double>& var,
         Options options) {
    drawCells(ax, direction, var, std::move(options), CellShape::Bar);
}

void box(ZephraAxes& ax, const std::vector<double>& direction, const std::vector<double>& var,
         Options options) {
    drawCells(ax, direction, var, std::move(options), CellShape::Box);
}

void contour(ZephraAxes& ax, const std::vector<double>& direction, const std::vector<double>& var,
             Options options) {
    drawRings(ax, direction, var, std::move(options), /*filled=*/false);
}

void contourf(ZephraAxes& ax, const std::vector<double>& direction, const std::vector<double>& var,
              Options options) {
    drawRings(ax, direction, var, std::move(options), /*filled=*/true);
}

const std::array<NamedRoseMode, 4> ROSE_MODES{{
    {"contour", &contour},
    {"contourf", &contourf},
    {"box", &box},
    {"bar", &bar},
}};

}  // namespace zephra
