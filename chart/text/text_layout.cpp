#include "chart/text/text_layout.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QStringList>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <list>
#include <optional>
#include <unordered_map>
#include <vector>

namespace chart {

namespace {

constexpr double kScriptScale = 0.7;
constexpr double kSubDrop = 0.22;  // of the normal font's pixel size
constexpr double kSupRise = 0.42;
// The width of a halo's stroke, of the font's size: a band of 0.15 em around each glyph.
constexpr double kHaloShare = 0.3;

// Text is measured at one fixed, fine resolution and scaled to the drawing dpi, so that a
// text has the same size in points at every dpi: font metrics rounded to whole pixels (the
// ascent, say) would otherwise change the layout between a draft and a print.
constexpr int kMeasureDpi = 7200;

// A tiny image per thread of the measuring resolution (a device-less QFontMetricsF would use
// the screen's).
QPaintDevice* measuringDevice() {
    thread_local QImage image = [] {
        QImage im(1, 1, QImage::Format_RGB32);
        const int dpm = static_cast<int>(std::lround(kMeasureDpi / 0.0254));
        im.setDotsPerMeterX(dpm);
        im.setDotsPerMeterY(dpm);
        return im;
    }();
    return &image;
}

// The raw font of `font` at `pixelSize`, kept per thread (making one builds a font engine),
// with the advances of the glyphs measured through it so far. Kerning moves a glyph by an
// amount that depends only on the glyph after it, so a glyph's kerned advance before a given
// glyph (or before none, at the end) is the same wherever the pair stands: each pair is
// asked of the font once, and a text costs a lookup per glyph however often it is measured.
struct MeasuringFont {
    QFont font;
    double pixelSize;
    QRawFont raw;
    std::unordered_map<quint64, double> advances;  // key: glyph << 32 | next glyph (or kNone)
    // The font's ascent, descent and leading at the measuring resolution, once asked for.
    std::optional<std::array<double, 3>> lines;

    static constexpr quint64 kNone = 0xffffffffu;
    static constexpr std::size_t kMostPairs = std::size_t{1} << 16;

    // The kerned advance of each of the `n` glyphs `ids` before the next, in unhinted design
    // metrics, into `out`.
    void advancesOf(const quint32* ids, int n, std::vector<double>& out) {
        textWork().glyphs += static_cast<std::uint64_t>(n);
        out.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const quint64 next = i + 1 < n ? ids[i + 1] : kNone;
            const quint64 key = quint64{ids[i]} << 32 | next;
            auto it = advances.find(key);
            if (it == advances.end()) {
                if (advances.size() >= kMostPairs) advances.clear();  // texts of every script
                QVector<quint32> pair{ids[i]};
                if (next != kNone) pair.push_back(static_cast<quint32>(next));
                const QVector<QPointF> a = raw.advancesForGlyphIndexes(
                    pair, QRawFont::KernedAdvances | QRawFont::UseDesignMetrics);
                it = advances.emplace(key, a.isEmpty() ? 0.0 : a.front().x()).first;
            }
            out[static_cast<std::size_t>(i)] = it->second;
        }
    }
};

MeasuringFont& measuringFont(const QFont& font, double pixelSize) {
    thread_local std::list<MeasuringFont> cache;  // the most recent first
    for (auto it = cache.begin(); it != cache.end(); ++it)
        if (it->pixelSize == pixelSize && it->font == font) {
            cache.splice(cache.begin(), cache, it);
            return cache.front();
        }
    QRawFont raw = QRawFont::fromFont(font);
    if (raw.isValid()) raw.setPixelSize(pixelSize);
    if (cache.size() >= 64) cache.pop_back();
    cache.push_front({font, pixelSize, raw, {}, std::nullopt});
    return cache.front();
}

QRawFont rawFont(const QFont& font, double pixelSize) {
    return measuringFont(font, pixelSize).raw;
}

// The ascent, descent and leading of `font` (of `sizePt`) at the measuring resolution.
std::array<double, 3> lineMetrics(const QFont& font, double sizePt) {
    MeasuringFont& ref = measuringFont(font, sizePt * kMeasureDpi / 72.0);
    if (!ref.lines) {
        const QFontMetricsF fm(font, measuringDevice());
        ref.lines = {fm.ascent(), fm.descent(), fm.leading()};
    }
    return *ref.lines;
}

// The glyphs of a text and their advances at the reference resolution. Most layouts are only
// measured, so both live in buffers of the thread that are used again by the next text.
struct MeasuredRun {
    const QVector<quint32>& ids;
    const std::vector<double>& advances;
};

// `text` measured so; none when the font lacks a glyph (the text is then drawn with font
// fallback).
std::optional<MeasuredRun> measureRun(const QString& text, const QFont& font, double sizePt) {
    thread_local QVector<quint32> ids;
    thread_local std::vector<double> advances;
    MeasuringFont& ref = measuringFont(font, sizePt * kMeasureDpi / 72.0);
    if (!ref.raw.isValid() || text.isEmpty()) return std::nullopt;
    // At most a glyph a character; reserved, the buffer keeps its room when it shrinks.
    if (ids.capacity() < text.size()) ids.reserve(text.size());
    ids.resize(text.size());
    int n = ids.size();
    if (!ref.raw.glyphIndexesForChars(text.constData(), text.size(), ids.data(), &n))
        return std::nullopt;
    ids.resize(n);
    if (ids.isEmpty() || std::find(ids.cbegin(), ids.cend(), 0u) != ids.cend()) return std::nullopt;
    ref.advancesOf(ids.constData(), n, advances);
    return MeasuredRun{ids, advances};
}

// The advance of a run measured so, scaled to `dpi`.
double runAdvance(const MeasuredRun& run, double dpi) {
    double x = 0;
    for (const double a : run.advances) x += a;
    return x * (dpi / kMeasureDpi);
}

// Calls `f(line, index)` for each line of `text` ('\n' starts a new one).
template <class F>
void forEachLine(const QString& text, F&& f) {
    if (!text.contains(QLatin1Char('\n'))) {
        f(text, 0);
        return;
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) f(lines[i], i);
}

QTransform rotation(double deg) {
    QTransform t;
    t.rotate(-deg);  // counter-clockwise on a y-down device
    return t;
}

}  // namespace

// The glyphs of `text` placed by their unhinted advances at the reference resolution, scaled
// to `dpi`, with the font they are drawn in: drawn so, a text keeps its proportions at every
// dpi. None when the font lacks a glyph; `advancePx` is then left as it was.
std::optional<TextLayout::Glyphs> TextLayout::placeGlyphs(const QString& text, const QFont& font,
                                                          double sizePt, double dpi,
                                                          double& advancePx) {
    const std::optional<MeasuredRun> measured = measureRun(text, font, sizePt);
    if (!measured) return std::nullopt;
    const double k = dpi / kMeasureDpi;
    Glyphs out;
    out.positions.resize(measured->ids.size());
    double x = 0;
    for (int i = 0; i < out.positions.size(); ++i) {
        out.positions[i] = QPointF(x * k, 0);
        x += measured->advances[static_cast<std::size_t>(i)];
    }
    out.ids = QVector<quint32>(measured->ids.cbegin(), measured->ids.cend());
    out.font = rawFont(font, sizePt * dpi / 72.0);
    advancePx = runAdvance(*measured, dpi);
    return out;
}

QFont TextLayout::makeFont(const QString& family, double sizePt, FontWeight weight, double dpi) {
    (void)dpi;  // the point size becomes pixels through the device's resolution
    // The fonts made last are kept per thread: a copy shares what the font has looked up.
    struct Made {
        QString family;
        double sizePt;
        FontWeight weight;
        QFont font;
    };
    thread_local std::vector<Made> made;  // the most recent last
    for (const Made& m : made)
        if (m.sizePt == sizePt && m.weight == weight && m.family == family) return m.font;
    QFont f(family);
    f.setPointSizeF(std::max(sizePt, 0.01));
    f.setWeight(weight == FontWeight::Bold ? QFont::Bold : QFont::Normal);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    if (made.size() >= 16) made.erase(made.begin());
    made.push_back({family, sizePt, weight, f});
    return f;
}

TextLayout::TextLayout(const QString& text, double sizePt, FontWeight weight, const QString& family,
                       double dpi) {
    ++textWork().layouts;
    if (text.isEmpty() || !(sizePt > 0) || !std::isfinite(sizePt)) return;
    const double k = dpi / kMeasureDpi;  // measured pixels -> drawing pixels
    // A font and its metrics in drawing pixels; the script font is made only for a text that
    // has scripts.
    struct Metrics {
        QFont font;
        double k;
        std::array<double, 3> lines;
        Metrics(QFont f, double sizePt, double scale)
            : font(std::move(f)), k(scale), lines(lineMetrics(font, sizePt)) {}
        double ascent() const { return lines[0] * k; }
        double descent() const { return lines[1] * k; }
        double leading() const { return lines[2] * k; }
        double horizontalAdvance(const QString& s) const {
            return QFontMetricsF(font, measuringDevice()).horizontalAdvance(s) * k;
        }
    };
    const Metrics fmNormal(makeFont(family, sizePt, weight, dpi), sizePt, k);
    std::optional<Metrics> fmScript;
    const double em = sizePt * dpi / 72.0;
    m_emPx = em;
    // Lines ('\n') stack downwards, each at least the normal font's height apart; the first
    // line's baseline is the text's baseline.
    double baseline = 0, prevDescent = 0;
    forEachLine(text, [&](const QString& line, int li) {
        double x = 0, ascent = fmNormal.ascent(), descent = fmNormal.descent();
        const std::size_t first = m_pieces.size();
        for (const TextRun& r : parseMathText(line)) {
            const bool small = r.script != Script::None;
            if (small && !fmScript)
                fmScript.emplace(makeFont(family, sizePt * kScriptScale, weight, dpi),
                                 sizePt * kScriptScale, k);
            const Metrics& fm = small ? *fmScript : fmNormal;
            const double dy = r.script == Script::Sub   ? kSubDrop * em
                              : r.script == Script::Sup ? -kSupRise * em
                                                        : 0.0;
            const QFont& font = fm.font;
            double advance = 0;
            std::optional<Glyphs> glyphs =
                placeGlyphs(r.text, font, (small ? kScriptScale : 1.0) * sizePt, dpi, advance);
            if (!glyphs) advance = fm.horizontalAdvance(r.text);
            m_pieces.push_back({r.text, font, std::move(glyphs), x, dy, li});
            x += advance;
            ascent = std::max(ascent, fm.ascent() - dy);
            descent = std::max(descent, fm.descent() + dy);
        }
        if (li == 0) {
            m_ascent = ascent;
        } else {
            baseline += prevDescent + fmNormal.leading() + ascent;
            for (std::size_t k = first; k < m_pieces.size(); ++k) m_pieces[k].dy += baseline;
        }
        prevDescent = descent;
        m_lineWidths.push_back(x);
        m_width = std::max(m_width, x);
    });
    m_descent = baseline + prevDescent;
}

double TextLayout::widthOf(const QString& text, double sizePt, FontWeight weight,
                           const QString& family, double dpi) {
    // As the constructor measures, without placing glyphs for drawing.
    ++textWork().layouts;
    if (text.isEmpty() || !(sizePt > 0) || !std::isfinite(sizePt)) return 0.0;
    const QFont normal = makeFont(family, sizePt, weight, dpi);
    std::optional<QFont> script;  // made only for a text that has scripts
    double width = 0;
    forEachLine(text, [&](const QString& line, int) {
        double x = 0;
        for (const TextRun& r : parseMathText(line)) {
            const bool small = r.script != Script::None;
            if (small && !script) script = makeFont(family, sizePt * kScriptScale, weight, dpi);
            const QFont& font = small ? *script : normal;
            const std::optional<MeasuredRun> measured =
                measureRun(r.text, font, (small ? kScriptScale : 1.0) * sizePt);
            x += measured ? runAdvance(*measured, dpi)
                          : QFontMetricsF(font, measuringDevice()).horizontalAdvance(r.text) *
                                (dpi / kMeasureDpi);
        }
        width = std::max(width, x);
    });
    return width;
}

QPointF TextLayout::origin(const TextStyle& style) const {
    const QRectF box(0, -m_ascent, m_width, m_ascent + m_descent);
    const QRectF r = rotation(style.rotationDeg).mapRect(box);
    double dx = 0, dy = 0;
    switch (style.halign) {
        case HAlign::Left:
            dx = -r.left();
            break;
        case HAlign::Center:
            dx = -r.center().x();
            break;
        case HAlign::Right:
            dx = -r.right();
            break;
    }
    switch (style.valign) {
        case VAlign::Top:
            dy = -r.top();
            break;
        case VAlign::Center:
            dy = -r.center().y();
            break;
        case VAlign::Bottom:
            dy = -r.bottom();
            break;
        case VAlign::Baseline:
            dy = style.rotationDeg == 0.0 ? 0.0 : -r.bottom();
            break;
    }
    return {dx, dy};
}

QRectF TextLayout::extent(QPointF anchor, const TextStyle& style) const {
    if (empty()) return {};
    const QRectF box(0, -m_ascent, m_width, m_ascent + m_descent);
    return rotation(style.rotationDeg).mapRect(box).translated(anchor + origin(style));
}

void TextLayout::draw(QPainter& p, QPointF anchor, const TextStyle& style) const {
    if (empty()) return;
    p.save();
    p.translate(anchor + origin(style));
    p.rotate(-style.rotationDeg);
    p.setPen(style.color);
    // Shorter lines sit within the widest as the text is aligned.
    const double shift = style.halign == HAlign::Left    ? 0.0
                         : style.halign == HAlign::Right ? 1.0
                                                         : 0.5;
    // The SVG generator writes a glyph run as its outlines beside an empty <text>: there each
    // piece is written as the text it is, in its font, at its place.
    const bool svg = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::SVG;
    if (style.halo) drawHalo(p, *style.halo, svg, shift);
    for (const Piece& piece : m_pieces) {
        const double indent = (m_width - m_lineWidths[piece.line]) * shift;
        if (piece.glyphs && !svg) {
            QGlyphRun run;
            run.setRawFont(piece.glyphs->font);
            run.setGlyphIndexes(piece.glyphs->ids);
            run.setPositions(piece.glyphs->positions);
            p.drawGlyphRun(QPointF(piece.x + indent, piece.dy), run);
            continue;
        }
        p.setFont(piece.font);
        p.drawText(QPointF(piece.x + indent, piece.dy), piece.text);
    }
    p.restore();
}

void TextLayout::drawHalo(QPainter& p, const QColor& color, bool svg, double shift) const {
    // The outlines of the glyphs, stroked wide with round joins: a band of even width around
    // every glyph, which the glyphs then cover. The text itself stays text in a vector file.
    QPainterPath outline;
    for (const Piece& piece : m_pieces) {
        const QPointF at(piece.x + (m_width - m_lineWidths[piece.line]) * shift, piece.dy);
        if (piece.glyphs && !svg) {
            const Glyphs& g = *piece.glyphs;
            for (int i = 0; i < g.ids.size(); ++i)
                outline.addPath(g.font.pathForGlyph(g.ids[i]).translated(at + g.positions[i]));
        } else {
            outline.addText(at, piece.font, piece.text);
        }
    }
    const double widthPx = kHaloShare * m_emPx;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(color);
    p.setPen(QPen(color, widthPx, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(outline);
    p.restore();
}

}  // namespace chart
