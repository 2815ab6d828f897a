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
#include "numeric/box_stats.h"
#include "numeric/histogram.h"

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

// --- construction of chart kinds ------------------------------------------------------------

CartesianAxes::CartesianAxes(QRectF rect) : Axes(rect) {}

Line2D& CartesianAxes::plot(std::vector<double> x, std::vector<double> y, Options o) {
    return addLine(std::move(x), std::move(y), std::move(o));
}

Line2D& CartesianAxes::scatter(std::vector<double> x, std::vector<double> y, Options o) {
    if (auto s = o.take<double>({opt::s})) {
        if (*s < 0) throw OptionError("Property 's' must not be negative");
        o.set(QString::fromUtf8(opt::markersize), std::sqrt(*s));
    }
    o.setDefault({opt::marker}, "o");
    o.setDefault({opt::linestyle, opt::ls}, "none");
    o.setDefault({opt::markersize, opt::ms}, 6.0);
    return plot(std::move(x), std::move(y), std::move(o));
}

BarSet& CartesianAxes::bar(const std::vector<double>& x, const std::vector<double>& heights,
                           double width, Options o) {
    if (x.size() != heights.size()) throw OptionError("x and heights must have the same length");
    const auto label = o.take<QString>({opt::label});
    const auto z = o.take<double>({opt::zorder});
    PatchStyle style = patchStyleFrom(o);
    o.expectEmpty("a bar");
    std::vector<BarSet::Bar> bars;
    bars.reserve(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        bars.push_back({x[i] - width / 2, x[i] + width / 2, 0.0, heights[i]});
    auto set = std::make_unique<BarSet>(std::move(bars), style);
    set->zOrder = z.value_or(1.0);
    set->label = label.value_or(QString());
    if (!style.face) set->setAutoColor(nextColor());
    return add(std::move(set));
}

std::vector<BarSet*> CartesianAxes::groupedBars(const QStringList& categories,
                                                const std::vector<Series>& series,
                                                double labelRotationDeg, Options o) {
    const auto z = o.take<double>({opt::zorder});
    const PatchStyle common = patchStyleFrom(o);
    o.expectEmpty("grouped bars");
    for (const Series& s : series)
        if (s.values.size() != static_cast<std::size_t>(categories.size()))
            throw OptionError("Series '" + s.label.toStdString() + "' has " +
                              std::to_string(s.values.size()) + " values for " +
                              std::to_string(categories.size()) + " categories");
    setCategories(AxisId::X, categories);
    setTickRotation(AxisId::X, labelRotationDeg);
    std::vector<BarSet*> out;
    const double groupWidth = 0.8;
    const double w = series.empty() ? groupWidth : groupWidth / static_cast<double>(series.size());
    for (std::size_t j = 0; j < series.size(); ++j) {
        std::vector<BarSet::Bar> bars;
        for (int c = 0; c < categories.size(); ++c) {
            const double x0 = c - groupWidth / 2 + static_cast<double>(j) * w;
            bars.push_back({x0, x0 + w, 0.0, series[j].values[static_cast<std::size_t>(c)]});
        }
        auto set = std::make_unique<BarSet>(std::move(bars), common);
        set->zOrder = z.value_or(1.0);
        set->label = series[j].label;
        if (!common.face) set->setAutoColor(nextColor());
        out.push_back(&add(std::move(set)));
    }
    return out;
}

std::vector<BarSet*> CartesianAxes::hist(const std::vector<Series>& series, int bins, Options o) {
    if (bins < 1) throw OptionError("A histogram needs at least one bin");
    const auto z = o.take<double>({opt::zorder});
    const PatchStyle common = patchStyleFrom(o);
    o.expectEmpty("a histogram");
    std::vector<std::vector<double>> values;
    for (const Series& s : series) values.push_back(s.values);
    const std::vector<double> edges = numeric::histogramEdges(values, bins);
    std::vector<BarSet*> out;
    for (const Series& s : series) {
        const auto counts = numeric::histogramCounts(s.values, edges);
        std::vector<BarSet::Bar> bars;
        for (std::size_t i = 0; i < counts.size() && i + 1 < edges.size(); ++i)
            bars.push_back({edges[i], edges[i + 1], 0.0, static_cast<double>(counts[i])});
        auto set = std::make_unique<BarSet>(std::move(bars), common);
        set->zOrder = z.value_or(1.0);
        set->label = s.label;
        if (!common.face) set->setAutoColor(nextColor());
        out.push_back(&add(std::move(set)));
    }
    return out;
}

BoxPlot& CartesianAxes::boxplot(const std::vector<Series>& series, Options o) {
    const auto z = o.take<double>({opt::zorder});
    const PatchStyle style = patchStyleFrom(o);
    o.expectEmpty("a box plot");
    std::vector<BoxPlot::Box> boxes;
    QStringList names;
    for (std::size_t i = 0; i < series.size(); ++i) {
        boxes.push_back({static_cast<double>(i), numeric::boxStats(series[i].values)});
        names << series[i].label;
    }
    setCategories(AxisId::X, names);
    auto box = std::make_unique<BoxPlot>(std::move(boxes), 0.5, style);
    box->zOrder = z.value_or(2.0);
    return add(std::move(box));
}

Rectangle& CartesianAxes::rectangle(double x, double y, double width, double height, Options o) {
    return addDataRectangle(x, y, width, height, std::move(o));
}

Polygon& CartesianAxes::fill(const QPolygonF& points, Options o) {
    const auto label = o.take<QString>({opt::label});
    const auto z = o.take<double>({opt::zorder});
    const PatchStyle style = patchStyleFrom(o);
    o.expectEmpty("a polygon");
    auto poly = std::make_unique<Polygon>(points, style);
    poly->zOrder = z.value_or(1.0);
    poly->label = label.value_or(QString());
    if (!style.face) poly->setAutoColor(nextColor());
    return add(std::move(poly));
}

TextArtist& CartesianAxes::text(double x, double y, const QString& str, Options o, Coords coords) {
    const auto z = o.take<double>({opt::zorder});
    const TextStyle style = textStyleFrom(o);
    o.expectEmpty("a text");
    auto t = std::make_unique<TextArtist>(x, y, str, style, coords);
    t->zOrder = z.value_or(3.0);
    return add(std::move(t));
}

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

QRectF CartesianAxes::decorate(QPainter* p, const FigureContext& fig) const {
    const Theme& theme = fig.theme;
    const double dpi = fig.dpi;
    const QRectF box = plotBox(fig.sizePx);
    const CartesianProjection proj = projection(fig.sizePx);
    const DrawContext ctx{proj, box, dpi, theme, fig.clip};
    auto px = [dpi](double pt) { return pt * dpi / 72.0; };

    const AxisLayout xl = layoutAxis(AxisId::X, box, dpi, theme);
    const AxisLayout yl = layoutAxis(AxisId::Y, box, dpi, theme);
    const bool xMinorTicks = m_x.minorTicks || m_x.minorGridPt;
    const bool yMinorTicks = m_y.minorTicks || m_y.minorGridPt;

    QRectF extent = box.adjusted(-px(theme.frameWidthPt), -px(theme.frameWidthPt),
                                 px(theme.frameWidthPt), px(theme.frameWidthPt));
    // Only what meets the painted region is drawn: at high dpi a glyph is a large path.
    const QRectF clipRegion = fig.clip;
    auto visible = [&clipRegion](const QRectF& r) { return r.intersects(clipRegion); };
    auto grow = [&extent](const QRectF& r) {
        if (!r.isEmpty() && std::isfinite(r.left()) && std::isfinite(r.right()))
            extent = extent.united(r);
    };

    const std::vector<const Artist*> order = drawOrder();
    auto drawGrid = [&](QPainter& pp) {
        pp.save();
        pp.setClipRect(box, Qt::IntersectClip);
        auto lines = [&](const std::vector<double>& pos, std::optional<double> wPt, bool vertical) {
            if (!wPt || *wPt <= 0) return;
            QPen pen = makePen(theme.gridColor, px(*wPt), Dash::Solid);
            pen.setCapStyle(Qt::FlatCap);
            pp.setPen(pen);
            for (double v : pos) {
                if (vertical)
                    pp.drawLine(QPointF(v, box.top()), QPointF(v, box.bottom()));
                else
                    pp.drawLine(QPointF(box.left(), v), QPointF(box.right(), v));
            }
        };
        lines(xl.minorPos, m_x.minorGridPt, true);
        lines(yl.minorPos, m_y.minorGridPt, false);
        lines(xl.pos, m_x.majorGridPt, true);
        lines(yl.pos, m_y.majorGridPt, false);
        pp.restore();
    };

    if (p) {
        // artists below the grid, the grid, the rest
        std::size_t i = 0;
        for (; i < order.size() && order[i]->zOrder < kGridZ; ++i) {
            p->save();
            if (order[i]->clipToArea) p->setClipRect(box, Qt::IntersectClip);
            order[i]->draw(*p, ctx);
            p->restore();
        }
        drawGrid(*p);
        for (; i < order.size(); ++i) {
            p->save();
            if (order[i]->clipToArea) p->setClipRect(box, Qt::IntersectClip);
            order[i]->draw(*p, ctx);
            p->restore();
        }
        // frame
        QPen framePen = makePen(theme.frameColor, px(theme.frameWidthPt), Dash::Solid);
        framePen.setJoinStyle(Qt::MiterJoin);
        p->setPen(framePen);
        p->setBrush(Qt::NoBrush);
        p->drawRect(box);
    }
    grow(artistsExtent(ctx));

    // ticks and their labels
    const double majorLen = px(theme.majorTickLenPt), minorLen = px(theme.minorTickLenPt);
    const double pad = px(theme.tickPadPt);
    double xLabelsBottom = box.bottom() + majorLen;
    double yLabelsLeft = box.left() - majorLen;
    {
        const TextStyle xs = tickLabelStyle(AxisId::X, m_x.tickRotationDeg, theme);
        const TextStyle ys = tickLabelStyle(AxisId::Y, m_y.tickRotationDeg, theme);
        if (p) {
            QPen major = makePen(theme.textColor, px(theme.majorTickWidthPt), Dash::Solid);
            major.setCapStyle(Qt::FlatCap);
            QPen minor = makePen(theme.textColor, px(theme.minorTickWidthPt), Dash::Solid);
            minor.setCapStyle(Qt::FlatCap);
            p->setPen(major);
            for (double x : xl.pos)
                p->drawLine(QPointF(x, box.bottom()), QPointF(x, box.bottom() + majorLen));
            for (double y : yl.pos)
                p->drawLine(QPointF(box.left(), y), QPointF(box.left() - majorLen, y));
            p->setPen(minor);
            if (xMinorTicks)
                for (double x : xl.minorPos)
                    p->drawLine(QPointF(x, box.bottom()), QPointF(x, box.bottom() + minorLen));
            if (yMinorTicks)
                for (double y : yl.minorPos)
                    p->drawLine(QPointF(box.left(), y), QPointF(box.left() - minorLen, y));
        }
        for (std::size_t i = 0; i < xl.pos.size(); ++i) {
            const QPointF a(xl.pos[i], box.bottom() + majorLen + pad);
            const QRectF e = xl.labels[i].extent(a, xs);
            if (e.isEmpty()) continue;
            xLabelsBottom = std::max(xLabelsBottom, e.bottom());
            grow(e);
            if (p && visible(e)) xl.labels[i].draw(*p, a, xs);
        }
        for (std::size_t i = 0; i < yl.pos.size(); ++i) {
            const QPointF a(box.left() - majorLen - pad, yl.pos[i]);
            const QRectF e = yl.labels[i].extent(a, ys);
            if (e.isEmpty()) continue;
            yLabelsLeft = std::min(yLabelsLeft, e.left());
            grow(e);
            if (p && visible(e)) yl.labels[i].draw(*p, a, ys);
        }
    }

    // offset / exponent texts at the axis ends
    double titleRaise = px(theme.titlePadPt);
    {
        TextStyle s;
        s.color = theme.textColor;
        if (!xl.ticks.offsetText.isEmpty()) {
            const TextLayout t(xl.ticks.offsetText, theme.tickLabelSizePt, theme.weight,
                               theme.fontFamily, dpi);
            s.halign = HAlign::Right;
            s.valign = VAlign::Top;
            const QPointF a(box.right(), xLabelsBottom + px(1.0));
            grow(t.extent(a, s));
            if (p && visible(t.extent(a, s))) t.draw(*p, a, s);
            xLabelsBottom = t.extent(a, s).bottom();
        }
        if (!yl.ticks.offsetText.isEmpty()) {
            const TextLayout t(yl.ticks.offsetText, theme.tickLabelSizePt, theme.weight,
                               theme.fontFamily, dpi);
            s.halign = HAlign::Left;
            s.valign = VAlign::Bottom;
            const QPointF a(box.left(), box.top() - px(2.0));
            grow(t.extent(a, s));
            if (p && visible(t.extent(a, s))) t.draw(*p, a, s);
            titleRaise = std::max(titleRaise, t.height() + px(4.0));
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
        const TextLayout t(axis.label, s.sizePt.value_or(theme.axisLabelSizePt),
                           s.weight.value_or(theme.weight), theme.fontFamily, dpi);
        grow(t.extent(anchor, s));
        if (p && visible(t.extent(anchor, s))) t.draw(*p, anchor, s);
    };
    axisLabel(m_x, HAlign::Center, VAlign::Top, 0,
              QPointF(box.center().x(), xLabelsBottom + labelPad));
    axisLabel(m_y, HAlign::Right, VAlign::Center, 90,
              QPointF(yLabelsLeft - labelPad, box.center().y()));

    // title and legend
    const QRectF titleBox = titleExtent(ctx, box, titleRaise);
    grow(titleBox);
    if (p && visible(titleBox)) drawTitle(*p, ctx, box, titleRaise);
    if (const Legend* lg = currentLegend()) {
        const QRectF lgBox = lg->box(ctx, order);
        grow(lgBox);
        if (p && visible(lgBox.adjusted(-2, -2, 2, 2))) lg->draw(*p, ctx, order);
    }
    return extent;
}

std::vector<QString> CartesianAxes::tickLabels(AxisId a, const FigureContext& fig) const {
    return layoutAxis(a, plotBox(fig.sizePx), fig.dpi, fig.theme).texts;
}

void CartesianAxes::draw(QPainter& p, const FigureContext& fig) const {
    decorate(&p, fig);
}

QRectF CartesianAxes::deviceExtent(const FigureContext& fig) const {
    return decorate(nullptr, fig);
}

}  // namespace chart
