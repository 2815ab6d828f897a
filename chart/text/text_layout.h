#pragma once

#include <QFont>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <QVector>
#include <optional>

#include "chart/style/styles.h"
#include "chart/text/math_text.h"

class QPainter;

namespace chart {

/// A text laid out at one size: its runs, fonts and box. The one routine that both measures
/// and draws, so extents and pixels agree.
class TextLayout {
public:
    /// Lays out `text` (label notation; '\n' starts a new line) at `sizePt` points for `dpi`,
    /// measured unhinted at one fine reference resolution and scaled to `dpi`, so that its
    /// sizes in points are the same at every dpi (a draft lays out as the print).
    TextLayout(const QString& text, double sizePt, FontWeight weight, const QString& family,
               double dpi);

    /// The width() of the text laid out so, found without placing its glyphs (for trying
    /// where to break lines).
    static double widthOf(const QString& text, double sizePt, FontWeight weight,
                          const QString& family, double dpi);

    /// Width of the text (its widest line), pixels.
    double width() const { return m_width; }
    /// Height above the first line's baseline (ascent, superscripts included) and below it (the
    /// lines after the first included), pixels.
    double ascent() const { return m_ascent; }
    double descent() const { return m_descent; }
    double height() const { return m_ascent + m_descent; }
    bool empty() const { return m_pieces.empty(); }

    /// The box, in device pixels, of the text anchored at `anchor` with the alignments and
    /// rotation of `style` (the bounding box of the rotated box).
    QRectF extent(QPointF anchor, const TextStyle& style) const;
    /// Draws the text anchored at `anchor` with the alignments, rotation, colour and halo of
    /// `style`.
    void draw(QPainter& p, QPointF anchor, const TextStyle& style) const;

    /// The font used for normal runs at `sizePt` and `dpi` (pixel size set from the dpi).
    static QFont makeFont(const QString& family, double sizePt, FontWeight weight, double dpi);

private:
    /// Glyphs placed for drawing, made into a glyph run only when drawn (most layouts are only
    /// measured).
    struct Glyphs {
        QVector<quint32> ids;
        QVector<QPointF> positions;
        QRawFont font;  // the font they are drawn in
    };
    struct Piece {
        QString text;
        QFont font;
        std::optional<Glyphs> glyphs;  // none: drawn as text with font fallback
        double x;                      // pen position from the text's left edge
        double dy;  // baseline shift from the first line's baseline, pixels, down positive
        int line;   // index into m_lineWidths
    };
    static std::optional<Glyphs> placeGlyphs(const QString& text, const QFont& font, double sizePt,
                                             double dpi, double& advancePx);
    QPointF origin(const TextStyle& style) const;  // baseline start relative to the anchor
    // The halo band under the glyphs; the painter stands at the text's origin. `shift` aligns
    // the shorter lines as draw() does.
    void drawHalo(QPainter& p, const QColor& color, bool svg, double shift) const;
    std::vector<Piece> m_pieces;
    std::vector<double> m_lineWidths;
    double m_width = 0, m_ascent = 0, m_descent = 0;
    double m_emPx = 0;  // the normal font's size, pixels
};

/// A laid-out text at its anchor, with the style that places it and its device box.
struct PlacedText {
    TextLayout layout;
    QPointF anchor;
    TextStyle style;
    QRectF box;  ///< layout.extent(anchor, style)

    void draw(QPainter& p) const { layout.draw(p, anchor, style); }
};

}  // namespace chart
