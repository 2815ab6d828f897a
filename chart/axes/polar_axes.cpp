/*
 * Lays out and paints a polar plot area. Setters keep the outer radius, angle grid, ring grid and
 * footnote, and clear() puts them back to automatic defaults. Every prepare(), draw() and
 * deviceExtent() call runs placeAll() afresh: it builds the projection from the box, lays out
 * grid, rim and labels, places the title and may shrink the area once to fit it, then places the
 * footnote. draw() paints in layers: face, artists below the grid, grid, other artists, rim with
 * labels, legend, title, footnote. deviceExtent() measures that same layout, so crop and drawing
 * agree.
 */
#include "chart/axes/polar_axes.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "chart/artists/pens.h"
#include "chart/errors.h"
#include "chart/style/color.h"
#include "chart/text/text_layout.h"
#include "chart/ticks/number_ticks.h"
#include "chart/ticks/tick_layout.h"

namespace chart {

namespace {

constexpr double kDegToRad = M_PI / 180.0;
// Grid line width in points, turned into device pixels by ctx.px when painting.
constexpr double kGridWidthPt = 0.8;

// Up to six significant digits and a degree sign, so 45 gives "45°" and 22.5 gives "22.5°".
QStringList degreeLabels(const std::vector<double>& anglesDeg) {
    QStringList out;
    for (double a : anglesDeg) out << QString::number(a, 'g', 6) + QChar(0x00B0);
    return out;
}

// Text alignment that puts a label on the outward side of the point at angle theta.
TextStyle outwardStyle(TextStyle s, double theta) {
    // A dead zone of 0.1 keeps labels within about 5.7° of a compass axis centred on it. At theta
    // 0 (east) the text is left-aligned and vertically centred, so it runs outward. At pi/2 it is
    // centred with its bottom on the anchor, so it sits above.
    const double c = std::cos(theta), sn = std::sin(theta);
    s.halign = c > 0.1 ? HAlign::Left : (c < -0.1 ? HAlign::Right : HAlign::Center);
    s.valign = sn > 0.1 ? VAlign::Bottom : (sn < -0.1 ? VAlign::Top : VAlign::Center);
    return s;
}

// The style's size and weight win; otherwise the given default size and the theme weight are used.
TextLayout layoutFor(const QString& text, const TextStyle& s, double defaultPt,
                     const DrawContext& ctx) {
    return TextLayout(text, s.sizePt.value_or(defaultPt), s.weight.value_or(ctx.theme.weight),
                      ctx.theme.fontFamily, ctx.dpi);
}

QRectF unite(const QRectF& a, const QRectF& b) {
    // An empty rectangle adds nothing; a null first rectangle is replaced by the second rather
    // than united with it.
    if (b.isEmpty()) return a;
    return a.isNull() ? b : a.united(b);
}

}  // namespace

PolarAxes::PolarAxes(QRectF rect) : Axes(rect) {
    // Fills in the default angle grid and automatic rings, which the member initialisers leave
    // unset.
    clear();
}

double PolarAxes::rmax() const {
    // A fixed radius, including 0, is returned as given.
    if (m_rmax) return *m_rmax;
    double maxR = 0.0;
    for (const auto& a : artists()) {
        const std::optional<double> r = a->radialReach();
        // Artists with no radial reach, or a non-finite one, do not count.
        if (r && std::isfinite(*r)) maxR = std::max(maxR, *r);
    }
    // Only zero reaches here, since maxR starts at 0 and takes only finite values, so an empty
    // area shows radius 1.
    if (!(maxR > 0.0)) return 1.0;
    const double step = NumberLocator::niceStep(maxR, 5);
    // Rounds up to a multiple of the step: with step 1, 3.7 gives 4. The 1e-9 keeps an exact 4.0
    // from becoming 5 through rounding error.
    const double rounded = std::ceil(maxR / step - 1e-9) * step;
    return std::isfinite(rounded) ? rounded : maxR;
}

void PolarAxes::setRmax(double r) {
    // Throws before storing, so the previous setting survives a bad value.
    if (!std::isfinite(r) || r < 0.0)
        throw OptionError("The outer radius must be a finite number >= 0, not " +
                          std::to_string(r));
    m_rmax = r;
}

void PolarAxes::setThetaOffsetRad(double rad) {
    if (!std::isfinite(rad)) throw OptionError("The angle offset must be a finite number");
    m_thetaOffsetRad = rad;
}

void PolarAxes::setThetaGrid(std::vector<double> anglesDeg, QStringList labels) {
    // No check that the counts match; layoutFrame draws a ray for every angle but labels only as
    // many as both lists cover.
    m_thetaDeg = std::move(anglesDeg);
    m_thetaLabels = std::move(labels);
}

void PolarAxes::setRadialGrid(std::vector<double> radii, QStringList labels, double labelAngleDeg,
                              Options textOptions) {
    // The presence of ha/va is noted before the options are read, so that layoutFrame keeps the
    // caller's alignment instead of the outward one.
    m_rLabelKeepH = textOptions.has({opt::ha});
    m_rLabelKeepV = textOptions.has({opt::va});
    TextStyle style = textStyleFrom(textOptions);
    // Throws on any leftover option before a member changes, leaving the previous grid in place.
    textOptions.expectEmpty("radial grid labels");
    std::vector<Ring> rings;
    // Missing labels become empty strings, which layoutFrame skips: radii {1,2,3} with labels
    // {"a"} give (1,"a"), (2,""), (3,"").
    for (std::size_t i = 0; i < radii.size(); ++i)
        rings.push_back({radii[i], i < static_cast<std::size_t>(labels.size())
                                       ? labels[static_cast<int>(i)]
                                       : QString()});
    m_rings = std::move(rings);
    m_rLabelDeg = labelAngleDeg;
    m_rLabelStyle = style;
}

void PolarAxes::autoRadialGrid() {
    // Only the radii and labels go back to automatic; the label angle and style stay.
    m_rings.reset();
}

std::vector<PolarAxes::Ring> PolarAxes::rings() const {
    // Automatic rings are worked out again on each call from the current rmax().
    if (m_rings) return *m_rings;
    const double R = rmax();
    NumberLocator loc;
    // About five rings: the outer radius spread over 5 intervals at most.
    std::vector<double> radii;
    // The pole itself gets no ring.
    for (double t : loc.ticks({0.0, R}, 5 * kDefaultTickSpacingIn))
        if (t > 0.0) radii.push_back(t);
    const NumberFormatter fmt;
    auto labels = fmt.labels(radii);
    // A ring label stands alone, with no axis end to carry an exponent or offset text.
    if (!fmt.offsetText(radii).isEmpty())
        for (std::size_t i = 0; i < radii.size(); ++i)
            labels[i] = QString::number(radii[i], 'g', 6);
    std::vector<Ring> out;
    for (std::size_t i = 0; i < radii.size(); ++i) out.push_back({radii[i], labels[i]});
    return out;
}

std::vector<double> PolarAxes::radialGridRadii() const {
    std::vector<double> out;
    // Each call rebuilds the ring list, including the automatic computation.
    for (const Ring& r : rings()) out.push_back(r.r);
    return out;
}

QStringList PolarAxes::radialGridLabels() const {
    QStringList out;
    for (const Ring& r : rings()) out << r.label;
    return out;
}

void PolarAxes::setFootnote(const QString& text, const TextStyle& style) {
    m_footnote = text;
    m_footnoteStyle = style;
}

void PolarAxes::clear() {
    // The theta offset, direction and equal aspect are kept; the default angle grid is every 45°.
    Axes::clear();
    m_footnote.clear();
    m_footnoteStyle = TextStyle{};
    m_rmax.reset();
    m_thetaDeg = {0, 45, 90, 135, 180, 225, 270, 315};
    m_thetaLabels = degreeLabels(m_thetaDeg);
    m_rings.reset();
    m_rLabelDeg = 22.5;
    m_rLabelStyle = TextStyle{};
    m_rLabelKeepH = m_rLabelKeepV = false;
}

QRectF PolarAxes::polarBox(QSizeF sizePx) const {
    QRectF box = plotBox(sizePx);
    if (m_equalAspect) {
        // The square uses the shorter side, centred: a 400×300 box at the origin becomes 300×300
        // starting at x = 50.
        const double side = std::min(box.width(), box.height());
        box = QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    }
    return box;
}

PolarProjection PolarAxes::projection(QSizeF sizePx) const {
    const QRectF box = polarBox(sizePx);
    // Half the box width and height become the x and y radii; under equal aspect they are equal.
    return PolarProjection(box.center(), box.width() / 2, box.height() / 2, rmax(),
                           m_thetaOffsetRad, m_thetaDirection);
}

PolarAxes::Frame PolarAxes::layoutFrame(const DrawContext& ctx, const PolarProjection& proj) const {
    const QPointF c = proj.centre();
    const double rx = proj.radiusXPx(), ry = proj.radiusYPx();
    const double R = proj.rmax();
    Frame f;

    // Grid: circles at the ring radii inside the rim (the rim itself is drawn as the frame),
    // rays from the pole to the rim.
    const std::vector<Ring> ringList = rings();
    for (const Ring& ring : ringList)
        if (ring.r > 0.0 && ring.r < R) f.ringRadii.push_back(ring.r);
    // Every angle gets a ray, labelled or not, turned by the projection's offset and direction.
    for (double deg : m_thetaDeg) f.rayAnglesRad.push_back(proj.screenAngle(deg * kDegToRad));

    // The rim.
    const double framePx = ctx.px(ctx.theme.frameWidthPt);
    // Starts as the rim's bounding box grown by the full frame width on each side: radius 100 with
    // a 2 px frame gives a 204 px square.
    f.extent =
        QRectF(c.x() - rx - framePx, c.y() - ry - framePx, 2 * (rx + framePx), 2 * (ry + framePx));

    // Angle labels just outside the rim.
    TextStyle tickStyle;
    tickStyle.color = ctx.theme.textColor;
    const double padPx = ctx.px(ctx.theme.tickPadPt);
    std::vector<QRectF> taken;
    // Angle labels are all kept, without collision checks; their boxes go into `taken` so ring
    // labels give way to them.
    for (std::size_t i = 0;
         i < m_thetaDeg.size() && i < static_cast<std::size_t>(m_thetaLabels.size()); ++i) {
        const QString& text = m_thetaLabels[static_cast<int>(i)];
        if (text.isEmpty()) continue;
        const double t = proj.screenAngle(m_thetaDeg[i] * kDegToRad);
        // Sine is subtracted because device y grows downward.
        const QPointF anchor(c.x() + (rx + padPx) * std::cos(t),
                             c.y() - (ry + padPx) * std::sin(t));
        const TextStyle s = outwardStyle(tickStyle, t);
        TextLayout layout = layoutFor(text, s, ctx.theme.tickLabelSizePt, ctx);
        const QRectF box = layout.extent(anchor, s);
        f.texts.push_back({std::move(layout), anchor, s, box});
        taken.push_back(box);
        f.extent = unite(f.extent, box);
    }

    // Ring labels where each circle meets the label ray, outermost first; on an area too small
    // for all of them a label that would run into one already placed is left out.
    const double rayRad = m_rLabelDeg * kDegToRad;
    // Sorted from the outermost ring in, so outer labels win collisions; the stable sort keeps
    // equal radii in their given order.
    std::vector<Ring> outermostFirst = ringList;
    std::stable_sort(outermostFirst.begin(), outermostFirst.end(),
                     [](const Ring& a, const Ring& b) { return a.r > b.r; });
    for (const Ring& ring : outermostFirst) {
        // The tiny relative tolerance still labels a ring at the rim radius, which gets no circle.
        if (ring.label.isEmpty() || !(ring.r > 0.0) || ring.r > R * (1 + 1e-12)) continue;
        const QPointF anchor = proj.map(rayRad, ring.r);
        TextStyle s = outwardStyle(m_rLabelStyle, proj.screenAngle(rayRad));
        if (m_rLabelKeepH) s.halign = m_rLabelStyle.halign;
        if (m_rLabelKeepV) s.valign = m_rLabelStyle.valign;
        TextLayout layout = layoutFor(ring.label, s, ctx.theme.tickLabelSizePt, ctx);
        const QRectF box = layout.extent(anchor, s);
        // Text boxes carry the font's full ascent and descent; digits may come closer.
        const QRectF ink = box.adjusted(0, box.height() * 0.15, 0, -box.height() * 0.15);
        if (std::any_of(taken.begin(), taken.end(),
                        [&](const QRectF& o) { return o.intersects(ink); }))
            continue;
        // The full box is kept for painting and the extent; only the trimmed band is recorded as
        // taken.
        f.texts.push_back({std::move(layout), anchor, s, box});
        taken.push_back(ink);
        f.extent = unite(f.extent, box);
    }
    return f;
}

void PolarAxes::paintGrid(QPainter& p, const Frame& f, const DrawContext& ctx,
                          const PolarProjection& proj) const {
    const QPointF c = proj.centre();
    const double rx = proj.radiusXPx(), ry = proj.radiusYPx();
    p.setPen(makePen(ctx.theme.gridColor, ctx.px(kGridWidthPt), Dash::Solid));
    p.setBrush(Qt::NoBrush);
    // Ring radii are data units, scaled separately in x and y to pixels.
    for (double r : f.ringRadii) p.drawEllipse(c, r * proj.pxPerUnitX(), r * proj.pxPerUnitY());
    for (double t : f.rayAnglesRad)
        p.drawLine(c, QPointF(c.x() + rx * std::cos(t), c.y() - ry * std::sin(t)));
}

void PolarAxes::paintRim(QPainter& p, const Frame& f, const DrawContext& ctx,
                         const PolarProjection& proj) const {
    p.setPen(makePen(ctx.theme.frameColor, ctx.px(ctx.theme.frameWidthPt), Dash::Solid));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(proj.centre(), proj.radiusXPx(), proj.radiusYPx());
    // Labels are painted after the rim line, so they lie over it.
    for (const PlacedText& t : f.texts) t.draw(p);
}

PolarAxes::Layout PolarAxes::placeAll(const FigureContext& fig) const {
    Layout l{projection(fig.sizePx), polarBox(fig.sizePx), {}, std::nullopt, std::nullopt};
    // Long titles wrap to the area's own width, also when it then shrinks for them.
    const double wrapPx = l.box.width();
    const double padPx = fig.theme.titlePadPt * fig.dpi / 72.0;  // as DrawContext::px
    const auto place = [&] {
        const DrawContext ctx{l.proj, l.box, fig.dpi, fig.theme, fig.clip, fig.cache};
        l.frame = layoutFrame(ctx, l.proj);
        // The title's gap is how far the frame rises above the box, plus the pad, so it clears the
        // top angle labels.
        l.title = placeTitle(ctx, l.box, std::max(0.0, l.box.top() - l.frame.extent.top()) + padPx,
                             wrapPx);
    };
    place();
    // The labels above the rim keep their size, so the title comes down by what the area gives.
    if (l.title && l.title->box.top() < padPx) {
        // Shrink is the shortfall, capped at half the box height.
        const double shrink = std::min(padPx - l.title->box.top(), l.box.height() / 2);
        const PolarProjection was = l.proj;
        // Built from the current projection so offset, direction and rmax carry over. Moving the
        // centre down by shrink/2 and cutting the radii by shrink/2 lowers the top by shrink and
        // keeps the bottom: a 20 px shortfall moves the centre 10 px and the top 20 px.
        l.proj = PolarProjection(was.centre() + QPointF(0, shrink / 2),
                                 was.radiusXPx() - shrink / 2, was.radiusYPx() - shrink / 2,
                                 was.rmax(), was.thetaOffsetRad(), was.direction());
        // The box loses shrink in both width and height, so a square stays square.
        l.box.adjust(shrink / 2, shrink, -shrink / 2, 0);
        place();
    }
    // Placed last, against the final box and frame.
    l.footnote =
        placeFootnote(DrawContext{l.proj, l.box, fig.dpi, fig.theme, fig.clip, fig.cache}, l);
    return l;
}

std::optional<PlacedText> PolarAxes::placeFootnote(const DrawContext& ctx, const Layout& l) const {
    if (m_footnote.isEmpty()) return std::nullopt;
    TextStyle s = m_footnoteStyle;
    // Alignment and rotation are forced whatever the style says; only size, weight and colour come
    // from it.
    s.halign = HAlign::Center;
    s.valign = VAlign::Top;
    s.rotationDeg = 0;
    const double sizePt = s.sizePt.value_or(ctx.theme.tickLabelSizePt);
    const FontWeight weight = s.weight.value_or(ctx.theme.weight);
    TextLayout layout(
        wrapToWidth(m_footnote, l.box.width() / ctx.dpi, sizePt, weight, ctx.theme.fontFamily),
        sizePt, weight, ctx.theme.fontFamily, ctx.dpi);
    // Hangs below whichever is lower, the box or the lowest label, plus the title pad.
    const QPointF anchor(l.box.center().x(), std::max(l.box.bottom(), l.frame.extent.bottom()) +
                                                 ctx.px(ctx.theme.titlePadPt));
    const QRectF extent = layout.extent(anchor, s);
    return PlacedText{std::move(layout), anchor, s, extent};
}

QRectF PolarAxes::legendArea(const Layout& l) const {
    const Legend* legend = currentLegend();
    // A legend to the right is placed against the area with its labels, so it stands clear of
    // them.
    if (legend && legend->legendSpec().loc == LegendLoc::OutsideRight)
        return l.box.united(l.frame.extent);
    return l.box;
}

void PolarAxes::prepare(const FigureContext& fig) const {
    // Uses the same layout as draw(), so artists are prepared for the final, possibly shrunk,
    // projection.
    const Layout l = placeAll(fig);
    prepareArtists(DrawContext{l.proj, l.box, fig.dpi, fig.theme, fig.clip, fig.cache}, nullptr);
}

void PolarAxes::draw(QPainter& p, const FigureContext& fig) const {
    const Layout l = placeAll(fig);
    const PolarProjection& proj = l.proj;
    const QRectF& box = l.box;
    const DrawContext ctx{proj, box, fig.dpi, fig.theme, fig.clip, fig.cache};
    const QPointF c = proj.centre();
    const double rx = proj.radiusXPx(), ry = proj.radiusYPx();

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(ctx.theme.faceColor);
    // The face is filled before any clip is set.
    p.drawEllipse(c, rx, ry);

    // The rim clip is not antialiased: its edge lies half a pixel inside the outer side of the
    // frame, which is drawn over it and hides the steps.
    const double slack = std::max(0.0, ctx.px(ctx.theme.frameWidthPt) / 2 - 0.5);
    QPainterPath rim;
    rim.addEllipse(c, rx + slack, ry + slack);

    const auto order = drawOrder();
    // Artists drawn one after another within the rim share one setting of the clip: a clip
    // path is rasterised each time it is set, which would cost more than a rose's bars.
    auto drawRange = [&](bool underGrid) {
        bool clipped = false;
        for (const Artist* a : order) {
            // Runs through the draw order twice, once for artists below the grid z-order and once
            // for the rest.
            if ((a->zOrder < kGridZOrder) != underGrid) continue;
            // The clip is pushed or popped only when clipToArea changes between consecutive
            // artists.
            if (clipped != a->clipToArea) {
                if (clipped) {
                    p.restore();
                } else {
                    p.save();
                    p.setClipPath(rim, Qt::IntersectClip);
                }
                clipped = a->clipToArea;
            }
            // Each artist's own painter changes are undone before the next one draws.
            p.save();
            a->draw(p, ctx);
            p.restore();
        }
        // Pops a clip still open from the last artist of this pass.
        if (clipped) p.restore();
    };
    drawRange(true);
    paintGrid(p, l.frame, ctx, proj);
    drawRange(false);
    paintRim(p, l.frame, ctx, proj);

    if (const Legend* legend = currentLegend())
        legend->draw(p, DrawContext{proj, legendArea(l), fig.dpi, fig.theme, fig.clip, fig.cache},
                     order);
    if (l.title) l.title->draw(p);
    if (l.footnote) l.footnote->draw(p);
    p.restore();
}

QRectF PolarAxes::deviceExtent(const FigureContext& fig) const {
    const Layout l = placeAll(fig);
    const DrawContext ctx{l.proj, l.box, fig.dpi, fig.theme, fig.clip, fig.cache};
    QRectF extent = l.frame.extent;
    // Clipped artists stay inside the rim, which the decorations already cover.
    for (const auto& a : artists())
        if (!a->clipToArea) extent = unite(extent, a->deviceExtent(ctx));
    if (const Legend* legend = currentLegend())
        extent = unite(extent, legend->box(DrawContext{l.proj, legendArea(l), fig.dpi, fig.theme,
                                                       fig.clip, fig.cache},
                                           drawOrder()));
    if (l.title) extent = unite(extent, l.title->box);
    if (l.footnote) extent = unite(extent, l.footnote->box);
    return extent;
}

}  // namespace chart
