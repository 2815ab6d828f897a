#include "zephra/rose_modes.h"

#include <QPointF>
#include <QPolygonF>
#include <cmath>
#include <utility>

#include "chart/artists/disc.h"
#include "chart/artists/line.h"
#include "chart/artists/patches.h"
#include "chart/plot/plot_item.h"
#include "chart/style/color.h"
#include "zephra/constants.h"
#include "zephra/errors.h"
#include "zephra/legend_labels.h"
#include "zephra/plot_prep.h"
#include "zephra/rose_geometry.h"
#include "zephra/rose_marks.h"

// The options of the modes, besides those of the plan: bar and box drop `facecolor` (the bins
// colour the faces) and take `edgecolor`, bar also `opening`; contourf drops `facecolor` and
// `edgecolor`. Whatever is left goes to every item, where an unknown name is an OptionError.

namespace zephra {

namespace {

constexpr double kDefaultOpening = 0.8;
const chart::ItemKind<chart::PatchStyle> kDiscItem{"a disc", chart::patchStyleFrom, 1.0};
// The calm label and the resultant arrow.
constexpr double kCalmLabelPt = 10.0;
constexpr double kArrowShare = 0.93;
constexpr double kArrowWidthPt = 1.2;
constexpr double kMarksZOrder = 3.0;

// An item made from its options as the chart layer makes one. A rose's items carry their own
// colours, so none of them takes a colour of an area's series.
template <class Style, class Make>
auto makeItem(chart::Options o, const chart::ItemKind<Style>& kind, Make&& make) {
    const chart::ItemSpec<Style> taken = chart::takeItem(o, kind);
    auto artist = make(taken.style);
    artist->zOrder = taken.zOrder;
    artist->label = taken.label;
    return artist;
}

// A wedge narrower than those of the default rose gets an edge thinner in proportion, so that
// at every radius the edge takes no more of a wedge than it does there on the default rose: 36
// or 360 sectors show their colours, 16 sectors look as they always have. An edge width the
// caller gives is kept.
std::optional<double> edgeWidthPt(const ModeStyle& style, double width) {
    const double defaultWedge = barWidths(1, NSECTOR_DEFAULT, kDefaultOpening).front();
    if (!style.edge || style.edgeWidthGiven || !(std::abs(width) < defaultWedge))
        return std::nullopt;
    return chart::PatchStyle{}.edgeWidthPt * std::abs(width) / defaultWedge;
}

// One wedge or box of a sector table, with the mode's edge and the options left over.
std::unique_ptr<chart::Rectangle> cellItem(const SectorCell& cell, const QColor& face,
                                           const ModeStyle& style) {
    chart::Options o = toChart(style.rest, "a rectangle");
    o.set(opt::facecolor, face);
    if (style.edge) o.set(opt::edgecolor, *style.edge);
    if (const std::optional<double> pt = edgeWidthPt(style, cell.width)) o.set(opt::linewidth, *pt);
    o.set(opt::zorder, cell.zorder);
    return makeItem(std::move(o), chart::kRectangleItem, [&](const chart::PatchStyle& s) {
        return std::make_unique<chart::Rectangle>(cell.theta0, cell.r0, cell.width, cell.height, s);
    });
}

RoseArtists cellArtists(const RosePlan& plan, const ModeStyle& style, double startRadius) {
    const std::vector<double> widths = style.mode == RoseMode::Bar
                                           ? barWidths(plan.nbins(), plan.nsector(), style.opening)
                                           : boxWidths(plan.nbins());
    RoseArtists out;
    for (const SectorCell& cell :
         sectorCells(plan.histogram.table, plan.angles, widths, startRadius)) {
        out.items.push_back(cellItem(cell, plan.colors[cell.bin], style));
        if (cell.sector == 0) out.swatches.push_back(out.items.back().get());
    }
    return out;
}

// One ring of a value bin: a line in the bin's colour, or a polygon filled from the pole.
std::unique_ptr<chart::Artist> ringItem(const std::vector<double>& angles,
                                        const std::vector<double>& radii, const QColor& color,
                                        int zorder, const ModeStyle& style) {
    const bool filled = style.mode == RoseMode::Contourf;
    if (!filled && style.rest.has({opt::color, opt::c}))
        throw InvalidArgumentError(msg::kContourColor);
    chart::Options o = toChart(style.rest, filled ? "a polygon" : "a line");
    o.set(opt::zorder, zorder);
    if (!filled) {
        o.set(opt::color, color);
        return makeItem(std::move(o), chart::kLineItem, [&](const chart::LineStyle& s) {
            return std::make_unique<chart::Line2D>(angles, radii, s);
        });
    }
    o.set(opt::facecolor, color);
    o.set(opt::edgecolor, color);
    return makeItem(std::move(o), chart::kPolygonItem, [&](const chart::PatchStyle& s) {
        // The polygon closes from the pole back to the ring's first point.
        QPolygonF points;
        points.reserve(static_cast<int>(angles.size() + 1));
        for (std::size_t k = 0; k < angles.size(); ++k) points << QPointF(angles[k], radii[k]);
        points << QPointF(0.0, 0.0);
        return std::make_unique<chart::Polygon>(std::move(points), s);
    });
}

RoseArtists ringArtists(const RosePlan& plan, const ModeStyle& style, double startRadius) {
    const Rings rings = contourRings(plan.histogram.table, plan.angles, startRadius);
    RoseArtists out;
    for (std::size_t i = 0; i < plan.nbins(); ++i) {
        const int zorder = ZBASE + static_cast<int>(plan.nbins() - i);
        out.items.push_back(ringItem(rings.angles, rings.radii[i], plan.colors[i], zorder, style));
        out.swatches.push_back(out.items.back().get());
    }
    return out;
}

}  // namespace

const std::array<NamedRoseMode, 4> ROSE_MODES{{
    {"contour", RoseMode::Contour},
    {"contourf", RoseMode::Contourf},
    {"box", RoseMode::Box},
    {"bar", RoseMode::Bar},
}};

ModeStyle takeModeStyle(RoseMode mode, Options rest) {
    ModeStyle style;
    style.mode = mode;
    if (mode == RoseMode::Contourf)
        discard(rest, {opt::facecolor, opt::fc, opt::edgecolor, opt::ec});
    if (mode == RoseMode::Bar || mode == RoseMode::Box) {
        discard(rest, {opt::facecolor, opt::fc});
        if (rest.has({opt::edgecolor})) {
            if (!rest.holds<QString>({opt::edgecolor}))
                throw InvalidValueError(msg::kEdgecolorNotText);
            style.edge = rest.take<QString>({opt::edgecolor});
        }
        if (mode == RoseMode::Bar)
            style.opening = rest.take<double>({opt::opening}).value_or(kDefaultOpening);
        style.edgeWidthGiven = rest.has({opt::linewidth, opt::lw});
    }
    style.rest = std::move(rest);
    return style;
}

RoseArtists modeArtists(const RosePlan& plan, const ModeStyle& style, double startRadius) {
    if (style.mode == RoseMode::Bar || style.mode == RoseMode::Box)
        return cellArtists(plan, style, startRadius);
    return ringArtists(plan, style, startRadius);
}

QColor calmColor(const CalmLook& look) {
    if (look.color) return *look.color;
    QColor c = chart::parseColor(CALM_CIRCLE_COLOR);
    c.setAlphaF(CALM_CIRCLE_ALPHA);
    return c;
}

std::vector<std::unique_ptr<chart::Artist>> calmArtists(double calmCount, const CalmLook& look) {
    std::vector<std::unique_ptr<chart::Artist>> out;
    if (!(calmCount > 0.0)) return out;
    chart::Options o{{opt::color, CALM_CIRCLE_COLOR}, {opt::alpha, CALM_CIRCLE_ALPHA}};
    if (look.color) o = {{opt::color, *look.color}};
    out.push_back(makeItem(std::move(o), kDiscItem, [&](const chart::PatchStyle& s) {
        return std::make_unique<chart::Disc>(QPointF(0, 0), calmCount, s);
    }));
    if (look.label) {
        const QString share =
            look.percent ? QString::fromStdString(formatFixed(calmCount, 1)) + QStringLiteral(" %")
                         : formatShort(calmCount);
        auto label =
            std::make_unique<CalmLabel>(calmCount, QStringLiteral("Calm ") + share, kCalmLabelPt);
        label->zOrder = kMarksZOrder;
        out.push_back(std::move(label));
    }
    return out;
}

std::unique_ptr<chart::Artist> resultantArrow(const RoseSummary& summary, const CalmLook& look,
                                              double calmCount) {
    if (!summary.resultant) return nullptr;
    const double bearing = summary.blowto ? *summary.resultant + 180.0 : *summary.resultant;
    // From the calm disc's edge when its share is written at the centre.
    const double start = look.label && calmCount > 0.0 ? calmCount : 0.0;
    chart::ArrowStyle style;
    style.color = QColor(0x20, 0x20, 0x20);
    style.widthPt = kArrowWidthPt;
    style.halo = QColor(Qt::white);
    auto arrow = std::make_unique<RimArrow>(compassToPlotRad(bearing), start, kArrowShare, style);
    arrow->zOrder = kMarksZOrder;
    return arrow;
}

}  // namespace zephra
