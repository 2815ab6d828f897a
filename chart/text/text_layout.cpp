#include "chart/text/text_layout.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTransform>
#include <cmath>

namespace chart {

namespace {

constexpr double kScriptScale = 0.7;
constexpr double kSubDrop = 0.22;  // of the normal font's pixel size
constexpr double kSupRise = 0.42;

// A tiny image per thread whose resolution is the drawing dpi, so that text is measured at
// the resolution it is drawn at (a device-less QFontMetricsF uses the screen's).
QPaintDevice* measuringDevice(double dpi) {
    thread_local QImage image(1, 1, QImage::Format_RGB32);
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    if (image.dotsPerMeterX() != dpm) {
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
    }
    return &image;
}

QTransform rotation(double deg) {
    QTransform t;
    t.rotate(-deg);  // counter-clockwise on a y-down device
    return t;
}

}  // namespace

QFont TextLayout::makeFont(const QString& family, double sizePt, FontWeight weight, double dpi) {
    (void)dpi;  // the point size becomes pixels through the device's resolution
    QFont f(family);
    f.setPointSizeF(std::max(sizePt, 0.01));
    f.setWeight(weight == FontWeight::Bold ? QFont::Bold : QFont::Normal);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

TextLayout::TextLayout(const QString& text, double sizePt, FontWeight weight, const QString& family,
                       double dpi) {
    if (text.isEmpty() || !(sizePt > 0) || !std::isfinite(sizePt)) return;
    QPaintDevice* dev = measuringDevice(dpi);
    const QFont normal = makeFont(family, sizePt, weight, dpi);
    const QFont script = makeFont(family, sizePt * kScriptScale, weight, dpi);
    const QFontMetricsF fmNormal(normal, dev), fmScript(script, dev);
    const double em = sizePt * dpi / 72.0;
    // Lines ('\n') stack downwards, each at least the normal font's height apart; the first
    // line's baseline is the text's baseline.
    double baseline = 0, prevDescent = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int li = 0; li < lines.size(); ++li) {
        double x = 0, ascent = fmNormal.ascent(), descent = fmNormal.descent();
        const std::size_t first = m_pieces.size();
        for (const TextRun& r : parseMathText(lines[li])) {
            const bool small = r.script != Script::None;
            const QFontMetricsF& fm = small ? fmScript : fmNormal;
            const double dy = r.script == Script::Sub   ? kSubDrop * em
                              : r.script == Script::Sup ? -kSupRise * em
                                                        : 0.0;
            m_pieces.push_back({r.text, small ? script : normal, x, dy, li});
            x += fm.horizontalAdvance(r.text);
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
    }
    m_descent = baseline + prevDescent;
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
    for (const Piece& piece : m_pieces) {
        p.setFont(piece.font);
        const double indent = (m_width - m_lineWidths[piece.line]) * shift;
        p.drawText(QPointF(piece.x + indent, piece.dy), piece.text);
    }
    p.restore();
}

}  // namespace chart
