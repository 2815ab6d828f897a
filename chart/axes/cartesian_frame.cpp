#include "chart/axes/cartesian_frame.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>

#include "chart/artists/pens.h"
#include "chart/ticks/category_ticks.h"
#include "chart/ticks/date_ticks.h"
#include "chart/ticks/number_ticks.h"
#include "chart/ticks/tick_layout.h"

namespace chart {

namespace {

constexpr double kYTickSpacingIn = 0.5;  // least distance between major y ticks
constexpr double kLayoutDpi = 72.0;      // where layout choices are made on device geometry
constexpr double kMinTextPt = 6.0;       // category labels and legends shrink down to this size
constexpr int kMaxLabelRows = 3;         // category labels take up to this many rows in turn

struct AxisLayout {
    TickSet ticks;
    std::vector<TextLayout> labels;
    std::vector<QString> texts;  // the text of each label
    std::vector<int> rows;       // the row of each label (0 = next to the axis)
    std::vector<double> pos;     // device coordinate of each major tick along the axis
    std::vector<double> minorPos;
};

struct TickMaker {
    std::unique_ptr<Locator> locator;
    std::unique_ptr<Formatter> formatter;
};

TickMaker tickMaker(const AxisSettings& s) {
    switch (s.kind) {
        case AxisKind::DateTime:
            return {std::make_unique<DateLocator>(), std::make_unique<DateFormatter>()};
        case AxisKind::Category: {
            auto formatter = std::make_unique<CategoryFormatter>(s.categories);
            auto locator = std::make_unique<CategoryLocator>(formatter->names().size());
            return {std::move(locator), std::move(formatter)};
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

AxisLayout layoutAxis(const CartesianAxes& ax, AxisId a, const QRectF& box, double dpi,
                      const Theme& theme) {
    const AxisSettings& s = ax.axis(a);
    const auto [lo, hi] = ax.limits(a);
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
    // Every category keeps its tick and label where wrapping, a smaller font and (along x)
    // rows in turn allow; numbers and dates thin by spacing.
    CategoryFit fit;
    fit.minScale = std::min(1.0, kMinTextPt / theme.tickLabelSizePt);
    fit.stepScale = 1.0 / theme.tickLabelSizePt;  // a point at a time
    fit.maxRows = a == AxisId::X ? kMaxLabelRows : 1;
    out.ticks = s.kind == AxisKind::Category
                    ? layoutCategoryTicks(*tm.locator, *tm.formatter, Interval{lo, hi},
                                          lengthPx / dpi, measure, 0.05, fit)
                    : layoutTicks(*tm.locator, *tm.formatter, Interval{lo, hi}, lengthPx / dpi,
                                  measure, 0.05, spacingIn);
    const double labelPt = theme.tickLabelSizePt * out.ticks.labelScale;
    const Scale1D scale = a == AxisId::X ? Scale1D{lo, hi, box.left(), box.right()}
                                         : Scale1D{lo, hi, box.bottom(), box.top()};
    const double tol = 0.36 * dpi / 72.0;  // ticks just inside the ends still count
    const double pMin = (a == AxisId::X ? box.left() : box.top()) - tol;
    const double pMax = (a == AxisId::X ? box.right() : box.bottom()) + tol;
    for (std::size_t i = 0; i < out.ticks.major.size(); ++i) {
        const double p = scale.map(out.ticks.major[i]);
        if (!(p >= pMin && p <= pMax)) continue;
        out.pos.push_back(p);
        const QString text = i < out.ticks.labels.size() ? out.ticks.labels[i] : QString();
        out.labels.emplace_back(text, labelPt, theme.weight, theme.fontFamily, dpi);
        out.texts.push_back(text);
        out.rows.push_back(static_cast<int>(i % std::size_t(std::max(1, out.ticks.labelRows))));
    }
    for (double v : out.ticks.minor) {
        const double p = scale.map(v);
        if (p >= pMin && p <= pMax) out.minorPos.push_back(p);
    }
    return out;
}

// The legend's box and how it is set out. Inside the plot box when it fits there: more
// columns first, then a smaller font a point at a time; else outside on the right, clear of
// every text, as it is, down to the figure's bottom at most: the entries beyond are summed up
// in a last line. All of it, and "best", is decided at one reference resolution, so that a
// draft and a print set out and place the legend alike (how much of a line a box hides is
// counted on the line as reduced for a device, which differs a little with the dpi).
void placeLegend(CartesianFrame& f, const CartesianAxes& ax, const FigureContext& fig) {
    const Legend* lg = ax.currentLegend();
    if (!lg) return;
    const std::vector<const Artist*> order = ax.drawOrder();
    const ReferenceView view = referenceView(ax, fig);
    const QSizeF refSize = view.sizePx;
    const DrawContext ref{view.proj, view.box, view.dpi, fig.theme, QRectF(QPointF(0, 0), refSize),
                          fig.cache};
    const double fullPt = lg->entrySizePt(ref);
    const std::size_t n = lg->entries().size();
    std::optional<LegendFit> inside;
    for (double pt = fullPt; !inside; pt -= 1.0) {
        pt = std::max(pt, std::min(fullPt, kMinTextPt));
        const double pad = lg->borderPadPx(ref, LegendFit{pt, 1, std::nullopt});
        const QSizeF room = ref.area.size() - QSizeF(2 * pad, 2 * pad);
        // More entries than could ever fit are not measured at all.
        if (static_cast<double>(n) <= lg->capacity(ref, pt, room)) {
            for (std::size_t columns = 1; columns <= std::max<std::size_t>(1, n); ++columns) {
                const LegendFit fit{pt, static_cast<int>(columns), std::nullopt};
                const QSizeF size = lg->size(ref, fit);
                if (size.width() > room.width()) break;  // more columns are only wider
                if (size.height() <= room.height()) {
                    inside = fit;
                    break;
                }
            }
        }
        if (pt <= std::min(fullPt, kMinTextPt)) break;
    }
    const CartesianProjection proj = ax.projection(fig.sizePx);
    const DrawContext ctx{proj, f.box, fig.dpi, fig.theme, fig.clip, fig.cache};
    if (inside) {
        f.legendFit = *inside;
        LegendLoc loc = lg->legendSpec().loc;
        // The artists prepared what they show at the reference resolution with the rest.
        if (loc == LegendLoc::Best) loc = lg->placement(ref, order, *inside);
        f.legendBox = lg->boxAt(loc, ctx, *inside);
        return;
    }
    f.legendFit = LegendFit{fullPt, 1, std::nullopt};
    f.legendFit.shown = lg->shownWithin(ref, f.legendFit, refSize.height() - ref.area.top());
    double left = f.frameBox.right();
    for (const PlacedText& t : f.texts) left = std::max(left, t.box.right());
    left += std::max(0.0, lg->borderPadPx(ctx, f.legendFit));
    f.legendBox = QRectF(QPointF(left, f.box.top()), lg->size(ctx, f.legendFit));
}

}  // namespace

ReferenceView referenceView(const CartesianAxes& ax, const FigureContext& fig) {
    const QSizeF size = fig.sizePx * (kLayoutDpi / fig.dpi);
    return ReferenceView{size, kLayoutDpi, ax.projection(size), ax.plotBox(size)};
}

CartesianFrame layoutFrame(const CartesianAxes& ax, const FigureContext& fig) {
    const Theme& theme = fig.theme;
    const double dpi = fig.dpi;
    auto px = [dpi](double pt) { return pt * dpi / 72.0; };
    CartesianFrame f;
    const QRectF box = ax.plotBox(fig.sizePx);
    f.box = box;
    f.frameBox = box.adjusted(-px(theme.frameWidthPt), -px(theme.frameWidthPt),
                              px(theme.frameWidthPt), px(theme.frameWidthPt));

    const AxisSettings& xAxis = ax.axis(AxisId::X);
    const AxisSettings& yAxis = ax.axis(AxisId::Y);
    AxisLayout xl = layoutAxis(ax, AxisId::X, box, dpi, theme);
    AxisLayout yl = layoutAxis(ax, AxisId::Y, box, dpi, theme);
    f.x = {xl.pos, xl.minorPos, xAxis.minorTicks || xAxis.minorGridPt, xAxis.majorGridPt,
           xAxis.minorGridPt};
    f.y = {yl.pos, yl.minorPos, yAxis.minorTicks || yAxis.minorGridPt, yAxis.majorGridPt,
           yAxis.minorGridPt};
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
    const TextStyle xs = tickLabelStyle(AxisId::X, xAxis.tickRotationDeg, theme);
    const TextStyle ys = tickLabelStyle(AxisId::Y, yAxis.tickRotationDeg, theme);
    // Rows of x labels in turn: each row below the tallest label of the one before.
    std::vector<double> rowTop(static_cast<std::size_t>(std::max(1, xl.ticks.labelRows)),
                               box.bottom() + majorLen + pad);
    for (std::size_t r = 1; r < rowTop.size(); ++r) {
        double tallest = 0;
        for (std::size_t i = 0; i < xl.labels.size(); ++i)
            if (xl.rows[i] == int(r - 1))
                tallest = std::max(tallest, xl.labels[i].extent(QPointF(), xs).height());
        rowTop[r] = rowTop[r - 1] + tallest + pad;
    }
    for (std::size_t i = 0; i < xl.pos.size(); ++i) {
        const QPointF anchor(xl.pos[i], rowTop[static_cast<std::size_t>(xl.rows[i])]);
        const QRectF e = addText(std::move(xl.labels[i]), anchor, xs);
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

    // Axis labels and the title longer than the plot box is wide (or, for the y label, high)
    // wrap at blanks, measured in inches at the layout resolution: the same at every dpi.
    auto wrapped = [&](const QString& text, double sizePt, FontWeight weight, double maxPx) {
        const auto widthIn = [&](const QString& t) {
            return TextLayout::widthOf(t, sizePt, weight, theme.fontFamily, kLayoutDpi) /
                   kLayoutDpi;
        };
        const double maxIn = maxPx / dpi;
        return widthIn(text) <= maxIn ? text : wrapLabel(text, maxIn, widthIn);
    };
    const double labelPad = px(theme.labelPadPt);
    auto axisLabel = [&](const AxisSettings& axis, double maxPx) {
        if (axis.label.isEmpty()) return std::optional<TextLayout>();
        const double sizePt = axis.labelStyle.sizePt.value_or(theme.axisLabelSizePt);
        const FontWeight weight = axis.labelStyle.weight.value_or(theme.weight);
        return std::optional<TextLayout>(TextLayout(wrapped(axis.label, sizePt, weight, maxPx),
                                                    sizePt, weight, theme.fontFamily, dpi));
    };
    if (std::optional<TextLayout> t = axisLabel(xAxis, box.width())) {
        TextStyle s = xAxis.labelStyle;
        s.halign = HAlign::Center;
        s.valign = VAlign::Top;
        s.rotationDeg = 0;
        addText(std::move(*t), QPointF(box.center().x(), xLabelsBottom + labelPad), s);
    }
    if (std::optional<TextLayout> t = axisLabel(yAxis, box.height())) {
        // Centred on its own box, so that the wrapped lines are centred on one another.
        TextStyle s = yAxis.labelStyle;
        s.halign = HAlign::Center;
        s.valign = VAlign::Center;
        s.rotationDeg = 90;
        const double halfWidth = t->extent(QPointF(), s).width() / 2;
        addText(std::move(*t), QPointF(yLabelsLeft - labelPad - halfWidth, box.center().y()), s);
    }

    // The title above the box, raised over any text that reaches up into it (a y label of a
    // word longer than the box is high, say).
    if (!ax.title().isEmpty()) {
        TextStyle s = ax.titleStyle();
        s.halign = HAlign::Center;
        s.valign = VAlign::Bottom;
        s.rotationDeg = 0;
        const double sizePt = s.sizePt.value_or(theme.titleSizePt);
        const FontWeight weight = s.weight.value_or(theme.weight);
        TextLayout t(wrapped(ax.title(), sizePt, weight, box.width()), sizePt, weight,
                     theme.fontFamily, dpi);
        double bottom = box.top() - f.titleRaisePx;
        const QRectF span = t.extent(QPointF(box.center().x(), bottom), s);
        for (const PlacedText& other : f.texts)
            if (other.box.left() < span.right() && other.box.right() > span.left() &&
                other.box.top() < bottom)
                bottom = std::min(bottom, other.box.top() - px(theme.titlePadPt));
        addText(std::move(t), QPointF(box.center().x(), bottom), s);
    }
    placeLegend(f, ax, fig);
    return f;
}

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

void paintFrame(QPainter& p, const CartesianFrame& f, const FigureContext& fig) {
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
    for (const PlacedText& t : f.texts)
        if (t.box.intersects(fig.clip)) t.draw(p);
}

std::vector<QString> tickTexts(const CartesianAxes& ax, AxisId a, const FigureContext& fig) {
    return layoutAxis(ax, a, ax.plotBox(fig.sizePx), fig.dpi, fig.theme).texts;
}

}  // namespace chart
