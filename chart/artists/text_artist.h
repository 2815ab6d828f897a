#pragma once

#include "chart/artists/artist.h"

namespace chart {

/// Where a text's anchor is given.
enum class Coords { Data, AxesFraction };

/// A text (label notation) at a point, in data coordinates or as fractions of the plot box.
class TextArtist : public Artist {
public:
    TextArtist(double x, double y, QString text, TextStyle style, Coords coords = Coords::Data);

    void draw(QPainter& p, const DrawContext& ctx) const override;
    QRectF deviceExtent(const DrawContext& ctx) const override;
    QColor color() const override { return m_style.color; }

    const QString& text() const { return m_text; }
    const TextStyle& style() const { return m_style; }

private:
    QPointF anchor(const DrawContext& ctx) const;
    double sizePt(const DrawContext& ctx) const;
    double m_x, m_y;
    QString m_text;
    TextStyle m_style;
    Coords m_coords;
};

}  // namespace chart
