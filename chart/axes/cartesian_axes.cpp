#include "chart/axes/cartesian_axes.h"

#include <QPainter>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "chart/artists/pens.h"
#include "chart/errors.h"
#include "chart/style/color.h"
#include "chart/text/text_layout.h"
#include "chart/ticks/category_ticks.h"
#include "chart/ticks/date_ticks.h"
#include "chart/ticks/number_ticks.h"
#include "chart/ticks/tick_layout.h"

namespace chart {

namespace {

constexpr double kMargin = 0.05;  // automatic limits: fraction of the data span added
constexpr double kGridZ = 1.5;    // grid lines lie over patches and under lines
constexpr double kDaySeconds = 86400.0;
constexpr double kYTickSpacingIn = 0.5;  // least distance between major y ticks

double clampFinite(double v) {
    return std::max(-DBL_MAX, std::min(DBL_MAX, v));
}

// A non-empty interval around a single value.
void widen(double& lo, double& hi, bool dates) {
    if (lo != hi) return;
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
    if (widthPt && !(std::isfinite(*widthPt) && *widthPt >= 0))
        throw OptionError("Grid line width must be a finite number of points, 0 or more");
    AxisSettings& s = settings(axis);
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
    s.categories.clear();
}

void CartesianAxes::setCategories(AxisId axis, const QStringList& names) {
    settings(axis).kind = AxisKind::Category;
    settings(axis).categories = names;
}

void CartesianAxes::setTickRotation(AxisId axis, double deg) {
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
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    bool stickyLo = false, stickyHi = false;
    for (const auto& a : artists()) {
        const auto b = a->dataBounds();
        if (!b) continue;
        const double v0 = isX ? b->x0 : b->y0, v1 = isX ? b->x1 : b->y1;
        lo = std::min(lo, v0);
        hi = std::max(hi, v1);
        if (!isX && b->stickyY0) {
            stickyLo = stickyLo || v0 == 0.0;
            stickyHi = stickyHi || v1 == 0.0;
        }
    }
    if (!(lo <= hi)) {  // nothing to show
        lo = 0.0;
        hi = dates ? kDaySeconds : 1.0;
    }
    stickyLo = stickyLo && lo == 0.0;
    stickyHi = stickyHi && hi == 0.0;
    widen(lo, hi, dates);
    const double half = hi * 0.5 - lo * 0.5;  // no overflow near 1e308
    double autoLo = stickyLo ? lo : clampFinite(lo - 2.0 * kMargin * half);
    double autoHi = stickyHi ? hi : clampFinite(hi + 2.0 * kMargin * half);
    if (s.lo && s.hi) {
        double a = *s.lo, b = *s.hi;
        if (a == b) widen(a, b, dates);
        return {a, b};
    }
    if (s.lo) {
        const double a = *s.lo;
        if (autoHi <= a) {  // the data lie below the fixed lower limit
            double span = autoHi - autoLo;
            if (!std::isfinite(span) || span <= 0) span = a == 0 ? 1.0 : std::abs(a);
            return {a, clampFinite(a + span)};
        }
        return {a, autoHi};
    }
    if (s.hi) {
        const double b = *s.hi;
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

struct CartesianAxes::AxisLayout {
    TickSet ticks;
    std::vector<TextLayout> labels;
    std::vector<QString> texts;  // the text of each label
    std::vector<double> pos;     // device coordinate of each major tick along the axis
    std::vector<double> minorPos;
};

namespace {

struct TickMaker {
    std::unique_ptr<Locator> locator;
    std::unique_ptr<Formatter> formatter;
};

TickMaker tickMaker(const AxisSettings& s) {
    switch (s.kind) {
        case AxisKind::DateTime:
            return {std::make_unique<DateLocator>(), std::make_unique<DateFormatter>()};
        case AxisKind::Category: {
            std::vector<QString> names(s.categories.begin(), s.categories.end());
            return {std::make_unique<CategoryLocator>(names.size()),
                    std::make_unique<CategoryFormatter>(std::move(names))};
        }
        case AxisKind::Number:
            break;
    }
    return {std::make_unique<NumberLocator>(), std::make_unique<NumberFormatter>()};
}

TextStyle tickLabelStyle(AxisId a, double rotationDeg, const Theme& theme) {
    TextStyle s;
    s.color = theme.textColor;
    s.rotationDeg = rotationDeg;
    if (a == AxisId::X) {
        s.valign = VAlign::Top;
        const double r = std::fmod(std::abs(rotationDeg), 180.0);
        s.halign = (r == 0.0 || r == 90.0) ? HAlign::Center
                   : rotationDeg > 0       ? HAlign::Right
                                           : HAlign::Left;
    } else {
        s.halign = HAlign::Right;
        s.valign = VAlign::Center;
    }
    return s;
}

}  // namespace

CartesianAxes::AxisLayout CartesianAxes::layoutAxis(AxisId a, const QRectF& box, double dpi,
                                                    const Theme& theme) const {
    const AxisSettings& s = axis(a);
    const auto [lo, hi] = limits(a);
    const TickMaker tm = tickMaker(s);
    const double lengthPx = a == AxisId::X ? box.width() : box.height();
    const TextStyle style = tickLabelStyle(a, s.tickRotationDeg, theme);
    auto measure = [&](const QString& text) {
        const TextLayout t(text, theme.tickLabelSizePt, theme.weight, theme.fontFamily, dpi);
        const QRectF e = t.extent(QPointF(0, 0), style);
        return (a == AxisId::X ? e.width() : e.height()) / dpi;
    };
    AxisLayout out;
    // Upright labels along the y axis are short, so it takes ticks a little closer together.
    const double spacingIn = a == AxisId::Y ? kYTickSpacingIn : kDefaultTickSpacingIn;
    // Every category keeps its tick where the labels allow; numbers and dates thin by spacing.
    out.ticks = s.kind == AxisKind::Category
                    ? layoutCategoryTicks(*tm.locator, *tm.formatter, Interval{lo, hi},
                                          lengthPx / dpi, measure, 0.05)
                    : layoutTicks(*tm.locator, *tm.formatter, Interval{lo, hi}, lengthPx / dpi,
                                  measure, 0.05, spacingIn);
    const Scale1D scale = a == AxisId::X ? Scale1D{lo, hi, box.left(), box.right()}
                                         : Scale1D{lo, hi, box.bottom(), box.top()};
    const double tol = 0.5;  // pixels: ticks just inside the ends still count
    const double pMin = (a == AxisId::X ? box.left() : box.top()) - tol;
    const double pMax = (a == AxisId::X ? box.right() : box.bottom()) + tol;
    for (std::size_t i = 0; i < out.ticks.major.size(); ++i) {
        const double p = scale.map(out.ticks.major[i]);
        if (!(p >= pMin && p <= pMax)) continue;
        out.pos.push_back(p);
        const QString text = i < out.ticks.labels.size() ? out.ticks.labels[i] : QString();
        out.labels.emplace_back(text, theme.tickLabelSizePt, theme.weight, theme.fontFamily, dpi);
        out.texts.push_back(text);
    }
    for (double v : out.ticks.minor) {
        const double p = scale.map(v);
        if (p >= pMin && p <= pMax) out.minorPos.push_back(p);
    }
    return out;
}

CartesianFrame CartesianAxes::frame(const FigureContext& fig) const {
    const Theme& theme = fig.theme;
    const double dpi = fig.dpi;
    auto px = [dpi](double pt) { return pt * dpi / 72.0; };
    CartesianFrame f;
    const QRectF box = plotBox(fig.sizePx);
    f.box = box;
    f.frameBox = box.adjusted(-px(theme.frameWidthPt), -px(theme.frameWidthPt),
                              px(theme.frameWidthPt), px(theme.frameWidthPt));

    AxisLayout xl = layoutAxis(AxisId::X, box, dpi, theme);
    AxisLayout yl = layoutAxis(AxisId::Y, box, dpi, theme);
    f.x = {xl.pos, xl.minorPos, m_x.minorTicks || m_x.minorGridPt, m_x.majorGridPt,
           m_x.minorGridPt};
    f.y = {yl.pos, yl.minorPos, m_y.minorTicks || m_y.minorGridPt, m_y.majorGridPt,
           m_y.minorGridPt};
    auto addText = [&f](TextLayout layout, QPointF anchor, const TextStyle& style) {
        const QRectF e = layout.extent(anchor, style);
        if (!e.isEmpty()) f.texts.push_back({std::move(layout), anchor, style, e});
        return e;
    };

    // tick labels
    const double majorLen = px(theme.majorTickLenPt);
    const double pad = px(theme.tickPadPt);
    double xLabelsBottom = box.bottom() + majorLen;
    double yLabelsLeft = box.left() - majorLen;
    const TextStyle xs = tickLabelStyle(AxisId::X, m_x.tickRotationDeg, theme);
    const TextStyle ys = tickLabelStyle(AxisId::Y, m_y.tickRotationDeg, theme);
    for (std::size_t i = 0; i < xl.pos.size(); ++i) {
        const QRectF e =
            addText(std::move(xl.labels[i]), QPointF(xl.pos[i], box.bottom() + majorLen + pad), xs);
        if (!e.isEmpty()) xLabelsBottom = std::max(xLabelsBottom, e.bottom());
    }
    for (std::size_t i = 0; i < yl.pos.size(); ++i) {
        const QRectF e =
            addText(std::move(yl.labels[i]), QPointF(box.left() - majorLen - pad, yl.pos[i]), ys);
        if (!e.isEmpty()) yLabelsLeft = std::min(yLabelsLeft, e.left());
    }

    // offset / exponent texts at the axis ends
    f.titleRaisePx = px(theme.titlePadPt);
    {
        TextStyle s;
        s.color = theme.textColor;
        if (!xl.ticks.offsetText.isEmpty()) {
            s.halign = HAlign::Right;
            s.valign = VAlign::Top;
            xLabelsBottom = addText(TextLayout(xl.ticks.offsetText, theme.tickLabelSizePt,
                                               theme.weight, theme.fontFamily, dpi),
                                    QPointF(box.right(), xLabelsBottom + px(1.0)), s)
                                .bottom();
        }
        if (!yl.ticks.offsetText.isEmpty()) {
            s.halign = HAlign::Left;
            s.valign = VAlign::Bottom;
            TextLayout t(yl.ticks.offsetText, theme.tickLabelSizePt, theme.weight, theme.fontFamily,
                         dpi);
            const double height = t.height();
            addText(std::move(t), QPointF(box.left(), box.top() - px(2.0)), s);
            f.titleRaisePx = std::max(f.titleRaisePx, height + px(4.0));
        }
    }

    // axis labels
    const double labelPad = px(theme.labelPadPt);
    auto axisLabel = [&](const AxisSettings& axis, HAlign h, VAlign v, double rotationDeg,
                         QPointF anchor) {
        if (axis.label.isEmpty()) return;
        TextStyle s = axis.labelStyle;
        s.halign = h;
        s.valign = v;
        s.rotationDeg = rotationDeg;
        addText(TextLayout(axis.label, s.sizePt.value_or(theme.axisLabelSizePt),
                           s.weight.value_or(theme.weight), theme.fontFamily, dpi),
                anchor, s);
    };
    axisLabel(m_x, HAlign::Center, VAlign::Top, 0,
              QPointF(box.center().x(), xLabelsBottom + labelPad));
    axisLabel(m_y, HAlign::Right, VAlign::Center, 90,
              QPointF(yLabelsLeft - labelPad, box.center().y()));
    return f;
}

void CartesianAxes::paintFrame(QPainter& p, const CartesianFrame& f,
                               const FigureContext& fig) const {
    const Theme& theme = fig.theme;
    auto px = [&fig](double pt) { return pt * fig.dpi / 72.0; };
    const QRectF& box = f.box;

    QPen framePen = makePen(theme.frameColor, px(theme.frameWidthPt), Dash::Solid);
    framePen.setJoinStyle(Qt::MiterJoin);
    p.setPen(framePen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);

    const double majorLen = px(theme.majorTickLenPt), minorLen = px(theme.minorTickLenPt);
    QPen major = makePen(theme.textColor, px(theme.majorTickWidthPt), Dash::Solid);
    major.setCapStyle(Qt::FlatCap);
    QPen minor = makePen(theme.textColor, px(theme.minorTickWidthPt), Dash::Solid);
    minor.setCapStyle(Qt::FlatCap);
    p.setPen(major);
    for (double x : f.x.major)
        p.drawLine(QPointF(x, box.bottom()), QPointF(x, box.bottom() + majorLen));
    for (double y : f.y.major)
        p.drawLine(QPointF(box.left(), y), QPointF(box.left() - majorLen, y));
    p.setPen(minor);
    if (f.x.minorTicks)
        for (double x : f.x.minor)
            p.drawLine(QPointF(x, box.bottom()), QPointF(x, box.bottom() + minorLen));
    if (f.y.minorTicks)
        for (double y : f.y.minor)
            p.drawLine(QPointF(box.left(), y), QPointF(box.left() - minorLen, y));

    // Only what meets the painted region is drawn: at high dpi a glyph is a large path.
    for (const CartesianFrame::Text& t : f.texts)
        if (t.box.intersects(fig.clip)) t.layout.draw(p, t.anchor, t.style);
}

namespace {

void paintGrid(QPainter& p, const CartesianFrame& f, const FigureContext& fig) {
    const QRectF& box = f.box;
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    auto lines = [&](const std::vector<double>& pos, std::optional<double> wPt, bool vertical) {
        if (!wPt || *wPt <= 0) return;
        QPen pen = makePen(fig.theme.gridColor, *wPt * fig.dpi / 72.0, Dash::Solid);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        for (double v : pos) {
            if (vertical)
                p.drawLine(QPointF(v, box.top()), QPointF(v, box.bottom()));
            else
                p.drawLine(QPointF(box.left(), v), QPointF(box.right(), v));
        }
    };
    lines(f.x.minor, f.x.minorGridPt, true);
    lines(f.y.minor, f.y.minorGridPt, false);
    lines(f.x.major, f.x.majorGridPt, true);
    lines(f.y.major, f.y.majorGridPt, false);
    p.restore();
}

void paintArtist(QPainter& p, const Artist& a, const DrawContext& ctx) {
    p.save();
    if (a.clipToArea) p.setClipRect(ctx.area, Qt::IntersectClip);
    a.draw(p, ctx);
    p.restore();
}

// Grows `extent` by `r` when `r` is a real, non-empty box.
void grow(QRectF& extent, const QRectF& r) {
    if (!r.isEmpty() && std::isfinite(r.left()) && std::isfinite(r.right()))
        extent = extent.united(r);
}

}  // namespace

std::vector<QString> CartesianAxes::tickLabels(AxisId a, const FigureContext& fig) const {
    return layoutAxis(a, plotBox(fig.sizePx), fig.dpi, fig.theme).texts;
}

void CartesianAxes::draw(QPainter& p, const FigureContext& fig) const {
    const CartesianFrame f = frame(fig);
    const CartesianProjection proj = projection(fig.sizePx);
    const DrawContext ctx{proj, f.box, fig.dpi, fig.theme, fig.clip};
    // artists below the grid, the grid, the rest
    const std::vector<const Artist*> order = drawOrder();
    std::size_t i = 0;
    for (; i < order.size() && order[i]->zOrder < kGridZ; ++i) paintArtist(p, *order[i], ctx);
    paintGrid(p, f, fig);
    for (; i < order.size(); ++i) paintArtist(p, *order[i], ctx);
    paintFrame(p, f, fig);
    if (titleExtent(ctx, f.box, f.titleRaisePx).intersects(fig.clip))
        drawTitle(p, ctx, f.box, f.titleRaisePx);
    if (const Legend* lg = currentLegend())
        if (lg->box(ctx, order).adjusted(-2, -2, 2, 2).intersects(fig.clip))
            lg->draw(p, ctx, order);
}

QRectF CartesianAxes::deviceExtent(const FigureContext& fig) const {
    const CartesianFrame f = frame(fig);
    const CartesianProjection proj = projection(fig.sizePx);
    const DrawContext ctx{proj, f.box, fig.dpi, fig.theme, fig.clip};
    QRectF extent = f.frameBox;
    grow(extent, artistsExtent(ctx));
    for (const CartesianFrame::Text& t : f.texts) grow(extent, t.box);
    grow(extent, titleExtent(ctx, f.box, f.titleRaisePx));
    if (const Legend* lg = currentLegend()) grow(extent, lg->box(ctx, drawOrder()));
    return extent;
}

}  // namespace chart
