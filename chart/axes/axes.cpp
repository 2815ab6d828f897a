/*
 * Holds the artists, title and legend of one plot box, and drives them through preparation,
 * drawing and measuring. prepareArtists lets every artist precompute in parallel. drawArtists then
 * paints them in z order, while artistsExtent unions their device boxes. The legend stores raw
 * pointers to the artists, so clear drops it before the artists are destroyed.
 */
#include "chart/axes/axes.h"

#include <QPainter>
#include <algorithm>

#include "base/fork_join.h"
#include "chart/style/color.h"
#include "chart/style/styles.h"
#include "chart/text/text_layout.h"
#include "chart/ticks/tick_layout.h"

namespace chart {

Axes::Axes(QRectF rect) : m_rect(rect) {}

Axes::~Axes() = default;

void Axes::prepare(const FigureContext&) const {}

void Axes::prepareArtists(const DrawContext& drawn, const DrawContext* counted) const {
    // The artists only read the contexts, and the cache takes what each one makes.
    std::size_t work = 0;
    // The summed work estimate decides how many threads forEachIndex uses, with 2 passed to
    // threadsFor alongside it.
    for (const auto& a : m_artists) work += a->prepareWork();
    base::forEachIndex(
        m_artists.size(), [&](std::size_t k) { m_artists[k]->prepare(drawn, counted); },
        base::threadsFor(work, 2));
}

std::shared_ptr<const AxesLayout> Axes::layout(const FigureContext&) const {
    return nullptr;
}

QRectF Axes::plotBox(QSizeF sizePx) const {
    // m_rect is in figure fractions with y counted upward. For top = 0.1, height = 0.8 and a 500
    // px figure, the box starts 0.1 × 500 = 50 px down.
    return QRectF(m_rect.left() * sizePx.width(),
                  (1.0 - m_rect.top() - m_rect.height()) * sizePx.height(),
                  m_rect.width() * sizePx.width(), m_rect.height() * sizePx.height());
}

std::vector<const Artist*> Axes::drawOrder() const {
    std::vector<const Artist*> out;
    out.reserve(m_artists.size());
    for (const auto& a : m_artists) out.push_back(a.get());
    // A stable sort keeps artists with equal zOrder in the order they were added.
    std::stable_sort(out.begin(), out.end(),
                     [](const Artist* a, const Artist* b) { return a->zOrder < b->zOrder; });
    return out;
}

void Axes::setTitle(const QString& text, const TextStyle& style) {
    m_title = text;
    m_titleStyle = style;
}

Legend* Axes::legend(const LegendSpec& legendSpec) {
    std::vector<Legend::Entry> entries;
    for (const auto& a : m_artists)
        if (!a->label.isEmpty() && !a->label.startsWith('_'))
            entries.push_back({a.get(), a->label});
    // With no entries, any previous legend is dropped so a stale one is not drawn.
    if (entries.empty()) {
        m_legend.reset();
        return nullptr;
    }
    m_legend = std::make_unique<Legend>(std::move(entries), legendSpec);
    return m_legend.get();
}

Legend& Axes::legend(std::vector<Legend::Entry> entries, const LegendSpec& legendSpec) {
    m_legend = std::make_unique<Legend>(std::move(entries), legendSpec);
    return *m_legend;
}

void Axes::clear() {
    m_legend.reset();  // holds pointers to the artists
    m_artists.clear();
    m_title.clear();
    m_titleStyle = TextStyle{};
    m_colorIndex = 0;
}

void Axes::drawArtists(QPainter& p, const DrawContext& ctx) const {
    for (const Artist* a : drawOrder()) {
        // Saving and restoring around each artist stops its clip and pen changes from leaking into
        // the next. IntersectClip keeps any clip the caller already set.
        p.save();
        if (a->clipToArea) p.setClipRect(ctx.area, Qt::IntersectClip);
        a->draw(p, ctx);
        p.restore();
    }
}

QRectF Axes::artistsExtent(const DrawContext& ctx) const {
    QRectF r;
    for (const auto& a : m_artists) {
        QRectF e = a->deviceExtent(ctx);
        if (a->clipToArea) e = e.intersected(ctx.area);
        if (e.isEmpty()) continue;
        // A null rect cannot be united, so the first non-empty extent simply becomes the result.
        r = r.isNull() ? e : r.united(e);
    }
    return r;
}

std::optional<PlacedText> Axes::placeTitle(const DrawContext& ctx, const QRectF& box, double topPx,
                                           double wrapPx) const {
    if (m_title.isEmpty()) return std::nullopt;
    TextStyle s = m_titleStyle;
    // The alignment is forced to centre-bottom with no rotation, so the title always sits centred
    // just above the anchor.
    s.halign = HAlign::Center;
    s.valign = VAlign::Bottom;
    s.rotationDeg = 0;
    const double sizePt = s.sizePt.value_or(ctx.theme.titleSizePt);
    const FontWeight weight = s.weight.value_or(ctx.theme.weight);
    // The wrap width is passed to wrapToWidth as wrapPx divided by the dpi.
    TextLayout layout(wrapToWidth(m_title, wrapPx / ctx.dpi, sizePt, weight, ctx.theme.fontFamily),
                      sizePt, weight, ctx.theme.fontFamily, ctx.dpi);
    // The anchor is the box's top centre, raised by topPx.
    const QPointF anchor(box.center().x(), box.top() - topPx);
    const QRectF extent = layout.extent(anchor, s);
    return PlacedText{std::move(layout), anchor, s, extent};
}

}  // namespace chart
