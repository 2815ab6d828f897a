/*
 * Lays out and paints a plot legend: labels in a column-major grid with a handle before each, an
 * optional wrapped title above, and a frame. grid measures everything for one LegendFit (font
 * size, shown count, columns), and drawAt paints from the same Grid, so the size used for
 * placement matches what is painted. Label sizes are measured lazily through a small mutex-guarded
 * cache. When entries must be cut, shownWithin finds how many fit in a height, and the rest become
 * one "… and N more" line. For the Best location, placement picks the inside position that
 * overlaps the artists least.
 */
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
// The least distance between an outside-right legend and the plot box.
constexpr double kOutsideGap = 1.0;
// A title wider than the entries wraps at blanks beyond this share of the plot box's width.
constexpr double kTitleShareOfArea = 1.0 / 3.0;

struct LocName {
    const char* name;
    LegendLoc loc;
};
// Order matters: placement tries these from index 1, so "best" must stay first. On equal scores
// the earlier entry wins, which makes upper right the choice on a tie.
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
    // Names are matched after trimming and lower-casing, so " Upper Right " is accepted; the error
    // message quotes the text as given.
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

namespace {

constexpr std::size_t kMeasuredKept = 8;  // sizes and resolutions a layout tries in turn

}  // namespace

// Groups the digits in threes from the right: 1234567 gets commas inserted at 4 and then at 1,
// giving "1,234,567".
QString Legend::moreLine(std::size_t count) {
    QString digits = QString::number(static_cast<qulonglong>(count));
    for (int i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    return QString(QChar(0x2026)) + QStringLiteral(" and ") + digits + QStringLiteral(" more");
}

// Sizes are kept per font size, dpi, family and weight, at most eight sets, with the oldest
// dropped first. Each set grows as a prefix of the entries, so asking for more labels measures
// only the new ones. The lock lets threads share the cache, and the result is copied out so
// nothing refers into it after unlocking.
std::vector<QSizeF> Legend::labelSizes(const DrawContext& ctx, double sizePt,
                                       std::size_t count) const {
    // A count beyond the number of entries is cut to that number.
    count = std::min(count, m_entries.size());
    std::lock_guard<std::mutex> lock(m_measuredMutex);
    auto it = std::find_if(m_measured.begin(), m_measured.end(), [&](const Measured& m) {
        return m.sizePt == sizePt && m.dpi == ctx.dpi && m.family == ctx.theme.fontFamily &&
               m.weight == ctx.theme.weight;
    });
    if (it == m_measured.end()) {
        if (m_measured.size() >= kMeasuredKept) m_measured.erase(m_measured.begin());
        m_measured.push_back({sizePt, ctx.dpi, ctx.theme.fontFamily, ctx.theme.weight, {}});
        it = m_measured.end() - 1;
    }
    std::vector<QSizeF>& sizes = it->sizes;
    while (sizes.size() < count) {
        const TextLayout t(m_entries[sizes.size()].label, sizePt, ctx.theme.weight,
                           ctx.theme.fontFamily, ctx.dpi);
        sizes.emplace_back(t.width(), t.height());
    }
    return std::vector<QSizeF>(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(count));
}

struct Legend::Grid {
    double fsPt = 0, fs = 0;           // entry font size, points and pixels
    std::size_t shown = 0;             // entries set out
    std::vector<QSizeF> labels;        // their label sizes
    QString more;                      // the last line when entries are left out; else empty
    std::vector<double> columnWidths;  // text width of each column
    std::vector<double> rowHeights;    // height of each row
    std::size_t rows = 0;
    QString title;  // the title's lines
    double titleWidth = 0, titleHeight = 0;
    QSizeF size;  // frame included
};

// Entries run down the columns: entry i goes in column i / rows and row i % rows. The requested
// column count, clamped to 1..n, sets the rows, and the columns actually used follow from those.
// So 5 labels asked in 4 columns give 2 rows and 3 columns.
Legend::Grid Legend::grid(const DrawContext& ctx, const LegendFit& fit) const {
    Grid g;
    g.fsPt = fit.sizePt.value_or(entrySizePt(ctx));
    g.fs = ctx.px(g.fsPt);
    g.shown = std::min(fit.shown.value_or(m_entries.size()), m_entries.size());
    g.labels = labelSizes(ctx, g.fsPt, g.shown);
    // A cut list ends with one extra label, the line counting what is left out; it has no handle.
    if (g.shown < m_entries.size()) {
        g.more = moreLine(m_entries.size() - g.shown);
        const TextLayout t(g.more, g.fsPt, ctx.theme.weight, ctx.theme.fontFamily, ctx.dpi);
        g.labels.emplace_back(t.width(), t.height());
    }
    const std::size_t n = g.labels.size();  // the entries and the line after them
    const std::size_t columns =
        std::max<std::size_t>(1, std::min<std::size_t>(n, std::size_t(std::max(1, fit.columns))));
    g.rows = n == 0 ? 0 : (n + columns - 1) / columns;
    g.columnWidths.assign(g.rows == 0 ? 0 : (n + g.rows - 1) / g.rows, 0.0);
    g.rowHeights.assign(g.rows, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        const QSizeF& t = g.labels[i];
        double& w = g.columnWidths[i / g.rows];
        w = std::max(w, t.width());
        double& h = g.rowHeights[i % g.rows];
        // A row is never lower than the font size, even for a short label.
        h = std::max(h, std::max(t.height(), g.fs));
    }
    double w = 0, h = 0;
    // Each column is its handle, the gap after it and its widest label; column spacing comes only
    // between columns.
    for (double cw : g.columnWidths) w += (kHandleLength + kHandleTextPad) * g.fs + cw;
    if (!g.columnWidths.empty())
        w += kColumnSpacing * g.fs * static_cast<double>(g.columnWidths.size() - 1);
    for (double rh : g.rowHeights) h += rh;
    if (g.rows > 0) h += kLabelSpacing * g.fs * static_cast<double>(g.rows - 1);
    if (!m_spec.title.isEmpty()) {
        const double titlePt = m_spec.titleFontSizePt.value_or(g.fsPt);
        // The title wraps no narrower than the entries or a third of the plot box, and the width
        // is passed in inches (pixels over dpi).
        const double wrapPx = std::max(w, kTitleShareOfArea * ctx.area.width());
        g.title = wrapToWidth(m_spec.title, wrapPx / ctx.dpi, titlePt, ctx.theme.weight,
                              ctx.theme.fontFamily);
        const TextLayout t(g.title, titlePt, ctx.theme.weight, ctx.theme.fontFamily, ctx.dpi);
        g.titleWidth = t.width();
        g.titleHeight = t.height();
        w = std::max(w, t.width());
        // The gap under the title is left out when nothing follows it.
        h += t.height() + (n == 0 ? 0.0 : kTitleGap * g.fs);
    }
    g.size = QSizeF(w + 2 * kInnerPad * g.fs, h + 2 * kInnerPad * g.fs);
    return g;
}

double Legend::capacity(const DrawContext& ctx, double sizePt, QSizeF room) const {
    // A row is at least a font size high; a column at least its handle and gaps wide.
    const double fs = ctx.px(sizePt);
    // Each row takes (1 + spacing) font sizes, with the last spacing given back, plus padding. For
    // fs = 10 px and 100 px of room, (100 − 3) / 15 gives 6 rows, which take 93 px. Columns are
    // counted the same way with only handle and gaps, so the result is an upper bound that ignores
    // label widths.
    const double rows = std::floor((room.height() - (2 * kInnerPad - kLabelSpacing) * fs) /
                                   ((1 + kLabelSpacing) * fs));
    const double columns = std::floor((room.width() - (2 * kInnerPad - kColumnSpacing) * fs) /
                                      ((kHandleLength + kHandleTextPad + kColumnSpacing) * fs));
    // 0 when not even one row or one column fits.
    return rows >= 1 && columns >= 1 ? rows * columns : 0.0;
}

std::optional<std::size_t> Legend::shownWithin(const DrawContext& ctx, const LegendFit& fit,
                                               double maxHeightPx) const {
    const double pt = fit.sizePt.value_or(entrySizePt(ctx));
    const double fs = ctx.px(pt);
    const double spacing = kLabelSpacing * fs;
    double fixed = 2 * kInnerPad * fs;  // the frame's padding and the title
    if (!m_spec.title.isEmpty()) {
        const TextLayout t(m_spec.title, m_spec.titleFontSizePt.value_or(pt), ctx.theme.weight,
                           ctx.theme.fontFamily, ctx.dpi);
        fixed += t.height() + kTitleGap * fs;
    }
    // Entries are measured a handful at a time, only as far as the height reaches.
    std::vector<double> bottoms;  // the height of the first k + 1 rows, for each k
    double rows = 0;
    const std::size_t n = m_entries.size();
    for (std::size_t measured = 0; measured < n;) {
        // Labels are measured in chunks of 16, then doubling (16, 32, 64, ...), so a long list
        // that overflows early costs only the first measurements.
        const std::size_t next = std::min(n, std::max<std::size_t>(16, 2 * measured));
        const std::vector<QSizeF> sizes = labelSizes(ctx, pt, next);
        for (; measured < next; ++measured) {
            rows += std::max(sizes[measured].height(), fs) + (measured > 0 ? spacing : 0.0);
            bottoms.push_back(rows);
            // The overflowing row stays in bottoms; the inner loop stops without counting it,
            // which also ends the outer loop.
            if (fixed + rows > maxHeightPx) break;
        }
        if (measured < next) break;
    }
    // Everything is measured and fits, so no cut is needed.
    if (bottoms.size() == n && fixed + rows <= maxHeightPx) return std::nullopt;
    // Measured on the count of all entries; only its height is used.
    const TextLayout more(moreLine(n), pt, ctx.theme.weight, ctx.theme.fontFamily, ctx.dpi);
    const double moreRow = std::max(more.height(), fs);
    std::size_t shown = bottoms.size();
    while (shown > 0 && fixed + bottoms[shown - 1] + spacing + moreRow > maxHeightPx) --shown;
    return shown;
}

QSizeF Legend::size(const DrawContext& ctx, const LegendFit& fit) const {
    return grid(ctx, fit).size;
}

double Legend::borderPadPx(const DrawContext& ctx, const LegendFit& fit) const {
    // The pad from the plot box's edge is given in font sizes.
    return m_spec.borderPad * ctx.px(fit.sizePt.value_or(entrySizePt(ctx)));
}

QRectF Legend::boxAt(LegendLoc loc, const DrawContext& ctx, const LegendFit& fit) const {
    const QSizeF s = size(ctx, fit);
    const double pad = borderPadPx(ctx, fit);
    // Inside positions keep the pad from every side of the plot box.
    const QRectF a = ctx.area.adjusted(pad, pad, -pad, -pad);
    double x = 0, y = 0;
    const double left = a.left(), right = a.right() - s.width(),
                 hc = a.center().x() - s.width() / 2;
    const double top = a.top(), bottom = a.bottom() - s.height(),
                 vc = a.center().y() - s.height() / 2;
    switch (loc) {
        case LegendLoc::Best:
        // Asked directly for Best, boxAt gives the upper-right place; box() resolves Best through
        // placement first.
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
            // Centred on the plot box's own height, without the pad.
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
    // A fixed location is used as given; only Best is searched.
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
        // White at the frame's alpha, clamped to 0..1 and rounded to 0..255; for example, 0.8
        // gives 204.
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
    for (std::size_t i = 0; i < g.labels.size(); ++i) {
        const std::size_t row = i % g.rows;
        // A new column steps past the previous column's handle, gap, widest label and column
        // spacing, and returns to the top row.
        if (row == 0 && i > 0) {  // the next column
            x += (kHandleLength + kHandleTextPad + kColumnSpacing) * fs +
                 g.columnWidths[i / g.rows - 1];
            y = top;
        }
        const double rowH = g.rowHeights[row];
        // Only the rows that meet the painted region are laid out and drawn.
        if (!ctx.clip.isValid() ||
            (y + rowH + fs >= ctx.clip.top() && y - fs <= ctx.clip.bottom())) {
            const QRectF handle(x, y, kHandleLength * fs, rowH);
            const Artist* h = i < g.shown ? m_entries[i].handle : nullptr;
            if (h) {
                // Saving around the swatch keeps its pen and brush from reaching the labels.
                p.save();
                h->drawSwatch(p, handle, ctx);
                p.restore();
            }
            const TextLayout label(i < g.shown ? m_entries[i].label : g.more, g.fsPt,
                                   ctx.theme.weight, ctx.theme.fontFamily, ctx.dpi);
            label.draw(p, QPointF(x + (kHandleLength + kHandleTextPad) * fs, y + rowH / 2), ts);
        }
        y += rowH + kLabelSpacing * fs;
    }
    p.restore();
}

}  // namespace chart
