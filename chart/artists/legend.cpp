#include "chart/artists/legend.h"

#include <QPainter>
#include <array>
#include <cmath>
#include <limits>

#include "chart/errors.h"
#include "chart/text/text_layout.h"

namespace chart {

namespace {

// Lengths in entry font sizes.
constexpr double kHandleLength = 2.0;
constexpr double kHandleTextPad = 0.8;
constexpr double kLabelSpacing = 0.5;
constexpr double kInnerPad = 0.4;
constexpr double kTitleGap = 0.3;

struct LocName {
    const char* name;
    LegendLoc loc;
};
constexpr std::array<LocName, 11> kLocNames = {{{"best", LegendLoc::Best},
                                                {"upper right", LegendLoc::UpperRight},
                                                {"upper left", LegendLoc::UpperLeft},
                                                {"lower left", LegendLoc::LowerLeft},
                                                {"lower right", LegendLoc::LowerRight},
                                                {"right", LegendLoc::Right},
                                                {"center left", LegendLoc::CenterLeft},
                                                {"center right", LegendLoc::CenterRight},
                                                {"lower center", LegendLoc::LowerCenter},
                                                {"upper center", LegendLoc::UpperCenter},
                                                {"center", LegendLoc::Center}}};

}  // namespace

LegendLoc parseLegendLoc(const QString& text) {
    const QString t = text.trimmed().toLower();
    for (const LocName& n : kLocNames)
        if (t == QLatin1String(n.name)) return n.loc;
    throw OptionError("Invalid legend location '" + text.toStdString() + "'");
}

Legend::Legend(std::vector<Entry> entries, LegendSpec legendSpec)
    : m_entries(std::move(entries)), m_spec(std::move(legendSpec)) {}

double Legend::entrySizePt(const DrawContext& ctx) const {
    return m_spec.fontSizePt.value_or(ctx.theme.legendSizePt);
}

QSizeF Legend::size(const DrawContext& ctx) const {
    const double fsPt = entrySizePt(ctx);
    const double fs = ctx.px(fsPt);
    double textW = 0, h = 0;
    for (const Entry& e : m_entries) {
        const TextLayout t(e.label, fsPt, ctx.theme.weight, ctx.theme.fontFamily, ctx.dpi);
        textW = std::max(textW, t.width());
        h += std::max(t.height(), fs);
    }
    if (!m_entries.empty()) h += kLabelSpacing * fs * static_cast<double>(m_entries.size() - 1);
    double w = m_entries.empty() ? 0.0 : (kHandleLength + kHandleTextPad) * fs + textW;
    if (!m_spec.title.isEmpty()) {
        const TextLayout t(m_spec.title, m_spec.titleFontSizePt.value_or(fsPt), ctx.theme.weight,
                           ctx.theme.fontFamily, ctx.dpi);
        w = std::max(w, t.width());
        h += t.height() + (m_entries.empty() ? 0.0 : kTitleGap * fs);
    }
    return {w + 2 * kInnerPad * fs, h + 2 * kInnerPad * fs};
}

QRectF Legend::boxAt(LegendLoc loc, const DrawContext& ctx) const {
    const QSizeF s = size(ctx);
    const double pad = m_spec.borderPad * ctx.px(entrySizePt(ctx));
    const QRectF a = ctx.area.adjusted(pad, pad, -pad, -pad);
    double x = 0, y = 0;
    const double left = a.left(), right = a.right() - s.width(),
                 hc = a.center().x() - s.width() / 2;
    const double top = a.top(), bottom = a.bottom() - s.height(),
                 vc = a.center().y() - s.height() / 2;
    switch (loc) {
        case LegendLoc::Best:
        case LegendLoc::UpperRight:
            x = right;
            y = top;
            break;
        case LegendLoc::UpperLeft:
            x = left;
            y = top;
            break;
        case LegendLoc::LowerLeft:
            x = left;
            y = bottom;
            break;
        case LegendLoc::LowerRight:
            x = right;
            y = bottom;
            break;
        case LegendLoc::Right:
        case LegendLoc::CenterRight:
            x = right;
            y = vc;
            break;
        case LegendLoc::CenterLeft:
            x = left;
            y = vc;
            break;
        case LegendLoc::LowerCenter:
            x = hc;
            y = bottom;
            break;
        case LegendLoc::UpperCenter:
            x = hc;
            y = top;
            break;
        case LegendLoc::Center:
            x = hc;
            y = vc;
            break;
    }
    return QRectF(QPointF(x, y), s);
}

QRectF Legend::box(const DrawContext& ctx, const std::vector<const Artist*>& artists) const {
    return boxAt(placement(ctx, artists), ctx);
}

LegendLoc Legend::placement(const DrawContext& ctx,
                            const std::vector<const Artist*>& artists) const {
    if (m_spec.loc != LegendLoc::Best) return m_spec.loc;
    LegendLoc best = LegendLoc::UpperRight;
    double bestScore = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < kLocNames.size(); ++i) {  // every place but "best" itself
        const QRectF b = boxAt(kLocNames[i].loc, ctx);
        double score = 0;
        for (const Artist* a : artists) score += a->overlap(b, ctx);
        if (score < bestScore) {
            bestScore = score;
            best = kLocNames[i].loc;
        }
    }
    return best;
}

void Legend::draw(QPainter& p, const DrawContext& ctx,
                  const std::vector<const Artist*>& artists) const {
    drawAt(p, ctx, box(ctx, artists));
}

void Legend::drawAt(QPainter& p, const DrawContext& ctx, const QRectF& b) const {
    if (m_entries.empty() && m_spec.title.isEmpty()) return;  // nothing to show, not even a frame
    const double fsPt = entrySizePt(ctx);
    const double fs = ctx.px(fsPt);
    p.save();
    if (m_spec.frame) {
        p.setPen(QPen(QColor(0xcc, 0xcc, 0xcc), ctx.px(1.0)));
        p.setBrush(QColor(255, 255, 255, 204));
        p.drawRoundedRect(b, 0.2 * fs, 0.2 * fs);
    }
    double y = b.top() + kInnerPad * fs;
    const double x = b.left() + kInnerPad * fs;
    TextStyle ts;
    ts.color = ctx.theme.textColor;
    if (!m_spec.title.isEmpty()) {
        const TextLayout t(m_spec.title, m_spec.titleFontSizePt.value_or(fsPt), ctx.theme.weight,
                           ctx.theme.fontFamily, ctx.dpi);
        ts.halign = HAlign::Center;
        ts.valign = VAlign::Top;
        t.draw(p, QPointF(b.center().x(), y), ts);
        y += t.height() + (m_entries.empty() ? 0.0 : kTitleGap * fs);
    }
    ts.halign = HAlign::Left;
    ts.valign = VAlign::Center;
    for (const Entry& e : m_entries) {
        const TextLayout t(e.label, fsPt, ctx.theme.weight, ctx.theme.fontFamily, ctx.dpi);
        const double rowH = std::max(t.height(), fs);
        const QRectF handle(x, y, kHandleLength * fs, rowH);
        if (e.handle) {
            p.save();
            e.handle->drawSwatch(p, handle, ctx);
            p.restore();
        }
        t.draw(p, QPointF(x + (kHandleLength + kHandleTextPad) * fs, y + rowH / 2), ts);
        y += rowH + kLabelSpacing * fs;
    }
    p.restore();
}

}  // namespace chart
