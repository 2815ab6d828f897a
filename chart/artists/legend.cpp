#include "chart/artists/legend.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "chart/errors.h"
#include "chart/text/text_layout.h"
#include "chart/ticks/tick_layout.h"

namespace chart {

namespace {

// Lengths in entry font sizes.
constexpr double kHandleLength = 2.0;
constexpr double kHandleTextPad = 0.8;
constexpr double kLabelSpacing = 0.5;
constexpr double kInnerPad = 0.4;
constexpr double kTitleGap = 0.3;
constexpr double kColumnSpacing = 2.0;
constexpr double kOutsideGap = 1.0;
// A title wider than the entries wraps at blanks beyond this share of the plot box's width.
constexpr double kTitleShareOfArea = 1.0 / 3.0;

struct LocName {
    const char* name;
    LegendLoc loc;
};
constexpr std::array<LocName, 12> kLocNames = {{{"best", LegendLoc::Best},
                                                {"upper right", LegendLoc::UpperRight},
                                                {"upper left", LegendLoc::UpperLeft},
                                                {"lower left", LegendLoc::LowerLeft},
                                                {"lower right", LegendLoc::LowerRight},
                                                {"right", LegendLoc::Right},
                                                {"center left", LegendLoc::CenterLeft},
                                                {"center right", LegendLoc::CenterRight},
                                                {"lower center", LegendLoc::LowerCenter},
                                                {"upper center", LegendLoc::UpperCenter},
                                                {"center", LegendLoc::Center},
                                                {"outside right", LegendLoc::OutsideRight}}};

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

struct Legend::Grid {
    double fsPt = 0, fs = 0;           // entry font size, points and pixels
    std::vector<TextLayout> labels;    // one per entry
    std::vector<double> columnWidths;  // text width of each column
    std::vector<double> rowHeights;    // height of each row
    std::size_t rows = 0;
    QString title;  // the title's lines
    double titleWidth = 0, titleHeight = 0;
    QSizeF size;  // frame included
};

Legend::Grid Legend::grid(const DrawContext& ctx, const LegendFit& fit) const {
    Grid g;
    g.fsPt = fit.sizePt.value_or(entrySizePt(ctx));
    g.fs = ctx.px(g.fsPt);
    const std::size_t n = m_entries.size();
    const std::size_t columns =
        std::max<std::size_t>(1, std::min<std::size_t>(n, std::size_t(std::max(1, fit.columns))));
    g.rows = n == 0 ? 0 : (n + columns - 1) / columns;
    g.columnWidths.assign(g.rows == 0 ? 0 : (n + g.rows - 1) / g.rows, 0.0);
    g.rowHeights.assign(g.rows, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        g.labels.emplace_back(m_entries[i].label, g.fsPt, ctx.theme.weight, ctx.theme.fontFamily,
                              ctx.dpi);
        const TextLayout& t = g.labels.back();
        double& w = g.columnWidths[i / g.rows];
        w = std::max(w, t.width());
        double& h = g.rowHeights[i % g.rows];
        h = std::max(h, std::max(t.height(), g.fs));
    }
    double w = 0, h = 0;
    for (double cw : g.columnWidths) w += (kHandleLength + kHandleTextPad) * g.fs + cw;
    if (!g.columnWidths.empty())
        w += kColumnSpacing * g.fs * static_cast<double>(g.columnWidths.size() - 1);
    for (double rh : g.rowHeights) h += rh;
    if (g.rows > 0) h += kLabelSpacing * g.fs * static_cast<double>(g.rows - 1);
    if (!m_spec.title.isEmpty()) {
        const double titlePt = m_spec.titleFontSizePt.value_or(g.fsPt);
        const double wrapPx = std::max(w, kTitleShareOfArea * ctx.area.width());
        g.title = wrapToWidth(m_spec.title, wrapPx / ctx.dpi, titlePt, ctx.theme.weight,
                              ctx.theme.fontFamily);
        const TextLayout t(g.title, titlePt, ctx.theme.weight, ctx.theme.fontFamily, ctx.dpi);
        g.titleWidth = t.width();
        g.titleHeight = t.height();
        w = std::max(w, t.width());
        h += t.height() + (n == 0 ? 0.0 : kTitleGap * g.fs);
    }
    g.size = QSizeF(w + 2 * kInnerPad * g.fs, h + 2 * kInnerPad * g.fs);
    return g;
}

QSizeF Legend::size(const DrawContext& ctx, const LegendFit& fit) const {
    return grid(ctx, fit).size;
}

double Legend::borderPadPx(const DrawContext& ctx, const LegendFit& fit) const {
    return m_spec.borderPad * ctx.px(fit.sizePt.value_or(entrySizePt(ctx)));
}

QRectF Legend::boxAt(LegendLoc loc, const DrawContext& ctx, const LegendFit& fit) const {
    const QSizeF s = size(ctx, fit);
    const double pad = borderPadPx(ctx, fit);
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
        case LegendLoc::OutsideRight:
            // At least a line's height clear of the box, whatever the pad.
            x = ctx.area.right() +
                std::max(pad, kOutsideGap * ctx.px(fit.sizePt.value_or(entrySizePt(ctx))));
            y = ctx.area.center().y() - s.height() / 2;
            break;
    }
    return QRectF(QPointF(x, y), s);
}

QRectF Legend::box(const DrawContext& ctx, const std::vector<const Artist*>& artists) const {
    return boxAt(placement(ctx, artists), ctx);
}

LegendLoc Legend::placement(const DrawContext& ctx, const std::vector<const Artist*>& artists,
                            const LegendFit& fit) const {
    if (m_spec.loc != LegendLoc::Best) return m_spec.loc;
    LegendLoc best = LegendLoc::UpperRight;
    double bestScore = std::numeric_limits<double>::infinity();
    // Every place inside the box but "best" itself.
    for (std::size_t i = 1; i < kLocNames.size(); ++i) {
        if (kLocNames[i].loc == LegendLoc::OutsideRight) continue;
        const QRectF b = boxAt(kLocNames[i].loc, ctx, fit);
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

void Legend::drawAt(QPainter& p, const DrawContext& ctx, const QRectF& b,
                    const LegendFit& fit) const {
    if (m_entries.empty() && m_spec.title.isEmpty()) return;  // nothing to show, not even a frame
    const Grid g = grid(ctx, fit);
    const double fs = g.fs;
    p.save();
    if (m_spec.frame) {
        p.setPen(QPen(QColor(0xcc, 0xcc, 0xcc), ctx.px(1.0)));
        p.setBrush(
            QColor(255, 255, 255,
                   static_cast<int>(std::lround(255 * std::clamp(m_spec.frameAlpha, 0.0, 1.0)))));
        p.drawRoundedRect(b, 0.2 * fs, 0.2 * fs);
    }
    double top = b.top() + kInnerPad * fs;
    TextStyle ts;
    ts.color = ctx.theme.textColor;
    if (!g.title.isEmpty()) {
        const TextLayout t(g.title, m_spec.titleFontSizePt.value_or(g.fsPt), ctx.theme.weight,
                           ctx.theme.fontFamily, ctx.dpi);
        ts.halign = HAlign::Center;
        ts.valign = VAlign::Top;
        t.draw(p, QPointF(b.center().x(), top), ts);
        top += t.height() + (m_entries.empty() ? 0.0 : kTitleGap * fs);
    }
    ts.halign = HAlign::Left;
    ts.valign = VAlign::Center;
    double x = b.left() + kInnerPad * fs, y = top;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const std::size_t row = i % g.rows;
        if (row == 0 && i > 0) {  // the next column
            x += (kHandleLength + kHandleTextPad + kColumnSpacing) * fs +
                 g.columnWidths[i / g.rows - 1];
            y = top;
        }
        const double rowH = g.rowHeights[row];
        const QRectF handle(x, y, kHandleLength * fs, rowH);
        if (const Artist* h = m_entries[i].handle) {
            p.save();
            h->drawSwatch(p, handle, ctx);
            p.restore();
        }
        g.labels[i].draw(p, QPointF(x + (kHandleLength + kHandleTextPad) * fs, y + rowH / 2), ts);
        y += rowH + kLabelSpacing * fs;
    }
    p.restore();
}

}  // namespace chart
