/*
 * Holds the settings of both Cartesian axes, works the shown limits out of the artists' data
 * bounds, and paints the area. draw() and deviceExtent() take the frame (ticks, texts, legend box)
 * from fig.layout when layout() made one beforehand, or lay it out afresh. Both build their
 * projection from limits(), so settings changed after layout() call for a new layout. prepare()
 * runs before any layout.
 */
#include "chart/axes/cartesian_axes.h"

#include <QPainter>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "chart/axes/cartesian_frame.h"
#include "chart/errors.h"

namespace chart {

namespace {

// Each side gets 5 % of the whole span; see the worked numbers at the automatic limits.
constexpr double kMargin = 0.05;  // automatic limits: fraction of the data span added
constexpr double kDaySeconds = 86400.0;

double clampFinite(double v) {
    // Keeps widened or margined limits finite: one value near -DBL_MAX, less a margin, would
    // otherwise become -infinity.
    return std::max(-DBL_MAX, std::min(DBL_MAX, v));
}

// A non-empty interval around a single value.
void widen(double& lo, double& hi, bool dates) {
    if (lo != hi) return;
    // For example, a single value 200 becomes 190..210, 0 becomes -1..1, and a date widens by a
    // day each way.
    const double d = dates ? kDaySeconds : (lo == 0.0 ? 1.0 : std::abs(lo) * 0.05);
    lo = clampFinite(lo - d);
    hi = clampFinite(hi + d);
}

}  // namespace

CartesianAxes::CartesianAxes(QRectF rect) : Axes(rect) {}

// --- decoration -------------------------------------------------------------------------------

void CartesianAxes::setLabel(AxisId axis, const QString& text, const TextStyle& style) {
    settings(axis).label = text;
    settings(axis).labelStyle = style;
}

void CartesianAxes::setGrid(AxisId axis, GridWhich which, std::optional<double> widthPt) {
    // The negated test also rejects NaN, for which every comparison is false.
    if (widthPt && !(std::isfinite(*widthPt) && *widthPt >= 0))
        throw OptionError("Grid line width must be a finite number of points, 0 or more");
    AxisSettings& s = settings(axis);
    // Both sets both widths, Major only the major one and Minor only the minor one; nullopt
    // switches the chosen grids off.
    if (which != GridWhich::Minor) s.majorGridPt = widthPt;
    if (which != GridWhich::Major) s.minorGridPt = widthPt;
}

void CartesianAxes::setLow(AxisId axis, double v) {
    if (!std::isfinite(v)) throw OptionError("Axis limits must be finite numbers");
    settings(axis).lo = v;
}

void CartesianAxes::setHigh(AxisId axis, double v) {
    if (!std::isfinite(v)) throw OptionError("Axis limits must be finite numbers");
    settings(axis).hi = v;
}

void CartesianAxes::autoscale(AxisId axis) {
    settings(axis).lo.reset();
    settings(axis).hi.reset();
}

void CartesianAxes::setDateTime(AxisId axis, bool on) {
    AxisSettings& s = settings(axis);
    s.kind = on ? AxisKind::DateTime : AxisKind::Number;
    // Any category names are dropped, so the axis stops being a category axis.
    s.categories.reset();
}

void CartesianAxes::setCategories(AxisId axis, const QStringList& names) {
    setCategories(axis, categoryList(std::vector<QString>(names.begin(), names.end())));
}

void CartesianAxes::setCategories(AxisId axis, std::shared_ptr<const CategoryNames> names) {
    settings(axis).kind = AxisKind::Category;
    // A null source becomes an empty list, so a category axis always has names to format.
    settings(axis).categories = names ? std::move(names) : categoryList({});
}

void CartesianAxes::setTickRotation(AxisId axis, double deg) {
    // A non-finite angle falls back to upright labels.
    settings(axis).tickRotationDeg = std::isfinite(deg) ? deg : 0.0;
}

void CartesianAxes::clear() {
    Axes::clear();
    m_x = AxisSettings{};
    m_y = AxisSettings{};
}

// --- limits ---------------------------------------------------------------------------------

std::pair<double, double> CartesianAxes::limits(AxisId axis) const {
    const AxisSettings& s = this->axis(axis);
    const bool isX = axis == AxisId::X;
    const bool dates = s.kind == AxisKind::DateTime;
    // The bounds start reversed, so the first artist's bounds take over; with none, lo > hi stays.
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    bool stickyLo = false, stickyHi = false;
    for (const auto& a : artists()) {
        const auto b = a->dataBounds();
        if (!b) continue;
        const double v0 = isX ? b->x0 : b->y0, v1 = isX ? b->x1 : b->y1;
        lo = std::min(lo, v0);
        hi = std::max(hi, v1);
        // Only y edges lying exactly at 0 of an artist flagged stickyY0 may stay without a margin,
        // bars from 0, say.
        if (!isX && b->stickyY0) {
            stickyLo = stickyLo || v0 == 0.0;
            stickyHi = stickyHi || v1 == 0.0;
        }
    }
    // Also catches NaN bounds, since the test is negated.
    if (!(lo <= hi)) {  // nothing to show
        lo = 0.0;
        hi = dates ? kDaySeconds : 1.0;
    }
    // Stickiness holds only while the overall limit is still 0; another artist reaching below 0
    // cancels it.
    stickyLo = stickyLo && lo == 0.0;
    stickyHi = stickyHi && hi == 0.0;
    widen(lo, hi, dates);
    const double half = hi * 0.5 - lo * 0.5;  // no overflow near 1e308
    // With data 0..10, half is 5 and each margin 0.5, giving -0.5..10.5, or 0..10.5 with a sticky
    // 0.
    double autoLo = stickyLo ? lo : clampFinite(lo - 2.0 * kMargin * half);
    double autoHi = stickyHi ? hi : clampFinite(hi + 2.0 * kMargin * half);
    // Both limits fixed: returned in the order given, not sorted.
    if (s.lo && s.hi) {
        double a = *s.lo, b = *s.hi;
        // Equal fixed limits are widened like data: 5 and 5 give 4.75..5.25.
        if (a == b) widen(a, b, dates);
        return {a, b};
    }
    if (s.lo) {
        const double a = *s.lo;
        // The automatic span is kept above the fixed limit: low 100 with automatic -0.5..10.5
        // gives 100..111.
        if (autoHi <= a) {  // the data lie below the fixed lower limit
            double span = autoHi - autoLo;
            // An overflowed or empty span falls back to |a|, or to 1 at zero.
            if (!std::isfinite(span) || span <= 0) span = a == 0 ? 1.0 : std::abs(a);
            return {a, clampFinite(a + span)};
        }
        return {a, autoHi};
    }
    if (s.hi) {
        const double b = *s.hi;
        // The mirror case: the data lie above the fixed upper limit, so the span is laid below it.
        if (autoLo >= b) {
            double span = autoHi - autoLo;
            if (!std::isfinite(span) || span <= 0) span = b == 0 ? 1.0 : std::abs(b);
            return {clampFinite(b - span), b};
        }
        return {autoLo, b};
    }
    return {autoLo, autoHi};
}

CartesianProjection CartesianAxes::projection(QSizeF sizePx) const {
    const QRectF box = plotBox(sizePx);
    const auto [x0, x1] = limits(AxisId::X);
    const auto [y0, y1] = limits(AxisId::Y);
    return CartesianProjection(Scale1D{x0, x1, box.left(), box.right()},
                               Scale1D{y0, y1, box.bottom(), box.top()});
}

// --- drawing --------------------------------------------------------------------------------
namespace {

void paintArtist(QPainter& p, const Artist& a, const DrawContext& ctx) {
    p.save();
    // IntersectClip keeps the strip clip already set on the painter and narrows it to the plot
    // box; restore() lifts it again for the next artist.
    if (a.clipToArea) p.setClipRect(ctx.area, Qt::IntersectClip);
    a.draw(p, ctx);
    p.restore();
}

// Grows `extent` by `r` when `r` is a real, non-empty box.
void grow(QRectF& extent, const QRectF& r) {
    // Boxes with an infinite edge are left out; extent starts from the frame box, so it is never
    // null.
    if (!r.isEmpty() && std::isfinite(r.left()) && std::isfinite(r.right()))
        extent = extent.united(r);
}

}  // namespace

std::vector<QString> CartesianAxes::tickLabels(AxisId a, const FigureContext& fig) const {
    return tickTexts(*this, a, fig);
}

namespace {

struct FrameLayout : AxesLayout {
    explicit FrameLayout(CartesianFrame frame) : frame(std::move(frame)) {}
    CartesianFrame frame;
};

// The frame laid out beforehand for this save, or else now into `own`.
const CartesianFrame& frameFor(const CartesianAxes& ax, const FigureContext& fig,
                               std::optional<CartesianFrame>& own) {
    // A layout handed back is always one that this area's layout() made.
    if (fig.layout) return static_cast<const FrameLayout*>(fig.layout)->frame;
    // Lays out into `own`, which belongs to the caller, so the reference stays valid until draw()
    // or deviceExtent() returns.
    return own.emplace(layoutFrame(ax, fig));
}

}  // namespace

void CartesianAxes::prepare(const FigureContext& fig) const {
    const CartesianProjection proj = projection(fig.sizePx);
    const DrawContext drawn{proj, plotBox(fig.sizePx), fig.dpi, fig.theme, fig.clip, fig.cache};
    const Legend* lg = currentLegend();
    // Only a Best legend needs counting, since placeLegend decides Best at the reference
    // resolution.
    if (!lg || lg->legendSpec().loc != LegendLoc::Best) {
        prepareArtists(drawn, nullptr);
        return;
    }
    const ReferenceView view = referenceView(*this, fig);
    const DrawContext counted{
        view.proj, view.box, view.dpi, fig.theme, QRectF(QPointF(0, 0), view.sizePx), fig.cache};
    prepareArtists(drawn, &counted);
}

std::shared_ptr<const AxesLayout> CartesianAxes::layout(const FigureContext& fig) const {
    return std::make_shared<FrameLayout>(layoutFrame(*this, fig));
}

void CartesianAxes::draw(QPainter& p, const FigureContext& fig) const {
    std::optional<CartesianFrame> own;
    const CartesianFrame& f = frameFor(*this, fig, own);
    const CartesianProjection proj = projection(fig.sizePx);
    // The area is the box the frame was laid out for, which the artists clip to.
    const DrawContext ctx{proj, f.box, fig.dpi, fig.theme, fig.clip, fig.cache};
    // The grid lies under everything drawn from data.
    const std::vector<const Artist*> order = drawOrder();
    // Painting order: grid, artists, frame with ticks and texts, legend last on top.
    paintGrid(p, f, fig);
    for (const Artist* a : order) paintArtist(p, *a, ctx);
    paintFrame(p, f, fig);
    // The legend is skipped unless its box, grown 2 px on each side, meets the strip being
    // painted.
    if (const Legend* lg = currentLegend())
        if (f.legendBox.adjusted(-2, -2, 2, 2).intersects(fig.clip))
            lg->drawAt(p, ctx, f.legendBox, f.legendFit);
}

QRectF CartesianAxes::deviceExtent(const FigureContext& fig) const {
    std::optional<CartesianFrame> own;
    const CartesianFrame& f = frameFor(*this, fig, own);
    const CartesianProjection proj = projection(fig.sizePx);
    const DrawContext ctx{proj, f.box, fig.dpi, fig.theme, fig.clip, fig.cache};
    // Starting from the frame box, the pen's width included, the extent always covers the frame.
    QRectF extent = f.frameBox;
    grow(extent, artistsExtent(ctx));
    for (const PlacedText& t : f.texts) grow(extent, t.box);
    grow(extent, f.legendBox);
    return extent;
}

}  // namespace chart
